// The node grid's placement.
#include "wavegrid.h"

#include <cmath>

namespace wavegrid {

// Places the grid's nodes by moving a running position kept in globals, and turns a node into
// rounded screen coordinates. The grid must already be created and the counters zero when
// build_wave_grid runs, since it neither sizes the one nor resets the other.
rt::Grid<WaveNode> grid;
int place_x = 0;
int place_y = 0;
int rows_placed = 0;

int build_wave_grid()
{
    for (int r = 1; r <= GRID_SIZE; ++r) {
        for (int c = 1; c <= GRID_SIZE; ++c) {
            place_x += 8;
            place_y += 4;
            grid(c, r).x = static_cast<float>(place_x);
            grid(c, r).y = static_cast<float>(place_y);
        }
        ++rows_placed;
        // The next row starts 8 further left and 4 lower: after row 1, (-8, 4) leads to node (1,
        // 2) at (0, 8).
        place_x = -8 * rows_placed;
        place_y = 4 * rows_placed;
    }
    return 0;
}

int node_screen_x(int c, int r) { return static_cast<int>(std::nearbyint(grid(c, r).x + OFFSET_X)); }

int node_screen_y(int c, int r)
{
    // Screen y grows downwards, so subtracting z makes a positive height rise.
    return static_cast<int>(std::nearbyint(grid(c, r).y - grid(c, r).z + OFFSET_Y));
}

} // namespace wavegrid
