// The map grid and the isometric placement of its cells.
#include "isoedit.h"

namespace isoedit {

rt::Grid<MapCell> map;

int place_x = 0;
int place_y = 0;
int rows_placed = 0;

int build_map(int columns, int rows, int sprite)
{
    for (int r = 1; r <= rows; ++r) {
        for (int c = 1; c <= columns; ++c) {
            place_x += CELL_STEP_X;
            place_y += CELL_STEP_Y;
            MapCell& cell = map(c, r);
            cell.x = place_x;
            cell.y = place_y;
            cell.sprite = sprite;
        }
        // Each row starts one step to the left of and below the previous one.
        ++rows_placed;
        place_x = -32 * rows_placed;
        place_y = 16 * rows_placed;
    }
    return 0;
}

} // namespace isoedit
