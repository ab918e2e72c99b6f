// Where each figure lies and what it costs.
#include "display/figures.h"

#include "display/font.h"

#include <algorithm>

namespace rt::display {

namespace {

// A line pixel's work beside a filtered quad pixel's: a step and a store.
constexpr long long LINE_PIXELS_PER_UNIT = 2;

// The work of an ellipse's or circle's rows [top, bottom), across pixels wide at most.
long long round_work(const Extent& e, long long across, bool outline)
{
    const long long rows = e.bottom - e.top;
    return rows * ROUND_ROW_WORK * (outline ? 3 : 1) +
           (outline ? 2 * (across + rows) : across * rows) / SPAN_PIXELS_PER_UNIT;
}

} // namespace

void rows_on(const Surface& t, long long top, long long rows, Extent& out)
{
    const long long bottom = std::min<long long>(top + rows, t.height);
    top = std::max(top, 0LL);
    out.top = static_cast<int>(std::min<long long>(top, t.height));
    out.bottom = static_cast<int>(std::max(bottom, top));
}

void Line::extent(const Surface& t, Extent& out) const
{
    const long long y_low = std::min(y1, y2), y_high = std::max(y1, y2);
    rows_on(t, y_low, y_high - y_low + 1, out);
    // Setting the line out costs as much on any thread: only its steps are weighed.
    const long long dx = x2 > x1 ? static_cast<long long>(x2) - x1 : static_cast<long long>(x1) - x2;
    const long long dy = y2 > y1 ? static_cast<long long>(y2) - y1 : static_cast<long long>(y1) - y2;
    const long long steps = dx > dy ? dx : dy;
    const long long most = static_cast<long long>(t.width) + t.height;
    out.work = ((steps < most ? steps : most) + 1) / LINE_PIXELS_PER_UNIT;
}

void Box::extent(const Surface& t, Extent& out) const
{
    out = Extent{};
    if (width <= 0 || height <= 0)
        return;
    rows_on(t, y, height, out);
    const long long across = std::min<long long>(width, t.width);
    out.work = outline ? 2 * (across + out.bottom - out.top) / SPAN_PIXELS_PER_UNIT
                       : across * (out.bottom - out.top) / SPAN_PIXELS_PER_UNIT;
}

void Ellipse::extent(const Surface& t, Extent& out) const
{
    out = Extent{};
    if (rx < 0 || ry < 0)
        return;
    rows_on(t, static_cast<long long>(y) - ry, 2LL * ry + 1, out);
    out.work = round_work(out, std::min(2LL * rx + 2, static_cast<long long>(t.width)), outline);
}

void Circle::extent(const Surface& t, Extent& out) const
{
    out = Extent{};
    if (r <= 0)
        return;
    if (r == 1)
        rows_on(t, y, 2, out);
    else
        rows_on(t, static_cast<long long>(y) - r, 2LL * r, out);
    out.work = round_work(out, std::min(2LL * r + 2, static_cast<long long>(t.width)), outline);
}

void Text::extent(const Surface& t, Extent& out) const
{
    rows_on(t, y, static_cast<long long>(FONT_CELL_HEIGHT) * scale, out);
    // Bytes stand for at most that many cells; those past the screen are stepped over.
    const long long cells = static_cast<long long>(std::min<std::size_t>(bytes.size(), 1u << 20));
    out.work = (std::min(cells * FONT_CELL_WIDTH * scale, static_cast<long long>(t.width)) * (out.bottom - out.top)) /
                   TEXT_PIXELS_PER_UNIT +
               cells / 8;
}

} // namespace rt::display
