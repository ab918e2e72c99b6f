// Start-up, one pass of the frame loop, and the rounding helpers used everywhere.
#include "tanks.h"

#include "runtime/runtime.h"

#include <cmath>

namespace tanks {

int selected_tank = 0;
float camera_x = 0;
float camera_y = 0;
int shadow_pass = 0;
std::vector<TankType> catalogue;
std::vector<Tank> tank_list;
std::vector<Particle> particle_list;

// The constant sits slightly below pi, so a half turn of 180 degrees gives 3.14 and a full turn
// 6.28.
float radians(float degrees) { return degrees * 2.0f * 3.14f / 360.0f; }

// lrint follows the current rounding mode, which by default sends 2.5 to 2 and 3.5 to 4.
int round_even(float value) { return static_cast<int>(std::lrint(value)); }

namespace {

struct Picture {
    int number;
    const char* path;
    int mode;
};

constexpr int TEXTURE = rt::SPRITE_TEXTURE;
constexpr int TEXTURE_OWN_ALPHA = rt::SPRITE_TEXTURE | rt::SPRITE_OWN_ALPHA;

// emit_exhaust adds a random offset to SMOKE_SPRITE, so the first three numbers must stay
// consecutive and loaded.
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

bool start_up()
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
        // The quad takes its sprite's number, which lets update_particles and render_grass pass a
        // sprite number straight to the quad calls.
        rt::quad_create(picture.number, picture.number);
    }

    selected_tank = 0;
    camera_x = 0;
    camera_y = 0;
    catalogue.clear();
    tank_list.clear();
    particle_list.clear();
    // The catalogue has to be filled before place_tanks, and the empty check between them ends
    // start-up with no tank placed.
    load_catalogue();
    if (catalogue.empty()) {
        // Nothing to drive: say so rather than build tanks from no type at all.
        rt::message_box(NO_TANK_TITLE, NO_TANK_TEXT);
        return false;
    }
    place_tanks();
    return true;
}

bool frame()
{
    rt::key_examine();
    rt::screen_clear(rt::rgb(0, 0, 0));
    rt::mouse_examine();
    // Selection comes before driving, so a newly chosen tank already answers the keys in this
    // frame.
    change_selection();
    drive_tank(selected_tank);

    rt::quad_begin();
    rt::quad_quality(rt::QUAD_BILINEAR);
    render_grass();
    render_tanks();
    // This moves the puffs and also draws them, so it has to stay between quad_begin and quad_end;
    // coming last puts smoke and dust over the tanks.
    update_particles();
    rt::quad_end();

    draw_status();
    rt::screen_flip();
    return !rt::key_down(rt::KEY_ESCAPE);
}

} // namespace tanks
