// The map: isometric placement of the cells, their drawing with culling, and
// the camera that scrolls over them with the arrow keys.
#include "isomap.h"

namespace isomap {

rt::Grid<MapCell> map;
int camera_x = 0;
int camera_y = 0;
int place_x = 0;
int place_y = 0;
int rows_placed = 0;

int build_map(int columns, int rows, int sprite)
{
    for (int r = 1; r <= rows; ++r) {
        for (int c = 1; c <= columns; ++c) {
            place_x += 32;
            place_y += 16;
            map(c, r) = MapCell{place_x, place_y, sprite};
        }
        ++rows_placed;
        place_x = -32 * rows_placed;
        place_y = 16 * rows_placed;
    }
    return 0;
}

int render_map()
{
    // Rows in order, each by increasing column: every tile covers the side
    // faces of the neighbours drawn before it.
    for (int r = 1; r <= MAP_ROWS; ++r) {
        for (int c = 1; c <= MAP_COLUMNS; ++c) {
            const MapCell& cell = map(c, r);
            const int x = cell.x - camera_x;
            const int y = cell.y - rt::sprite_height(cell.sprite) - camera_y + 32;
            // -64 is the tile's size, not the sprite's; the runtime clips partly visible cells.
            if (x > -64 && x < screen_width && y > -64 && y < screen_height)
                rt::sprite_display_keyed(cell.sprite, x, y);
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

} // namespace isomap
