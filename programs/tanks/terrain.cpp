// The grass field, the camera that follows the driven tank, and the status text.
#include "tanks.h"

#include "runtime/runtime.h"

namespace tanks {

int follow_camera(Tank& tank)
{
    camera_x = tank.x - SCREEN_WIDTH / 2;
    camera_y = tank.y - SCREEN_HEIGHT / 2;
    if (camera_x < 0)
        camera_x = 0;
    if (camera_y < 0)
        camera_y = 0;
    // The view never passes world coordinate 12800; the tank itself may.
    if (camera_x > CAMERA_MAX_X)
        camera_x = CAMERA_MAX_X;
    if (camera_y > CAMERA_MAX_Y)
        camera_y = CAMERA_MAX_Y;
    return 0;
}

int render_grass()
{
    // Every cell is tested; both axes use the same bounds, wider than the screen is high.
    const float low = -GRASS_TILE;
    const float high = SCREEN_WIDTH + GRASS_TILE;
    for (int i = 0; i <= GRASS_LAST_CELL; ++i) {
        const float sy = static_cast<float>(i * GRASS_TILE) - camera_y;
        for (int j = 0; j <= GRASS_LAST_CELL; ++j) {
            const float sx = static_cast<float>(j * GRASS_TILE) - camera_x;
            if (sx > low && sx < high && sy > low && sy < high)
                rt::quad_display(GRASS_SPRITE, static_cast<float>(round_even(sx)),
                                 static_cast<float>(round_even(sy)), 255);
        }
    }
    return 0;
}

std::string position_text()
{
    return rt::int_to_string(round_even(camera_x)) + ":" + rt::int_to_string(round_even(camera_y));
}

int draw_status()
{
    // In the runtime's defaults: black text on an opaque white background.
    rt::draw_begin(rt::screen_output());
    rt::draw_text(0, 20, position_text());
    if (selected_tank >= 0 && selected_tank < static_cast<int>(tank_list.size()))
        rt::draw_text(0, 20 + rt::text_height(), tank_list[static_cast<std::size_t>(selected_tank)].name);
    rt::draw_end();
    return 0;
}

} // namespace tanks
