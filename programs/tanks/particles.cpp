// Exhaust smoke and braking dust: puffs that drift away behind the tank,
// grow by a pixel and fade every frame until they are removed.
#include "tanks.h"

#include "runtime/runtime.h"

#include <algorithm>
#include <cmath>

namespace tanks {

namespace {

// The centre of the turret image, from which every puff is placed.
float origin_x(const Tank& tank, int width) { return tank.x + static_cast<float>(width) / 4.0f; }
float origin_y(const Tank& tank, int height) { return tank.y + static_cast<float>(height) / 4.0f; }

// Dust puffs lie this far from the turret's centre, fanned out behind the tank.
constexpr int DUST_DISTANCE = 54;
constexpr int DUST_FAN[] = {-10, -6, -2, 2, 6, 10};

} // namespace

int emit_exhaust(Tank& tank, int width, int height)
{
    const int now = rt::time_ms();
    if (tank.exhaust_due >= now)
        return 0;
    tank.exhaust_due = now + (tank.moving ? 10 : 60);

    const float ox = origin_x(tank, width);
    const float oy = origin_y(tank, height);
    const int points = std::min(tank.exhaust_count, 4);
    for (int i = 0; i < points; ++i) {
        const ExhaustPoint& point = tank.exhausts[static_cast<std::size_t>(i)];
        Particle p;
        p.sprite = SMOKE_SPRITE + rt::random(2);
        p.alive = 1;
        p.angle = tank.hull_angle;
        if (tank.moving) {
            p.size = 8;
            p.opacity = 155;
            p.drift = 0.9f;
        } else {
            p.size = 6;
            p.opacity = 100;
            p.drift = 0.01f;
        }
        const float a = radians(tank.hull_angle + point.angle);
        p.x = ox + static_cast<float>(point.distance) * std::cos(a);
        p.y = oy + static_cast<float>(point.distance) * std::sin(a);
        particle_list.push_back(p);
    }
    return 0;
}

int emit_dust(Tank& tank)
{
    const int width = rt::sprite_width(tank.turret_sprite);
    const int height = rt::sprite_height(tank.turret_sprite);
    const float ox = origin_x(tank, width);
    const float oy = origin_y(tank, height);
    // Six puffs at 20, 60 and 100 degrees either side of straight behind.
    for (int k : DUST_FAN) {
        Particle p;
        p.sprite = DUST_SPRITE;
        p.alive = 1;
        p.angle = tank.hull_angle;
        const float a = radians(static_cast<float>(k * 10) + tank.hull_angle - 270.0f);
        p.x = ox + static_cast<float>(DUST_DISTANCE) * std::cos(a);
        p.y = oy + static_cast<float>(DUST_DISTANCE) * std::sin(a);
        p.opacity = 180;
        p.size = 20;
        p.drift = 0.5f;
        particle_list.push_back(p);
    }
    return 0;
}

int update_particles()
{
    // Those that had their last draw in the previous update go first.
    std::erase_if(particle_list, [](const Particle& p) { return p.alive == 0; });

    for (Particle& p : particle_list) {
        // A new direction every frame, within 40 degrees of straight behind.
        const int t = rt::random(80) + 50;
        const float a = radians(static_cast<float>(t) + p.angle);
        p.x += (p.drift + 1.0f) * std::cos(a);
        p.y += (p.drift + 1.0f) * std::sin(a);
        p.opacity = round_even(static_cast<float>(p.opacity) - (4.0f - p.drift));
        p.size += 1;

        // Puffs of one picture share a quad, so each sets its own size first.
        const float half = static_cast<float>(p.size) / 2.0f;
        rt::quad_zoom(p.sprite, static_cast<float>(p.size), static_cast<float>(p.size));
        rt::quad_display(p.sprite, static_cast<float>(round_even(p.x - half - camera_x)),
                         static_cast<float>(round_even(p.y - half - camera_y)), p.opacity);
        if (p.opacity <= 10)
            p.alive = 0;
    }
    return 0;
}

} // namespace tanks
