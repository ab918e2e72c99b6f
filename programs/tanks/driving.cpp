// Tanks built from the catalogue, the choice of the driven one, and the
// driving model.
#include "tanks.h"

#include "runtime/runtime.h"

#include <algorithm>
#include <cmath>

namespace tanks {

namespace {

// Only a value beyond the range is wrapped, and the excess is dropped.
float wrap_angle(float degrees)
{
    if (degrees > 360)
        return 0;
    if (degrees < 0)
        return 360;
    return degrees;
}

} // namespace

int create_tank(int position, int x, int y, float hull_angle, float turret_angle)
{
    tank_list.push_back(Tank{});
    Tank& tank = tank_list.back();
    if (!catalogue.empty()) {
        const std::size_t last = catalogue.size() - 1;
        const std::size_t at = position < 0 ? 0 : std::min(static_cast<std::size_t>(position), last);
        const TankType& type = catalogue[at];
        tank.name = type.name;
        tank.hull_sprite = type.hull_sprite;
        tank.turret_sprite = type.turret_sprite;
        tank.power = type.power;
        tank.max_speed = type.max_speed;
        tank.exhaust_count = type.exhaust_count;
        tank.exhausts = type.exhausts;
    }
    tank.x = static_cast<float>(x);
    tank.y = static_cast<float>(y);
    tank.hull_angle = hull_angle;
    tank.turret_angle = turret_angle;
    return 0;
}

int drive_tank(int index)
{
    Tank& tank = tank_list[static_cast<std::size_t>(index)];
    const int now = rt::time_ms();

    tank.key_forward = rt::KEY_UP;
    tank.key_right = rt::KEY_RIGHT;
    tank.key_left = rt::KEY_LEFT;
    tank.key_brake = rt::KEY_DOWN;

    const bool forward = rt::key_down(tank.key_forward) != 0;
    const bool right = rt::key_down(tank.key_right) != 0;
    const bool left = rt::key_down(tank.key_left) != 0;
    const bool brake = rt::key_down(tank.key_brake) != 0;
    if (!forward && !right && !left && !brake)
        tank.moving = 0;

    // The move uses the speed left by the previous frame; heading 0 is up the screen.
    const float r = radians(tank.hull_angle + 270.0f);
    tank.x += tank.speed * std::cos(r);
    tank.y += tank.speed * std::sin(r);

    const int dx = rt::mouse_dx();
    if (dx > 0)
        tank.turret_angle += tank.power * 2.0f;
    if (dx < 0)
        tank.turret_angle -= tank.power * 2.0f;

    // A heading turned past 0 or 360 below is wrapped only in the next frame.
    tank.turret_angle = wrap_angle(tank.turret_angle);
    tank.hull_angle = wrap_angle(tank.hull_angle);

    // Turning slows with speed and reverses above 20 x power.
    if (right) {
        tank.moving = 1;
        tank.hull_angle += tank.power * 2.0f - tank.speed / 10.0f;
    }
    if (left) {
        tank.moving = 1;
        tank.hull_angle -= tank.power * 2.0f - tank.speed / 10.0f;
    }

    tank.accelerating = forward ? 1 : 0;
    if (forward)
        tank.moving = 1;
    tank.braking = brake ? 1 : 0;

    if (tank.accelerating)
        tank.speed += tank.power / 10.0f;
    else
        tank.speed -= tank.power / 40.0f;

    if (tank.braking && tank.speed > 0) {
        tank.speed -= tank.power / 10.0f;
        if (tank.dust_due < now && tank.speed > 2) {
            tank.dust_due = now + 20;
            emit_dust(tank);
        }
    }

    if (tank.speed > tank.max_speed)
        tank.speed = tank.max_speed;
    if (tank.speed <= 0)
        tank.speed = 0;

    follow_camera(tank);
    return 0;
}

int place_tanks()
{
    for (int i = 0; i <= 9; ++i)
        create_tank(i, i * 256, 512, 45, 90);
    create_tank(4, 256, 256, 45, 90);
    return 0;
}

int change_selection()
{
    if (rt::key_released(rt::KEY_PAGE_UP))
        selected_tank += 1;
    if (rt::key_released(rt::KEY_PAGE_DOWN))
        selected_tank -= 1;
    if (selected_tank > TANK_COUNT - 1)
        selected_tank = 0;
    if (selected_tank < 0)
        selected_tank = TANK_COUNT - 1;
    return 0;
}

} // namespace tanks
