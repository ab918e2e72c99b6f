// Boxes, ellipses and circles, filled or (with DRAW_OUTLINED) outlined.
//
// Each shape is a set of pixels given as one horizontal span per row. Filled,
// every span is drawn; outlined, a pixel of the set is drawn when one of its
// four neighbours lies outside the set, which gives a closed curve one pixel
// thick that keeps every symmetry of the set.
#include "display/pending_drawing.h"
#include "display/figures.h"
#include "display/screen_commands.h"
#include "display/state.h"
#include "display/pixels.h"

#include <algorithm>
#include <cmath>

namespace rt::display {

namespace {

struct Span {
    long long left = 1;
    long long right = 0; // left > right: empty
    bool empty() const { return left > right; }
};

// Draws rows top .. top + rows - 1 of a shape whose span in row i (0-based)
// is span(i), clipped to the target and to its rows [y0, y1).
template <class SpanOf>
void draw_spans(Surface& t, int y0, int y1, long long top, long long rows, bool outline, std::uint32_t pixel,
                SpanOf span_of)
{
    const long long first = std::max(0LL, y0 - top);
    const long long last = std::min(rows - 1, static_cast<long long>(y1) - 1 - top);
    auto put = [&](long long l, long long r, long long y) {
        l = std::max(l, 0LL);
        r = std::min(r, static_cast<long long>(t.width) - 1);
        if (l <= r)
            fill_span(t, static_cast<int>(l), static_cast<int>(r), static_cast<int>(y), pixel);
    };
    if (first > last)
        return;
    if (!outline) {
        for (long long i = first; i <= last; ++i) {
            const Span s = span_of(i);
            if (!s.empty())
                put(s.left, s.right, top + i);
        }
        return;
    }
    Span above = first > 0 ? span_of(first - 1) : Span{};
    Span here = span_of(first);
    for (long long i = first; i <= last; ++i) {
        const Span below = i + 1 < rows ? span_of(i + 1) : Span{};
        if (!here.empty()) {
            long long in_l = here.left + 1, in_r = here.right - 1;
            if (above.empty() || below.empty()) {
                in_l = 1;
                in_r = 0;
            } else {
                in_l = std::max({in_l, above.left, below.left});
                in_r = std::min({in_r, above.right, below.right});
            }
            if (in_l > in_r) {
                put(here.left, here.right, top + i);
            } else {
                put(here.left, in_l - 1, top + i);
                put(in_r + 1, here.right, top + i);
            }
        }
        above = here;
        here = below;
    }
}

// Largest w >= 0 with w * w * scale <= limit (both non-negative), or -1 when none.
long long largest_root(__int128 limit, __int128 scale)
{
    if (limit < 0)
        return -1;
    long long w = static_cast<long long>(std::sqrt(static_cast<long double>(limit) / static_cast<long double>(scale)));
    while (w > 0 && static_cast<__int128>(w) * w * scale > limit)
        --w;
    while (static_cast<__int128>(w + 1) * (w + 1) * scale <= limit)
        ++w;
    return w;
}

// Radii beyond this are not drawn; the exact integer tests stay within 128 bits.
constexpr long long MAX_RADIUS = 1LL << 24;

// Fills the rows of box (x, y, w, h) that lie in [y0, y1).
void fill_box_rows(Surface& t, int x, int y, int w, int h, int y0, int y1, std::uint32_t pixel)
{
    const long long top = std::max<long long>(y, y0);
    const long long bottom = std::min<long long>(static_cast<long long>(y) + h, y1);
    if (top < bottom)
        fill_rect(t, x, static_cast<int>(top), w, static_cast<int>(bottom - top), pixel);
}

void box(Surface& t, int y0, int y1, int x, int y, int w, int h, bool outline, std::uint32_t pixel)
{
    if (w <= 0 || h <= 0)
        return;
    if (!outline) {
        fill_box_rows(t, x, y, w, h, y0, y1, pixel);
        return;
    }
    const long long left = x, right = static_cast<long long>(x) + w - 1;
    draw_spans(t, y0, y1, y, h, true, pixel, [&](long long) { return Span{left, right}; });
}

// The pixels (px, py) with ((px - x) / (rx + 1/2))^2 + ((py - y) / (ry + 1/2))^2 <= 1:
// exactly rx to each side and ry up and down, in whole-number arithmetic.
void ellipse(Surface& t, int y0, int y1, int x, int y, int rx, int ry, bool outline, std::uint32_t pixel)
{
    if (rx < 0 || ry < 0 || rx > MAX_RADIUS || ry > MAX_RADIUS)
        return;
    const __int128 a = 2 * static_cast<__int128>(rx) + 1;
    const __int128 b = 2 * static_cast<__int128>(ry) + 1;
    const long long cx = x;
    draw_spans(t, y0, y1, static_cast<long long>(y) - ry, 2LL * ry + 1, outline, pixel, [&](long long i) {
        const __int128 dy = i - ry;
        // 4 w^2 b^2 <= a^2 (b^2 - 4 dy^2)
        const long long w = largest_root(a * a * (b * b - 4 * dy * dy), 4 * b * b);
        return w < 0 ? Span{} : Span{cx - w, cx + w};
    });
}

// Radius 1: the 2x2 square at (x, y). Larger: the pixels whose centres lie
// within r of the point (x, y) taken as a corner between pixels, which fills
// the 2r x 2r box from (x - r, y - r) with the right and bottom edges left out.
void circle(Surface& t, int y0, int y1, int x, int y, int r, bool outline, std::uint32_t pixel)
{
    if (r <= 0 || r > MAX_RADIUS)
        return;
    if (r == 1) {
        fill_box_rows(t, x, y, 2, 2, y0, y1, pixel);
        return;
    }
    const __int128 four_r2 = 4 * static_cast<__int128>(r) * r;
    const long long cx = x;
    draw_spans(t, y0, y1, static_cast<long long>(y) - r, 2LL * r, outline, pixel, [&](long long i) {
        // Pixel row y - r + i has its centre at v / 2 from y.
        const __int128 v = 2 * (i - r) + 1;
        // Largest j with (2j + 1)^2 <= 4 r^2 - v^2; u = 2j + 1 is the pixel's centre offset.
        const long long u = largest_root(four_r2 - v * v, 1);
        const long long j = (u - 1) / 2;
        return Span{cx - j - 1, cx + j};
    });
}

// Shape K of f in rows [y0, y1) of t, each kind a loop of its own.
template <Figure::Shape K>
void one_shape_rows(Surface& t, const Figure& f, int y0, int y1)
{
    y0 = std::max(y0, 0);
    y1 = std::min(y1, t.height);
    if (y0 >= y1)
        return;
    if constexpr (K == Figure::Shape::box)
        box(t, y0, y1, f.a, f.b, f.c, f.d, f.outline, f.pen);
    else if constexpr (K == Figure::Shape::ellipse)
        ellipse(t, y0, y1, f.a, f.b, f.c, f.d, f.outline, f.pen);
    else
        circle(t, y0, y1, f.a, f.b, f.c, f.outline, f.pen);
}

} // namespace

void shape_rows(Surface& t, const Figure& f, int y0, int y1)
{
    switch (f.shape) {
    case Figure::Shape::box: one_shape_rows<Figure::Shape::box>(t, f, y0, y1); return;
    case Figure::Shape::ellipse: one_shape_rows<Figure::Shape::ellipse>(t, f, y0, y1); return;
    case Figure::Shape::circle: one_shape_rows<Figure::Shape::circle>(t, f, y0, y1); return;
    default: return;
    }
}

} // namespace rt::display

namespace rt {

namespace {

template <display::Figure::Shape K>
void shape(int a, int b, int c, int d, std::uint32_t pixel)
{
    display::Surface* t = display::draw_state().target;
    if (t == nullptr)
        return;
    const bool outline = (display::draw_state().mode & DRAW_OUTLINED) != 0;
    const display::Figure f{.shape = K, .outline = outline, .a = a, .b = b, .c = c, .d = d, .pen = pixel};
    if (display::draws_at_once(*t))
        display::one_shape_rows<K>(*t, f, 0, t->height);
    else
        display::draw_on_screen(f);
}

std::uint32_t pen() { return display::draw_state().pen; }

using Shape = display::Figure::Shape;

} // namespace

void draw_box(int x, int y, int width, int height) { shape<Shape::box>(x, y, width, height, pen()); }

void draw_box(int x, int y, int width, int height, Colour c)
{
    shape<Shape::box>(x, y, width, height, display::pixel_from_colour(c));
}

void draw_ellipse(int x, int y, int rx, int ry) { shape<Shape::ellipse>(x, y, rx, ry, pen()); }

void draw_ellipse(int x, int y, int rx, int ry, Colour c)
{
    shape<Shape::ellipse>(x, y, rx, ry, display::pixel_from_colour(c));
}

void draw_circle(int x, int y, int r) { shape<Shape::circle>(x, y, r, 0, pen()); }

void draw_circle(int x, int y, int r, Colour c) { shape<Shape::circle>(x, y, r, 0, display::pixel_from_colour(c)); }

} // namespace rt
