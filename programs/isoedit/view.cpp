// Drawing the map, mouse picking, the view cell, the camera and the cursor.
#include <algorithm>
#include <cmath>
#include <cstddef>

#include "isoedit.h"

namespace isoedit {

int camera_x = 0;
int camera_y = 0;
int picked_column = 0;
int picked_row = 0;
int view_map_x = 0;
int view_map_y = 0;

namespace {

// Tile values the editor's sprite table covers; others are asked for one by one.
constexpr int KNOWN_TILES = 32;

// x / d rounded down, for d > 0.
int floor_div(int x, int d) { return x >= 0 ? x / d : -((-x + d - 1) / d); }

// The columns [first, last] of row r whose cells lie where the pass can use
// them: every test below needs the cell's left edge within (-64, width) of
// the screen, and along a row that edge moves CELL_STEP_X per column. One
// column more each side keeps the cells at the limits.
void columns_in_view(int r, int left, int width, int& first, int& last)
{
    const int row_x = map(1, r).x - left; // screen x of the row's first cell
    first = std::max(1, 1 + floor_div(-64 - row_x, CELL_STEP_X) - 1);
    last = std::min(MAP_COLUMNS, 1 + floor_div(width - row_x, CELL_STEP_X) + 1);
}

} // namespace

int map_pass()
{
    const int pointer_x = rt::mouse_x();
    const int pointer_y = rt::mouse_y();
    // Nothing in the pass changes a sprite's size, so each is asked for once.
    int heights[KNOWN_TILES];
    for (int tile = 0; tile < KNOWN_TILES; ++tile)
        heights[tile] = rt::sprite_height(tile);
    // Read once: the drawing calls below could otherwise make the compiler
    // reload them for every cell.
    const int left = camera_x;
    const int top = camera_y;
    const int width = screen_width;
    const int height = screen_height;
    const std::ptrdiff_t column_stride = MAP_ROWS + 1;

    // Row by row, columns increasing: back to front, and the last cell to
    // pass a test is the one that counts.
    for (int r = 1; r <= MAP_ROWS; ++r) {
        int first = 0, last = 0;
        columns_in_view(r, left, width, first, last);
        if (first > last)
            continue;
        const MapCell* cell = &map(first, r);
        for (int c = first; c <= last; ++c, cell += column_stride) {
            const int tile = cell->sprite;
            const int h = tile >= 0 && tile < KNOWN_TILES ? heights[tile] : rt::sprite_height(tile);
            // The sprite's bottom edge lies 32 above the cell's y, whatever its height.
            const int sx = cell->x - left;
            const int sy = cell->y - h - 32 - top;

            if (sx > -64 && sx < width && sy > -96 && sy < height)
                rt::sprite_display_keyed(tile, sx, sy);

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
