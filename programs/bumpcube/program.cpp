// Start-up and one pass of the frame loop, with the two small pieces of the
// pass that belong to no other concern: the frame counter and the light's path.
#include <cmath>
#include <string>

#include "bumpcube.h"

namespace bumpcube {

std::int32_t fps_shown = 0;
std::int32_t fps_count = 0;
std::int32_t fps_deadline = 0;
float light_angle = 0.0f;
float light_x = 0.0f;
float light_y = 0.0f;

// The process asks for the highest ordinary priority it may take, never a
// real-time class: a frame loop that stops waiting for the retrace would
// then starve the whole machine. Whether it is granted does not matter.
int raise_priority()
{
    rt::process_raise_priority();
    return 0;
}

// No result is tested: a missing piece leaves its object absent and the
// runtime draws nothing for it.
bool start_up()
{
    wave_phase = 10.0f;
    wave_grid.create(50, 50);
    init_wave_grid();

    cube_model = {};
    cube_rotated = {};
    cube_screen = {};

    rt::screen_init();
    rt::quad_init();
    rt::keyboard_init();
    rt::mouse_init();
    rt::screen_open(1024, 768, 32, "");
    init_cube_corners();

    rt::image_use_png();
    // Magenta texels of the lit texture are not drawn on the cube.
    rt::sprite_set_transparent(-1, rt::rgb(255, 0, 255));
    rt::image_load(BUMP_IMAGE, "Bump.png");
    rt::image_load(DIFFUSE_IMAGE, "Diffuse.png");
    rt::sprite_create(TEXTURE_SPRITE, 256, 256, rt::SPRITE_TEXTURE);
    for (int q = 0; q < FACE_COUNT; ++q) rt::quad_create(q, TEXTURE_SPRITE);

    build_light_map(256);
    read_maps(BUMP_IMAGE, DIFFUSE_IMAGE);
    raise_priority();
    set_ambient(100, 100, 100);
    return true;
}

// The order is what the picture shows: the texture is lit with the light
// position stored by the previous pass, the faces use the corners projected
// by the previous pass, and the edges, drawn last on top of the faces, use
// this pass's corners.
bool frame()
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
    rt::quad_quality(rt::QUAD_BILINEAR);
    transform_faces();
    display_faces();
    rotate_corners(rotation, rot_x, rot_y, rot_z);
    project_corners();
    render_cube_edges();
    rt::quad_end();

    rt::screen_flip();
    return !rt::key_down(rt::KEY_ESCAPE);
}

// Frames begun in each window of 1000 ms. The clock is read twice, once to
// close the window and once to count the frame, so a frame whose reading
// equals the deadline is neither counted nor opens one.
int count_frame()
{
    if (fps_deadline < rt::time_ms()) {
        fps_deadline = rt::time_ms() + 1000;
        fps_shown = fps_count;
        fps_count = 0;
    }
    if (fps_deadline > rt::time_ms()) ++fps_count;
    return 0;
}

// What lies behind the cube: the frame counter's text and the wave grid.
int render_backdrop()
{
    rt::draw_begin(rt::screen_output());
    rt::draw_mode(rt::DRAW_TRANSPARENT_TEXT | rt::DRAW_OUTLINED);
    rt::draw_colour(rt::rgb(255, 255, 255));
    // Short enough for the string's own storage: no allocation per frame.
    rt::draw_text(0, 0, "FPS : " + rt::int_to_string(fps_shown));
    render_wave_grid();
    rt::draw_end();
    return 0;
}

// The light's path: a circle of radius 64 about the texture's centre,
// 10 degrees further each frame.
int advance_light()
{
    light_angle += 10.0f;
    // Past a full turn the angle restarts at 1, not 0, so later turns visit 1, 11, ..., 351.
    if (light_angle > 360.0f) light_angle = 1.0f;
    // 3.1415 stands for pi here: 90 degrees gives a cosine just above 0.
    const float r = light_angle * 2.0f * 3.1415f / 360.0f;
    light_x = 64.0f * std::cos(r) + 128.0f;
    light_y = 64.0f * std::sin(r) + 128.0f;
    return 0;
}

} // namespace bumpcube
