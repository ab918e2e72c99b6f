/*
 * Clips fills and blits into a BlitPlan, then carries the plan out over a band of target rows. The
 * planning functions write no pixels: they return false when nothing is visible, and otherwise set
 * the rectangle, the way and the pointers that run_blit_rows reads. Calls such as blit and
 * fill_rect plan and run all their rows at once, while a plan used as a drawing command reaches
 * run_blit_rows through rows(), possibly in several bands. A plan only points to its surfaces and
 * runs, so they must outlive it.
 */
#include "pixels.h"

#include "display/keyed_runs.h"
#include "display/pixel_loops.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace rt::display {

bool plan_fill(Surface& dst, int x, int y, int w, int h, std::uint32_t value, BlitPlan& out)
{
    if (w <= 0 || h <= 0 || !clip_to(dst, x, y, w, h, out.r))
        return false;
    out.way = BlitPlan::Way::fill;
    out.dst = &dst;
    out.src = nullptr;
    out.value = value;
    return true;
}

bool clip_part(const Surface& src, int x, int y, int width, int height, SourceRect& out, int& dx, int& dy)
{
    // The sums are 64-bit so that x + width cannot overflow. A part at x = -3 of width 10 on a
    // source 5 wide gives x1 = 0 and x2 = 5: out covers columns 0 to 4 and dx is 3.
    const long long x1 = std::max<long long>(x, 0), y1 = std::max<long long>(y, 0);
    const long long x2 = std::min<long long>(static_cast<long long>(x) + width, src.width);
    const long long y2 = std::min<long long>(static_cast<long long>(y) + height, src.height);
    if (width <= 0 || height <= 0 || x1 >= x2 || y1 >= y2)
        return false;
    out = {static_cast<int>(x1), static_cast<int>(y1), static_cast<int>(x2 - x1), static_cast<int>(y2 - y1)};
    dx = static_cast<int>(x1 - x);
    dy = static_cast<int>(y1 - y);
    return true;
}

bool plan_blit(Surface& dst, const Surface& src, const SourceRect& part, long long x, long long y, bool keyed,
               BlitPlan& out)
{
    if (!clip_to(dst, x, y, part.width, part.height, out.r))
        return false;
    // clip_to counts from the part's own corner; adding the part's position turns that into a
    // place in the whole source. A part at x = 8 placed at target x = -2 is read from column 10.
    out.r.src_x += part.x;
    out.r.src_y += part.y;
    out.way = keyed ? BlitPlan::Way::copy_keyed : BlitPlan::Way::copy;
    out.dst = &dst;
    out.src = &src;
    out.value = src.key & COLOUR_BITS;
    return true;
}

bool plan_silhouette(Surface& dst, const Surface& src, const SourceRect& part, long long x, long long y,
                     std::uint32_t value, BlitPlan& out)
{
    if (!plan_blit(dst, src, part, x, y, true, out))
        return false;
    // The keyed plan already holds the key in value, so the colour to set goes in a field of its
    // own.
    out.way = BlitPlan::Way::silhouette;
    out.silhouette = value;
    return true;
}

bool plan_runs(Surface& dst, const Surface& src, const KeyedRuns& runs, const SourceRect& part, long long x,
               long long y, BlitPlan& out)
{
    if (!plan_blit(dst, src, part, x, y, true, out))
        return false;
    out.way = BlitPlan::Way::runs;
    out.runs = &runs;
    return true;
}

void run_blit_rows(const BlitPlan& plan, int y0, int y1)
{
    const ClipRect& r = plan.r;
    const int first = std::max(y0, r.dst_y), end = std::min(y1, r.dst_y + r.height);
    if (first >= end)
        return;
    // The source row moves down by as many rows as the band starts below the plan's top: with
    // dst_y = 10, src_y = 2 and y0 = 14, reading starts at source row 6.
    const int rows = end - first, src_y = r.src_y + (first - r.dst_y);
    Surface& dst = *plan.dst;
    // A copy one pixel wide (a quad of one texel, a particle) costs less than
    // the call through the loop table, and is the same in every form.
    if (plan.way == BlitPlan::Way::copy && r.width == 1) {
        std::uint32_t* to = dst.row(first) + r.dst_x;
        const std::uint32_t* from = plan.src->row(src_y) + r.src_x;
        for (int row = 0; row < rows; ++row, to += dst.pitch, from += plan.src->pitch)
            *to = *from & COLOUR_BITS;
        return;
    }
    const RowLoops& ops = pixel_loops().rows;
    const std::size_t n = static_cast<std::size_t>(r.width);
    switch (plan.way) {
    case BlitPlan::Way::fill:
        // A width equal to the pitch means the rows lie end to end in memory, so one call fills
        // them all: 64 pixels by 10 rows is a single run of 640.
        if (r.width == dst.pitch) {
            ops.fill(dst.row(first), n * static_cast<std::size_t>(rows), plan.value);
            return;
        }
        for (int row = 0; row < rows; ++row)
            ops.fill(dst.row(first + row) + r.dst_x, n, plan.value);
        return;
    case BlitPlan::Way::copy:
        ops.copy_opaque_rows(dst.row(first) + r.dst_x, dst.pitch, plan.src->row(src_y) + r.src_x, plan.src->pitch, n,
                             rows);
        return;
    case BlitPlan::Way::copy_keyed:
        for (int row = 0; row < rows; ++row)
            ops.copy_keyed(dst.row(first + row) + r.dst_x, plan.src->row(src_y + row) + r.src_x, n, plan.value);
        return;
    case BlitPlan::Way::silhouette:
        for (int row = 0; row < rows; ++row)
            ops.fill_unkeyed(dst.row(first + row) + r.dst_x, plan.src->row(src_y + row) + r.src_x, n, plan.value,
                             plan.silhouette);
        return;
    case BlitPlan::Way::runs: {
        // The runs count rows and columns from the top-left of the part they were found for.
        const KeyedRuns& k = *plan.runs;
        // The source pointer stands at column k.x, not at the first visible column, and the
        // visible columns follow as a range counted from k.x. With k.x = 8, r.src_x = 10 and a
        // width of 5 the range is 2 up to but not including 7.
        const RunJob job{dst.row(first) + r.dst_x, dst.pitch, plan.src->row(src_y) + k.x, plan.src->pitch,
                         src_y - k.y, rows, r.src_x - k.x, r.src_x - k.x + r.width, plan.runs};
        ops.blit_runs(job);
        return;
    }
    }
}

// What a pixel of a fill or a copy costs beside one of a quad: these run at
// the speed of memory, which more threads share rather than multiply.
constexpr long long FILL_PIXELS_PER_UNIT = 32;
constexpr long long COPY_PIXELS_PER_UNIT = 24;

void BlitPlan::extent(const Surface&, Extent& out) const
{
    out.top = r.dst_y;
    out.bottom = r.dst_y + r.height;
    const long long pixels = static_cast<long long>(r.width) * r.height;
    // A 320 x 240 copy is 76800 pixels and weighs 3200, the same area filled 2400. The division
    // rounds down, so a copy of fewer than 24 pixels weighs 0.
    out.work = pixels / (way == Way::fill ? FILL_PIXELS_PER_UNIT : COPY_PIXELS_PER_UNIT);
}

// The target argument is not read: the plan writes to its own dst, and draw_command must be given
// that same surface.
void BlitPlan::rows(Surface&, int y0, int y1, ColumnTable&) const { run_blit_rows(*this, y0, y1); }

void blit(Surface& dst, const Surface& src, int x, int y, bool keyed)
{
    // Declared out here so that the snapshot lives as long as the reference to it; it stays empty
    // when the surfaces differ.
    Surface copy;
    // Drawing a surface onto itself: read from a snapshot so rows do not overlap.
    const Surface& from = &dst == &src ? (copy = src, copy) : src;
    BlitPlan plan;
    if (plan_blit(dst, from, x, y, keyed, plan))
        run_blit_rows(plan, plan.r.dst_y, plan.r.dst_y + plan.r.height);
}

void blit_silhouette(Surface& dst, const Surface& src, int x, int y, std::uint32_t value)
{
    BlitPlan plan;
    if (plan_silhouette(dst, src, x, y, value, plan))
        run_blit_rows(plan, plan.r.dst_y, plan.r.dst_y + plan.r.height);
}

void blit_runs(Surface& dst, const Surface& src, const KeyedRuns& runs, int x, int y)
{
    BlitPlan plan;
    if (plan_runs(dst, src, runs, x, y, plan))
        run_blit_rows(plan, plan.r.dst_y, plan.r.dst_y + plan.r.height);
}

void fill_rect(Surface& dst, int x, int y, int w, int h, std::uint32_t value)
{
    BlitPlan plan;
    if (plan_fill(dst, x, y, w, h, value, plan))
        run_blit_rows(plan, plan.r.dst_y, plan.r.dst_y + plan.r.height);
}

void fill_span(Surface& dst, int x1, int x2, int y, std::uint32_t value)
{
    if (y < 0 || y >= dst.height)
        return;
    // The ends are clamped but not swapped, so x1 > x2 draws nothing. A span from -5 to 3 becomes
    // 0 to 3, which is 4 pixels because both ends count.
    x1 = std::max(x1, 0);
    x2 = std::min(x2, dst.width - 1);
    if (x1 > x2)
        return;
    std::uint32_t* p = dst.row(y) + x1;
    const int n = x2 - x1 + 1;
    // A short span is written here, without the call through the loop table.
    if (n < 16) {
        for (int i = 0; i < n; ++i)
            p[i] = value;
        return;
    }
    pixel_loops().rows.fill(p, static_cast<std::size_t>(n), value);
}

} // namespace rt::display
