// The map grid and the isometric placement of its cells.
#include "isoedit.h"

namespace isoedit {

rt::Grid<MapCell> map;

int build_pen_x = 0;
int build_pen_y = 0;
int build_rows_done = 0;

int build_map(int columns, int rows, int sprite)
{
    for (int r = 1; r <= rows; ++r) {
        for (int c = 1; c <= columns; ++c) {
            build_pen_x += 32;
            build_pen_y += 16;
            MapCell& cell = map(c, r);
            cell.x = build_pen_x;
            cell.y = build_pen_y;
            cell.sprite = sprite;
        }
        // Each row starts one step to the left of and below the previous one.
        ++build_rows_done;
        build_pen_x = -32 * build_rows_done;
        build_pen_y = 16 * build_rows_done;
    }
    return 0;
}

} // namespace isoedit
