// Boxes, ellipses and circles, filled or (with DRAW_OUTLINED) outlined: each
// a set of pixels given as one horizontal span per row (span_shapes.h).
#include "display/pending_drawing.h"
#include "display/figures.h"
#include "display/span_shapes.h"
#include "display/state.h"
#include "display/pixels.h"

#include <algorithm>
#include <cmath>

namespace rt::display {

namespace {

// Largest w >= 0 with w * w * scale <= limit (both non-negative), or -1 when none.
// The square root in double precision is a guess within a step or two of w,
// which the loops make exact. (Not long double: in WebAssembly that is a
// 128-bit float done in software, and its sqrtl took half of a frame of
// circles.)
long long largest_root(__int128 limit, __int128 scale)
{
    if (limit < 0)
        return -1;
    long long w = static_cast<long long>(std::sqrt(static_cast<double>(limit) / static_cast<double>(scale)));
    while (w > 0 && static_cast<__int128>(w) * w * scale > limit)
        --w;
    while (static_cast<__int128>(w + 1) * (w + 1) * scale <= limit)
        ++w;
    return w;
}

// The same for scale 1 within 64 bits: the circles', whose values reach 2^50
// at the largest radius. (128-bit arithmetic is done in software in
// WebAssembly, and took a third of a frame of circles.)
long long largest_root(long long limit)
{
    if (limit < 0)
        return -1;
    long long w = static_cast<long long>(std::sqrt(static_cast<double>(limit)));
    while (w > 0 && w * w > limit)
        --w;
    while ((w + 1) * (w + 1) <= limit)
        ++w;
    return w;
}

// Radii beyond this are not drawn; the exact integer tests stay within 128
// bits (an ellipse's) and 64 bits (a circle's).
constexpr long long MAX_RADIUS = 1LL << 24;

// Fills the rows of box (x, y, w, h) that lie in [y0, y1).
void fill_box_rows(Surface& t, int x, int y, int w, int h, int y0, int y1, std::uint32_t pixel, unsigned opacity)
{
    const long long top = std::max<long long>(y, y0);
    const long long bottom = std::min<long long>(static_cast<long long>(y) + h, y1);
    if (top < bottom)
        paint_rect(t, x, static_cast<int>(top), w, static_cast<int>(bottom - top), pixel, opacity);
}

void box(Surface& t, int y0, int y1, int x, int y, int w, int h, bool outline, std::uint32_t pixel, unsigned opacity)
{
    if (w <= 0 || h <= 0)
        return;
    if (!outline) {
        fill_box_rows(t, x, y, w, h, y0, y1, pixel, opacity);
        return;
    }
    const long long left = x, right = static_cast<long long>(x) + w - 1;
    draw_spans(t, y0, y1, y, h, true, pixel, opacity, [&](long long) { return Span{left, right}; });
}

// The pixels (px, py) with ((px - x) / (rx + 1/2))^2 + ((py - y) / (ry + 1/2))^2 <= 1:
// exactly rx to each side and ry up and down, in whole-number arithmetic.
void ellipse(Surface& t, int y0, int y1, int x, int y, int rx, int ry, bool outline, std::uint32_t pixel,
             unsigned opacity)
{
    if (rx < 0 || ry < 0 || rx > MAX_RADIUS || ry > MAX_RADIUS)
        return;
    const __int128 a = 2 * static_cast<__int128>(rx) + 1;
    const __int128 b = 2 * static_cast<__int128>(ry) + 1;
    const long long cx = x;
    draw_spans(t, y0, y1, static_cast<long long>(y) - ry, 2LL * ry + 1, outline, pixel, opacity, [&](long long i) {
        const __int128 dy = i - ry;
        // 4 w^2 b^2 <= a^2 (b^2 - 4 dy^2)
        const long long w = largest_root(a * a * (b * b - 4 * dy * dy), 4 * b * b);
        return w < 0 ? Span{} : Span{cx - w, cx + w};
    });
}

// Radius 1: the 2x2 square at (x, y). Larger: the pixels whose centres lie
// within r of the point (x, y) taken as a corner between pixels, which fills
// the 2r x 2r box from (x - r, y - r) with the right and bottom edges left out.
void circle(Surface& t, int y0, int y1, int x, int y, int r, bool outline, std::uint32_t pixel, unsigned opacity)
{
    if (r <= 0 || r > MAX_RADIUS)
        return;
    if (r == 1) {
        fill_box_rows(t, x, y, 2, 2, y0, y1, pixel, opacity);
        return;
    }
    const long long four_r2 = 4 * static_cast<long long>(r) * r;
    const long long cx = x;
    draw_spans(t, y0, y1, static_cast<long long>(y) - r, 2LL * r, outline, pixel, opacity, [&](long long i) {
        // Pixel row y - r + i has its centre at v / 2 from y.
        const long long v = 2 * (i - r) + 1;
        // Largest j with (2j + 1)^2 <= 4 r^2 - v^2; u = 2j + 1 is the pixel's centre offset.
        const long long u = largest_root(four_r2 - v * v);
        const long long j = (u - 1) / 2;
        return Span{cx - j - 1, cx + j};
    });
}

// Rows [y0, y1) of t clipped to t; false when none is left.
bool clip_rows(const Surface& t, int& y0, int& y1)
{
    y0 = std::max(y0, 0);
    y1 = std::min(y1, t.height);
    return y0 < y1;
}

} // namespace

void Box::rows(Surface& t, int y0, int y1, ColumnTable&) const
{
    if (clip_rows(t, y0, y1))
        box(t, y0, y1, x, y, width, height, outline, pen, opacity);
}

void Ellipse::rows(Surface& t, int y0, int y1, ColumnTable&) const
{
    if (clip_rows(t, y0, y1))
        ellipse(t, y0, y1, x, y, rx, ry, outline, pen, opacity);
}

void Circle::rows(Surface& t, int y0, int y1, ColumnTable&) const
{
    if (clip_rows(t, y0, y1))
        circle(t, y0, y1, x, y, r, outline, pen, opacity);
}

} // namespace rt::display

namespace rt {

namespace {

template <class Shape>
void shape(Shape s)
{
    display::Surface* t = display::draw_state().target;
    if (t == nullptr)
        return;
    s.outline = (display::draw_state().mode & DRAW_OUTLINED) != 0;
    s.opacity = display::draw_state().opacity;
    display::draw_command(*t, s);
}

std::uint32_t pen() { return display::draw_state().pen; }

} // namespace

void draw_box(int x, int y, int width, int height) { shape(display::Box{.x = x, .y = y, .width = width, .height = height, .pen = pen()}); }

void draw_box(int x, int y, int width, int height, Colour c)
{
    shape(display::Box{.x = x, .y = y, .width = width, .height = height, .pen = display::pixel_from_colour(c)});
}

void draw_ellipse(int x, int y, int rx, int ry) { shape(display::Ellipse{.x = x, .y = y, .rx = rx, .ry = ry, .pen = pen()}); }

void draw_ellipse(int x, int y, int rx, int ry, Colour c)
{
    shape(display::Ellipse{.x = x, .y = y, .rx = rx, .ry = ry, .pen = display::pixel_from_colour(c)});
}

void draw_circle(int x, int y, int r) { shape(display::Circle{.x = x, .y = y, .r = r, .pen = pen()}); }

void draw_circle(int x, int y, int r, Colour c)
{
    shape(display::Circle{.x = x, .y = y, .r = r, .pen = display::pixel_from_colour(c)});
}

} // namespace rt
