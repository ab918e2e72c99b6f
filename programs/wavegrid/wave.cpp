// The waves: heights and lines in one pass over the grid.
#include "wavegrid.h"

#include <cmath>

namespace wavegrid {

float phase = 10.0f;
int lines_drawn = 0;

int render_wave()
{
    rt::draw_begin(rt::screen_output());
    rt::draw_mode(rt::DRAW_TRANSPARENT_TEXT | rt::DRAW_OUTLINED);
    rt::draw_colour(rt::rgb(255, 255, 255));
    phase = phase + 0.1f;
    const double k = 20.0 * 2.0 * static_cast<double>(0.144f);
    lines_drawn = 0;
    for (int r = 1; r <= GRID_SIZE; ++r)
        for (int c = 1; c <= GRID_SIZE; ++c) {
            const double wave = c * std::cos(c * k + static_cast<double>(phase));
            grid(c, r).column_wave = static_cast<float>(wave);
            // Written with the indices exchanged, so a node's row term follows its own row;
            // for c > r it is reached only later in the pass and still holds last frame's value.
            grid(r, c).row_wave = static_cast<float>(wave);
            WaveNode& node = grid(c, r);
            node.z = (node.column_wave + node.row_wave) / 2;
            if (c <= GRID_SIZE - 1 && r <= GRID_SIZE - 1) {
                // The far ends still have the heights of the previous frame.
                const int x = node_screen_x(c, r), y = node_screen_y(c, r);
                rt::draw_line(x, y, node_screen_x(c + 1, r), node_screen_y(c + 1, r));
                rt::draw_line(x, y, node_screen_x(c, r + 1), node_screen_y(c, r + 1));
                lines_drawn += 2;
            }
        }
    rt::draw_end();
    return 0;
}

} // namespace wavegrid
