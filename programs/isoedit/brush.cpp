// The brush: its outline, the tile it writes, painting, its size and the
// coast fitted around painted water.
#include "isoedit.h"

namespace isoedit {

int brush_tile = 0;
int brush_size = 0;

int draw_brush_outline()
{
    rt::draw_begin(rt::screen_output());
    rt::draw_mode(rt::DRAW_OUTLINED);
    // White inside, turning blue outwards; about twice as wide as high, like the diamonds.
    for (int i = 1; i <= brush_size; ++i)
        rt::draw_ellipse(rt::mouse_x(), rt::mouse_y(), 32 * brush_size + i, 16 * brush_size + i,
                         rt::rgb(255 / i, 255 / i, 255));
    draw_minimap_image();
    rt::draw_end();
    return 0;
}

int choose_tile()
{
    if (rt::key_released(rt::KEY_PAGE_UP))
        brush_tile += 1;
    if (rt::key_released(rt::KEY_PAGE_DOWN))
        brush_tile -= 1;
    // Starting from 0, the first frame lands on the last tile.
    if (brush_tile > LAST_BRUSH_TILE)
        brush_tile = FIRST_BRUSH_TILE;
    if (brush_tile < FIRST_BRUSH_TILE)
        brush_tile = LAST_BRUSH_TILE;
    return 0;
}

int paint_brush()
{
    if (rt::mouse_button(rt::MOUSE_LEFT) == 0)
        return 0;
    const int half = brush_size / 2;
    // Row offset by row offset, so water painted later in the block
    // overwrites coast fitted next to an earlier cell.
    for (int dr = -half; dr <= half; ++dr) {
        for (int dc = -half; dc <= half; ++dc) {
            const int c = picked_column + dc;
            const int r = picked_row + dr;
            if (c < 0 || c > MAP_COLUMNS || r < 0 || r > MAP_ROWS)
                continue;
            map(c, r).sprite = brush_tile;
            if (brush_tile == WATER_TILE)
                fit_coast(c, r);
            update_minimap_cell(c, r);
        }
    }
    return 0;
}

int change_brush_size()
{
    const int wheel = rt::mouse_wheel();
    if (wheel > 0)
        brush_size += 1;
    if (wheel < 0)
        brush_size -= 1;
    if (brush_size < 1)
        brush_size = 1;
    if (brush_size > 15)
        brush_size = 15;
    return 0;
}

namespace {

// Water is never turned into coast.
void make_coast(int column, int row, int tile)
{
    MapCell& cell = map(column, row);
    if (cell.sprite != WATER_TILE)
        cell.sprite = tile;
}

} // namespace

int fit_coast(int column, int row)
{
    if (map(column, row).sprite != WATER_TILE)
        return 0;
    // The far column and row are never given coast, nor row 0; column 0 is.
    if (column + 1 < MAP_COLUMNS)
        make_coast(column + 1, row, COAST_COLUMN_AFTER_TILE);
    if (column > 0)
        make_coast(column - 1, row, COAST_COLUMN_BEFORE_TILE);
    if (row + 1 < MAP_ROWS)
        make_coast(column, row + 1, COAST_ROW_AFTER_TILE);
    if (row - 1 > 0)
        make_coast(column, row - 1, COAST_ROW_BEFORE_TILE);
    return 0;
}

} // namespace isoedit
