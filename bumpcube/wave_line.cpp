// The wave grid's own line routine: an error-term walk that steps before it
// plots, so the start pixel is skipped and the last pixel lies one step past
// the end along the main direction. Pixels on the screen's outermost ring or
// beyond are skipped.
#include <cmath>

#include "bumpcube.h"

namespace bumpcube {

namespace {

inline void plot_inside(long x, long y, rt::Colour colour)
{
    if (x > 0 && x < 1023 && y > 0 && y < 767) rt::draw_plot(static_cast<int>(x), static_cast<int>(y), colour);
}

} // namespace

int plot_wave_line(float x1, float y1, float x2, float y2, rt::Colour colour)
{
    // An end at exactly 0 means "no point": nothing is drawn.
    if (x1 == 0.0f || y1 == 0.0f || x2 == 0.0f || y2 == 0.0f) return 0;
    // Neither are lines with an end that is not a number, infinite, or so far
    // off the screen that walking it would take millions of steps; the grid's
    // points lie within a few hundred pixels of the screen.
    constexpr float far = 1e7f;
    if (!(std::fabs(x1) < far && std::fabs(y1) < far && std::fabs(x2) < far && std::fabs(y2) < far)) return 0;
    const float dx = std::fabs(x2 - x1);
    const float dy = std::fabs(y2 - y1);
    const long sx = x2 > x1 ? 1 : -1;
    const long sy = y2 > y1 ? 1 : -1;
    long px = std::lrint(x1);
    long py = std::lrint(y1);
    if (dy < dx) {
        float e = dx / 2.0f;
        for (long i = std::lrint(dx) + 1; i > 0; --i) {
            px += sx;
            e += dy;
            if (e > dx) {
                e -= dx;
                py += sy;
            }
            plot_inside(px, py, colour);
        }
    } else {
        float e = dy / 2.0f;
        for (long i = std::lrint(dy) + 1; i > 0; --i) {
            py += sy;
            e += dx;
            if (e > dy) {
                e -= dy;
                px += sx;
            }
            plot_inside(px, py, colour);
        }
    }
    return 0;
}

} // namespace bumpcube
