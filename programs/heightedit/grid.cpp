// The point grid: placement and drawing.
#include "heightedit.h"

#include <cmath>

namespace heightedit {

rt::Grid<World> Map;
int place_x = 0;
int place_y = 0;
int rows_placed = 0;

int build_point_grid()
{
    for (int r = 1; r <= GRID_SIZE; ++r) {
        for (int c = 1; c <= GRID_SIZE; ++c) {
            place_x += 32;
            place_y += 16;
            Map(c, r).x = static_cast<float>(place_x);
            Map(c, r).y = static_cast<float>(place_y);
        }
        ++rows_placed;
        place_x = -32 * rows_placed;
        place_y = 16 * rows_placed;
    }
    return 0;
}

int point_screen_x(int c, int r) { return static_cast<int>(std::nearbyint(Map(c, r).x + OFFSET_X)); }

int point_screen_y(int c, int r) { return static_cast<int>(std::nearbyint(Map(c, r).y - Map(c, r).z + OFFSET_Y)); }

int render_point_grid()
{
    rt::draw_begin(rt::screen_output());
    rt::draw_mode(rt::DRAW_TRANSPARENT_TEXT | rt::DRAW_OUTLINED);
    rt::draw_colour(rt::rgb(255, 255, 255));
    // Cell by cell: a line drawn later may cross the marker of a point drawn earlier.
    for (int r = 1; r <= GRID_SIZE; ++r)
        for (int c = 1; c <= GRID_SIZE; ++c) {
            const int x = point_screen_x(c, r), y = point_screen_y(c, r);
            if (c <= GRID_SIZE - 1 && r <= GRID_SIZE - 1) {
                rt::draw_line(x, y, point_screen_x(c + 1, r), point_screen_y(c + 1, r));
                rt::draw_line(x, y, point_screen_x(c, r + 1), point_screen_y(c, r + 1));
            }
            // Rings of radius 4, 3, 2 and the 2x2 square, darker outside.
            for (int n = 4; n >= 1; --n)
                rt::draw_circle(x, y, n, rt::rgb(100 / n, 255 / n, 80));
        }
    rt::draw_end();
    return 0;
}

} // namespace heightedit
