// Lines, both ends included.
//
// The rule: the line is stepped along its major axis (x when |dx| >= |dy|)
// from the end with the smaller major coordinate, so a line and its reverse
// give the same pixels. At major offset t the minor coordinate is
//   start + sign * floor((2 * |d_minor| * t + d_major) / (2 * d_major)),
// the exact position rounded with halves going away from the start. Clipping
// only narrows the range of t and evaluates the same formula at its first
// value, so a clipped line draws exactly the pixels of the unclipped one that
// lie on the target.
#include "display/state.h"
#include "display/pixels.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace rt::display {

namespace {

// Steps along the major axis. The major coordinate is x when x_major is set,
// else y; a0/b0 are the major/minor coordinates of the start.
void step_line(Surface& t, bool x_major, long long a0, long long b0, long long da, long long db,
               std::uint32_t pixel)
{
    const long long major_size = x_major ? t.width : t.height;
    const long long minor_size = x_major ? t.height : t.width;
    const long long first = std::max(a0, 0LL);
    const long long last = std::min(a0 + da, major_size - 1);
    if (first > last)
        return;
    const long long sign = db < 0 ? -1 : 1;
    const long long adb = std::llabs(db);
    const long long two_da = 2 * da;
    // Position at the first drawn step, from the same formula as every other step.
    // In 128 bits: with ends near the int limits the product passes 2^63.
    const __int128 num = static_cast<__int128>(2 * adb) * (first - a0) + da;
    long long b = b0 + sign * static_cast<long long>(num / two_da);
    long long rem = static_cast<long long>(num % two_da);
    const long long pitch = t.pitch;
    std::uint32_t* pixels = t.pixels.data();
    bool entered = false;
    for (long long a = first; a <= last; ++a) {
        if (b >= 0 && b < minor_size) {
            entered = true;
            const long long x = x_major ? a : b;
            const long long y = x_major ? b : a;
            pixels[y * pitch + x] = pixel;
        } else if (entered) {
            break; // the minor coordinate only moves one way: it will not come back
        }
        rem += 2 * adb;
        if (rem >= two_da) {
            rem -= two_da;
            b += sign;
        }
    }
}

void line(Surface& t, int x1, int y1, int x2, int y2, std::uint32_t pixel)
{
    long long ax = x1, ay = y1, bx = x2, by = y2;
    const long long dx = std::llabs(bx - ax);
    const long long dy = std::llabs(by - ay);
    if (dx == 0 && dy == 0) {
        if (ax >= 0 && ax < t.width && ay >= 0 && ay < t.height)
            t.row(static_cast<int>(ay))[ax] = pixel;
        return;
    }
    if (dx >= dy) {
        if (ax > bx) {
            std::swap(ax, bx);
            std::swap(ay, by);
        }
        step_line(t, true, ax, ay, bx - ax, by - ay, pixel);
    } else {
        if (ay > by) {
            std::swap(ax, bx);
            std::swap(ay, by);
        }
        step_line(t, false, ay, ax, by - ay, bx - ax, pixel);
    }
}

} // namespace

} // namespace rt::display

namespace rt {

void draw_line(int x1, int y1, int x2, int y2)
{
    display::DrawState& ds = display::draw_state();
    if (ds.target != nullptr)
        display::line(*ds.target, x1, y1, x2, y2, ds.pen);
}

void draw_line(int x1, int y1, int x2, int y2, Colour c)
{
    display::DrawState& ds = display::draw_state();
    if (ds.target != nullptr)
        display::line(*ds.target, x1, y1, x2, y2, display::pixel_from_colour(c));
}

} // namespace rt
