// Lines, both ends included.
//
// The rule: the line is stepped along its major axis (x when |dx| >= |dy|)
// from the end with the smaller major coordinate, so a line and its reverse
// give the same pixels. At major offset t the minor coordinate is
//   start + sign * floor((2 * |d_minor| * t + d_major) / (2 * d_major)),
// the exact position rounded with halves going away from the start. Clipping
// only narrows the range of t and evaluates the same formula at its first
// value, so a clipped line draws exactly the pixels of the unclipped one that
// lie on the target, and a band of rows gets exactly the whole line's pixels
// in those rows.
#include "display/pending_drawing.h"
#include "display/figures.h"
#include "display/opacity.h"
#include "display/state.h"
#include "display/pixels.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <utility>

namespace rt::display {

namespace {

// Steps along the major axis over the pixels with y in [y0, y1). The major
// coordinate is x when XMajor is set, else y; a0/b0 are the major/minor
// coordinates of the start.
template <bool Mixed, bool XMajor>
void step_line(Surface& t, long long a0, long long b0, long long da, long long db,
               std::uint32_t pixel, unsigned opacity, int y0, int y1)
{
    constexpr bool x_major = XMajor;
    const long long major_low = x_major ? 0 : y0;
    const long long major_high = x_major ? t.width : y1;   // exclusive
    const long long minor_low = x_major ? y0 : 0;
    const long long minor_high = x_major ? y1 : t.width;   // exclusive
    long long first = std::max(a0, major_low);
    const long long last = std::min(a0 + da, major_high - 1);
    const long long sign = db < 0 ? -1 : 1;
    const long long adb = std::llabs(db);
    const long long two_da = 2 * da;
    // The first step whose minor coordinate reaches the window, when the start
    // lies before it: the least t with floor((2 |db| t + da) / (2 da)) >= k.
    const long long k = sign > 0 ? minor_low - b0 : b0 - (minor_high - 1);
    if (sign > 0 ? b0 >= minor_high : b0 < minor_low)
        return; // starts past the window and moves away from it
    if (k > 0) {
        if (adb == 0)
            return;
        const __int128 n = static_cast<__int128>(two_da) * k - da + 2 * adb - 1;
        const __int128 step = n <= INT64_MAX ? static_cast<long long>(n) / (2 * adb) : n / (2 * adb);
        if (step > da)
            return;
        first = std::max(first, a0 + static_cast<long long>(step));
    }
    if (first > last)
        return;
    // Position at the first drawn step, from the same formula as every other step.
    // In 128 bits: with ends near the int limits the product passes 2^63.
    const __int128 num = static_cast<__int128>(2 * adb) * (first - a0) + da;
    long long b = b0, rem = 0;
    if (num <= INT64_MAX) { // nearly always: a 64-bit division is many times quicker
        const long long n = static_cast<long long>(num);
        b += sign * (n / two_da);
        rem = n % two_da;
    } else {
        b += sign * static_cast<long long>(num / two_da);
        rem = static_cast<long long>(num % two_da);
    }
    const long long pitch = t.pitch;
    std::uint32_t* pixels = t.pixels.data();
    bool entered = false;
    for (long long a = first; a <= last; ++a) {
        if (b >= minor_low && b < minor_high) {
            entered = true;
            const long long x = x_major ? a : b;
            const long long y = x_major ? b : a;
            if constexpr (Mixed)
                pixels[y * pitch + x] = mix_pixel(pixels[y * pitch + x], pixel, opacity);
            else
                pixels[y * pitch + x] = pixel;
        } else if (entered) {
            break; // the minor coordinate only moves one way: it will not come back
        }
        // Chosen without a branch: whether the minor coordinate steps changes
        // from one pixel to the next, and a mispredicted branch costs more
        // than the whole step.
        rem += 2 * adb;
        const bool step = rem >= two_da;
        rem -= step ? two_da : 0;
        b += step ? sign : 0;
    }
}

// The pixels of line f in rows [y0, y1) of t, mixed at f's opacity when Mixed.
template <bool Mixed>
[[gnu::always_inline]] inline void line_in_rows(Surface& t, const Line& f, int y0, int y1)
{
    y0 = std::max(y0, 0);
    y1 = std::min(y1, t.height);
    if (y0 >= y1)
        return;
    long long ax = f.x1, ay = f.y1, bx = f.x2, by = f.y2;
    const long long dx = std::llabs(bx - ax);
    const long long dy = std::llabs(by - ay);
    if (dx == 0 && dy == 0) {
        if (ax >= 0 && ax < t.width && ay >= y0 && ay < y1)
            put_pixel(t.row(static_cast<int>(ay))[ax], f.pen, f.opacity);
        return;
    }
    if (dx >= dy) {
        if (ax > bx) {
            std::swap(ax, bx);
            std::swap(ay, by);
        }
        step_line<Mixed, true>(t, ax, ay, bx - ax, by - ay, f.pen, f.opacity, y0, y1);
    } else {
        if (ay > by) {
            std::swap(ax, bx);
            std::swap(ay, by);
        }
        step_line<Mixed, false>(t, ay, ax, by - ay, bx - ax, f.pen, f.opacity, y0, y1);
    }
}

} // namespace

void Line::rows(Surface& t, int y0, int y1, ColumnTable&) const
{
    if (opacity == OPAQUE)
        line_in_rows<false>(t, *this, y0, y1);
    else
        line_in_rows<true>(t, *this, y0, y1);
}

} // namespace rt::display

namespace rt {

namespace {

void line(int x1, int y1, int x2, int y2, std::uint32_t pixel)
{
    const display::DrawState& ds = display::draw_state();
    if (ds.target == nullptr)
        return;
    // Programs draw lines by the thousand: drawn at once, they go straight to the pixels.
    display::draw_command(*ds.target,
                          display::Line{.x1 = x1, .y1 = y1, .x2 = x2, .y2 = y2, .pen = pixel, .opacity = ds.opacity});
}

} // namespace

void draw_line(int x1, int y1, int x2, int y2) { line(x1, y1, x2, y2, display::draw_state().pen); }

void draw_line(int x1, int y1, int x2, int y2, Colour c) { line(x1, y1, x2, y2, display::pixel_from_colour(c)); }

} // namespace rt
