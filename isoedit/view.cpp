// Drawing the map, mouse picking, the view cell, the camera and the cursor.
#include <cmath>

#include "isoedit.h"

namespace isoedit {

int camera_x = 0;
int camera_y = 0;
int picked_column = 0;
int picked_row = 0;
int view_map_x = 0;
int view_map_y = 0;

int map_pass()
{
    const int pointer_x = rt::mouse_x();
    const int pointer_y = rt::mouse_y();
    // Row by row, columns increasing: back to front, and the last cell to
    // pass a test is the one that counts.
    for (int r = 1; r <= MAP_ROWS; ++r) {
        for (int c = 1; c <= MAP_COLUMNS; ++c) {
            const MapCell& cell = map(c, r);
            const int h = rt::sprite_height(cell.sprite);
            // The sprite's bottom edge lies 32 above the cell's y, whatever its height.
            const int sx = cell.x - camera_x;
            const int sy = cell.y - h - 32 - camera_y;

            if (sx > -64 && sx < screen_width && sy > -96 && sy < screen_height)
                rt::sprite_display_keyed(cell.sprite, sx, sy);

            // The middle half of the ground diamond, borders excluded.
            if (pointer_x > sx + 16 && pointer_x < sx + 48 && pointer_y > sy + h - 24 && pointer_y < sy + h - 8) {
                picked_column = c;
                picked_row = r;
            }

            if (sx > 0 && sx < 64 && sy > 0 && sy < 32) {
                view_map_x = static_cast<int>(std::lrint(static_cast<float>(c) / minimap_scale_x));
                view_map_y = static_cast<int>(std::lrint(static_cast<float>(r) / minimap_scale_y));
            }
        }
    }
    return 0;
}

int move_camera()
{
    if (rt::key_down(rt::KEY_LEFT))
        camera_x -= 20;
    if (rt::key_down(rt::KEY_RIGHT))
        camera_x += 20;
    if (rt::key_down(rt::KEY_DOWN))
        camera_y += 10;
    if (rt::key_down(rt::KEY_UP))
        camera_y -= 10;
    return 0;
}

int draw_cursor()
{
    rt::sprite_display_keyed(CURSOR_SPRITE, rt::mouse_x(), rt::mouse_y());
    return 0;
}

} // namespace isoedit
