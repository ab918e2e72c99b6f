// Start-up, the selection keys and one frame of the loop.
#include "tanks.h"

#include "runtime/runtime.h"

#include <cmath>

namespace tanks {

// Prepares the runtime and the shared lists, and supplies the steps a frame is made of. start_up
// ends once the catalogue is loaded and places no tank itself, so place_tanks has to follow it
// before run_frame is called. run_frame returns 0 whatever happens, which leaves ending the loop
// to its caller.
int selected_tank = 0;
float camera_x = 0;
float camera_y = 0;
int shadow_pass = 0;
std::vector<TankType> catalogue;
std::vector<Tank> tank_list;
std::vector<Particle> particle_list;

// A quarter turn of 90 degrees gives 1.57.
float radians(float degrees) { return degrees * 2.0f * 3.14f / 360.0f; }

int round_even(float value) { return static_cast<int>(std::lrint(value)); }

namespace {

struct Picture {
    int number;
    const char* path;
    int mode;
};

constexpr int TEXTURE = rt::SPRITE_TEXTURE;
constexpr int TEXTURE_OWN_ALPHA = rt::SPRITE_TEXTURE | rt::SPRITE_OWN_ALPHA;

const Picture pictures[] = {
    {SMOKE_SPRITE, "gfx\\smoke.png", TEXTURE_OWN_ALPHA},
    {SMOKE_A_SPRITE, "gfx\\smoke_a.png", TEXTURE_OWN_ALPHA},
    {SMOKE_B_SPRITE, "gfx\\smoke_b.png", TEXTURE_OWN_ALPHA},
    {SMOKE_D_SPRITE, "gfx\\smoke_D.png", TEXTURE_OWN_ALPHA},
    {DUST_SPRITE, "gfx\\smoke_E.png", TEXTURE_OWN_ALPHA},
    {FUMIGENE_A_SPRITE, "gfx\\Fumigène_A.png", TEXTURE_OWN_ALPHA},
    {FUMIGENE_B_SPRITE, "gfx\\Fumigène_b.png", TEXTURE_OWN_ALPHA},
    {GRASS_SPRITE, "Gfx\\grass.png", TEXTURE},
};

} // namespace

int start_up()
{
    // No result is examined: a missing facility simply shows nothing.
    rt::screen_init();
    rt::quad_init();
    rt::keyboard_init();
    rt::mouse_init();
    rt::screen_open(SCREEN_WIDTH, SCREEN_HEIGHT, 32, "");
    rt::image_use_png();
    rt::image_use_tga();
    rt::sprite_set_transparent(-1, rt::rgb(255, 0, 255));
    shadow_pass = 1;

    for (const Picture& picture : pictures) {
        rt::sprite_load(picture.number, picture.path, picture.mode);
        rt::quad_create(picture.number, picture.number);
    }

    selected_tank = 0;
    camera_x = 0;
    camera_y = 0;
    // Emptied first, so that starting again keeps no types, tanks or puffs from before.
    catalogue.clear();
    tank_list.clear();
    particle_list.clear();
    load_catalogue();
    return 0;
}

int place_tanks()
{
    // Ten tanks in a row at y 512, 256 pixels apart, from x 0 to x 2304.
    for (int i = 0; i <= 9; ++i)
        create_tank(i, i * 256, 512, 45, 90);
    // The eleventh uses position 4 again and stands 256 pixels above the second. The total must
    // match TANK_COUNT, by which change_selection wraps.
    create_tank(4, 256, 256, 45, 90);
    return 0;
}

int change_selection()
{
    if (rt::key_released(rt::KEY_PAGE_UP))
        selected_tank += 1;
    if (rt::key_released(rt::KEY_PAGE_DOWN))
        selected_tank -= 1;
    // Wrapping waits until both keys are counted: from 10, Page Up gives 11 and so 0, while both
    // keys together leave 10 as it was.
    if (selected_tank > TANK_COUNT - 1)
        selected_tank = 0;
    if (selected_tank < 0)
        selected_tank = TANK_COUNT - 1;
    return 0;
}

int run_frame()
{
    rt::key_examine();
    rt::screen_clear(rt::rgb(0, 0, 0));
    rt::mouse_examine();
    change_selection();
    drive_tank(selected_tank);

    rt::quad_begin();
    rt::quad_quality(2);
    // Ground first, then tanks, then puffs, so that smoke and dust lie over the hulls.
    render_grass();
    render_tanks();
    update_particles();
    rt::quad_end();

    draw_status();
    rt::screen_flip();
    return 0;
}

} // namespace tanks
