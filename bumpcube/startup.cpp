// Start-up: the runtime's facilities, the screen, the images, the texture
// sprite and its six quads, the light map and the maps read from the images.
// No result is tested: a missing piece leaves its object absent and the
// runtime draws nothing for it.
#include "bumpcube.h"

namespace bumpcube {

// The process asks for the highest ordinary priority it may take, never a
// real-time class: a frame loop that stops waiting for the retrace would
// then starve the whole machine. Whether it is granted does not matter.
int raise_priority()
{
    rt::process_raise_priority();
    return 0;
}

int start_up()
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
    return 0;
}

} // namespace bumpcube
