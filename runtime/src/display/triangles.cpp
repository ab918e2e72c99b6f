// Triangles: the pixels whose centres lie inside the triangle of the three
// points, filled or (DRAW_OUTLINED) outlined as every span shape is
// (span_shapes.h). A centre that lies on an edge belongs to the triangle when
// the edge is a top edge (level, the inside below it) or a left edge (the
// inside to its right): of two triangles sharing an edge exactly one takes
// those centres, so triangles that tile an area cover each pixel once. A
// triangle with no area has no pixels. Whole-number arithmetic throughout,
// in 128 bits, so points anywhere in int's range are exact.
#include "display/figures.h"
#include "display/pending_drawing.h"
#include "display/span_shapes.h"
#include "display/state.h"

#include <algorithm>
#include <utility>

namespace rt::display {

namespace {

using Wide = __int128;

Wide floor_div(Wide a, Wide b) // b > 0
{
    const Wide q = a / b;
    return q * b > a ? q - 1 : q;
}

// The points in doubled coordinates (a pixel centre is odd on both axes),
// turned so that the inside lies on the positive side of every edge.
struct Corners {
    Wide x[3], y[3];
    bool empty = false;
};

Corners corners_of(const Triangle& f)
{
    Corners c{{2 * Wide{f.x1}, 2 * Wide{f.x2}, 2 * Wide{f.x3}}, {2 * Wide{f.y1}, 2 * Wide{f.y2}, 2 * Wide{f.y3}}};
    const Wide area = (c.x[2] - c.x[0]) * (c.y[1] - c.y[0]) - (c.y[2] - c.y[0]) * (c.x[1] - c.x[0]);
    if (area < 0) {
        std::swap(c.x[1], c.x[2]);
        std::swap(c.y[1], c.y[2]);
    }
    c.empty = area == 0;
    return c;
}

// Columns [left, right] of the pixel centres of row y inside the triangle.
Span span_of_row(const Corners& c, long long y)
{
    constexpr Wide FAR = Wide{1} << 40;
    Wide left = -FAR, right = FAR;
    const Wide py = 2 * Wide{y} + 1;
    for (int k = 0; k < 3; ++k) {
        const Wide ax = c.x[k], ay = c.y[k], dx = c.x[(k + 1) % 3] - ax, dy = c.y[(k + 1) % 3] - ay;
        // Inside this edge at centre 2x + 1: 2 dy x + base >= need (> 0, or >= 0 on a top or left edge).
        const Wide base = (1 - ax) * dy - (py - ay) * dx;
        const Wide need = dy > 0 || (dy == 0 && dx < 0) ? 0 : 1;
        if (dy > 0)
            left = std::max(left, -floor_div(base - need, 2 * dy));
        else if (dy < 0)
            right = std::min(right, floor_div(base - need, -2 * dy));
        else if (base < need)
            return Span{};
    }
    return left > right ? Span{} : Span{static_cast<long long>(left), static_cast<long long>(right)};
}

} // namespace

void Triangle::extent(const Surface& t, Extent& out) const
{
    out = Extent{};
    const long long top = std::min({y1, y2, y3}), bottom = std::max({y1, y2, y3});
    const long long left = std::min({x1, x2, x3}), right = std::max({x1, x2, x3});
    if (top == bottom)
        return;
    rows_on(t, top, bottom - top, out);
    const long long rows = out.bottom - out.top, across = std::min(right - left + 1, static_cast<long long>(t.width));
    out.work = rows * ROUND_ROW_WORK * (outline ? 3 : 1) +
               (outline ? 2 * (across + rows) : across * rows / 2) / SPAN_PIXELS_PER_UNIT;
}

void Triangle::rows(Surface& t, int y0, int y1, ColumnTable&) const
{
    y0 = std::max(y0, 0);
    y1 = std::min(y1, t.height);
    const Corners c = corners_of(*this);
    if (y0 >= y1 || c.empty)
        return;
    // Rows whose centres lie between the highest and lowest point.
    const long long top = std::min({this->y1, y2, y3}), bottom = std::max({this->y1, y2, y3});
    draw_spans(t, y0, y1, top, bottom - top, outline, pen, opacity,
               [&](long long i) { return span_of_row(c, top + i); });
}

} // namespace rt::display

namespace rt {

namespace {

void triangle(int x1, int y1, int x2, int y2, int x3, int y3, std::uint32_t pixel)
{
    const display::DrawState& ds = display::draw_state();
    if (ds.target == nullptr)
        return;
    display::draw_command(*ds.target, display::Triangle{.x1 = x1, .y1 = y1, .x2 = x2, .y2 = y2, .x3 = x3, .y3 = y3,
                                                        .outline = (ds.mode & DRAW_OUTLINED) != 0,
                                                        .pen = pixel,
                                                        .opacity = ds.opacity});
}

} // namespace

void draw_triangle(int x1, int y1, int x2, int y2, int x3, int y3)
{
    triangle(x1, y1, x2, y2, x3, y3, display::draw_state().pen);
}

void draw_triangle(int x1, int y1, int x2, int y2, int x3, int y3, Colour c)
{
    triangle(x1, y1, x2, y2, x3, y3, display::pixel_from_colour(c));
}

} // namespace rt
