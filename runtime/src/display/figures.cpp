// Where a figure lies, what it costs, and which way it is drawn.
#include "display/figures.h"

#include "context.h"
#include "display/pending_drawing.h"
#include "display/font.h"
#include "display/screen_commands.h"
#include "display/state.h"

#include <algorithm>
#include <cstdlib>

namespace rt::display {

namespace {

// Work per pixel or row of each kind, beside a filtered quad pixel as one:
// a span pixel is a store in a run, a text pixel a bit test; a row of an
// ellipse or circle takes a square root.
constexpr long long SPAN_PIXELS_PER_UNIT = 32;
constexpr long long TEXT_PIXELS_PER_UNIT = 4;
constexpr long long ROUND_ROW_WORK = 8;

// A line pixel's work beside a filtered quad pixel's: a step and a store.
constexpr long long LINE_PIXELS_PER_UNIT = 2;

// The work of a line's steps on t (setting it out costs as much on any thread).
long long line_work(const Figure& f, const Surface& t)
{
    const long long dx = f.c > f.a ? static_cast<long long>(f.c) - f.a : static_cast<long long>(f.a) - f.c;
    const long long dy = f.d > f.b ? static_cast<long long>(f.d) - f.b : static_cast<long long>(f.b) - f.d;
    const long long steps = dx > dy ? dx : dy;
    const long long most = static_cast<long long>(t.width) + t.height;
    return ((steps < most ? steps : most) + 1) / LINE_PIXELS_PER_UNIT;
}

// Rows [top, top + rows) clipped to t's height.
void rows_on(const Surface& t, long long top, long long rows, int& out_top, int& out_bottom)
{
    const long long bottom = std::min<long long>(top + rows, t.height);
    top = std::max(top, 0LL);
    out_top = static_cast<int>(std::min<long long>(top, t.height));
    out_bottom = static_cast<int>(std::max(bottom, top));
}

} // namespace

void figure_extent(const Figure& f, const Surface& t, int& top, int& bottom, long long& work)
{
    top = bottom = 0;
    work = 0;
    const long long w = t.width;
    switch (f.shape) {
    case Figure::Shape::line: {
        const long long y_low = std::min(f.b, f.d), y_high = std::max(f.b, f.d);
        rows_on(t, y_low, y_high - y_low + 1, top, bottom);
        work = line_work(f, t);
        return;
    }
    case Figure::Shape::box: {
        if (f.c <= 0 || f.d <= 0)
            return;
        rows_on(t, f.b, f.d, top, bottom);
        const long long across = std::min<long long>(f.c, w);
        work = f.outline ? 2 * (across + bottom - top) / SPAN_PIXELS_PER_UNIT
                         : across * (bottom - top) / SPAN_PIXELS_PER_UNIT;
        return;
    }
    case Figure::Shape::ellipse:
    case Figure::Shape::circle: {
        const bool ellipse = f.shape == Figure::Shape::ellipse;
        const long long rx = f.c, ry = ellipse ? f.d : f.c;
        if (rx < 0 || ry < 0 || (!ellipse && rx <= 0))
            return;
        if (ellipse)
            rows_on(t, static_cast<long long>(f.b) - ry, 2 * ry + 1, top, bottom);
        else if (rx == 1)
            rows_on(t, f.b, 2, top, bottom);
        else
            rows_on(t, static_cast<long long>(f.b) - rx, 2 * rx, top, bottom);
        const long long across = std::min(2 * rx + 2, w);
        const long long rows = bottom - top;
        work = rows * ROUND_ROW_WORK * (f.outline ? 3 : 1) +
               (f.outline ? 2 * (across + rows) : across * rows) / SPAN_PIXELS_PER_UNIT;
        return;
    }
    case Figure::Shape::text: {
        if (f.font)
            rows_on(t, static_cast<long long>(f.b) + f.c, static_cast<long long>(f.d) - f.c, top, bottom);
        else
            rows_on(t, f.b, FONT_CELL_HEIGHT, top, bottom);
        // Bytes stand for at most that many cells; those past the screen are stepped over.
        const long long cells = static_cast<long long>(std::min<std::size_t>(f.length, 1u << 20));
        work = (std::min(cells * FONT_CELL_WIDTH, w) * (bottom - top)) / TEXT_PIXELS_PER_UNIT + cells / 8;
        return;
    }
    }
}

void draw_figure_rows(Surface& t, const Figure& f, int y0, int y1)
{
    switch (f.shape) {
    case Figure::Shape::line: line_rows(t, f, y0, y1); return;
    case Figure::Shape::text: text_rows(t, f, y0, y1); return;
    default: shape_rows(t, f, y0, y1); return;
    }
}

void draw_figure(const Figure& f)
{
    Surface* t = draw_state().target;
    if (t == nullptr)
        return;
    if (draws_at_once(*t))
        draw_figure_rows(*t, f, 0, t->height);
    else
        draw_on_screen(f);
}

} // namespace rt::display
