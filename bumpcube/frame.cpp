// One pass of the frame loop. The order is what the picture shows: the
// texture is lit with the light position stored by the previous pass, the
// faces use the corners projected by the previous pass, and the edges, drawn
// last on top of the faces, use this pass's corners.
#include "bumpcube.h"

namespace bumpcube {

int run_frame()
{
    rt::key_examine();
    rt::mouse_examine();
    rt::screen_clear(rt::rgb(0, 0, 0));
    count_frame();
    render_backdrop();
    advance_light();

    // 2D drawing inside the quad batch still happens in call order: the
    // texture is rewritten before the faces show it, and the edges come after.
    rt::quad_begin();
    light_texture(TEXTURE_SPRITE);
    set_light_position(light_x, light_y);
    advance_rotation();
    rt::quad_quality(1);
    transform_faces();
    display_faces();
    rotate_corners(rotation, rot_x, rot_y, rot_z);
    project_corners();
    render_cube_edges();
    rt::quad_end();

    rt::screen_flip();
    return 0;
}

} // namespace bumpcube
