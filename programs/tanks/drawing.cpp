// The tanks: all shadows, then all hulls, then all turrets, so no tank's
// shadow darkens another and no hull covers a neighbour's turret.
#include "tanks.h"

#include "runtime/runtime.h"

namespace tanks {

namespace {

// A world position on the screen, rounded as it is handed to the runtime.
float on_screen(float value) { return static_cast<float>(round_even(value)); }

// The turret image's top-left corner lies a quarter of its own size above and
// left of the hull's, so a turret twice the hull's size shares its centre.
float turret_left(const Tank& tank, int width) { return tank.x - static_cast<float>(width) / 4.0f; }
float turret_top(const Tank& tank, int height) { return tank.y - static_cast<float>(height) / 4.0f; }

void draw_shadow(const Tank& tank)
{
    const int w = rt::sprite_width(tank.turret_sprite);
    const int h = rt::sprite_height(tank.turret_sprite);
    // Zero times source plus zero times destination: every drawn texel is black.
    rt::quad_blend(rt::BLEND_ZERO, rt::BLEND_ZERO);
    rt::quad_rotate(tank.hull_sprite, on_screen(tank.hull_angle), rt::ROTATE_TO);
    rt::quad_rotate(tank.turret_sprite, on_screen(tank.hull_angle + tank.turret_angle), rt::ROTATE_TO);
    rt::quad_display(tank.hull_sprite, on_screen(tank.x - camera_x + SHADOW_OFFSET),
                     on_screen(tank.y - camera_y + SHADOW_OFFSET), 255);
    rt::quad_display(tank.turret_sprite, on_screen(turret_left(tank, w) - camera_x + SHADOW_OFFSET),
                     on_screen(turret_top(tank, h) - camera_y + SHADOW_OFFSET), 255);
}

void draw_hull(const Tank& tank)
{
    rt::quad_blend(rt::BLEND_SRC_ALPHA, rt::BLEND_INV_SRC_ALPHA);
    rt::quad_rotate(tank.hull_sprite, on_screen(tank.hull_angle), rt::ROTATE_TO);
    rt::quad_display(tank.hull_sprite, on_screen(tank.x - camera_x), on_screen(tank.y - camera_y), 255);
}

void draw_turret(Tank& tank)
{
    const int w = rt::sprite_width(tank.turret_sprite);
    const int h = rt::sprite_height(tank.turret_sprite);
    rt::quad_blend(rt::BLEND_SRC_ALPHA, rt::BLEND_INV_SRC_ALPHA);
    rt::quad_rotate(tank.turret_sprite, on_screen(tank.hull_angle + tank.turret_angle), rt::ROTATE_TO);
    rt::quad_display(tank.turret_sprite, on_screen(turret_left(tank, w) - camera_x),
                     on_screen(turret_top(tank, h) - camera_y), 255);
    emit_exhaust(tank, w, h);
}

} // namespace

int render_tanks()
{
    if (shadow_pass == 1)
        for (const Tank& tank : tank_list)
            draw_shadow(tank);
    for (const Tank& tank : tank_list)
        draw_hull(tank);
    for (Tank& tank : tank_list)
        draw_turret(tank);
    return 0;
}

} // namespace tanks
