#include "pixels.h"

#include "display/keyed_runs.h"
#include "display/pixel_loops.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace rt::display {

bool clip_to(const Surface& target, int x, int y, int w, int h, ClipRect& out)
{
    // 64-bit sums: a position near the int limits must not wrap into view.
    const long long x1 = std::max<long long>(x, 0);
    const long long y1 = std::max<long long>(y, 0);
    const long long x2 = std::min<long long>(static_cast<long long>(x) + w, target.width);
    const long long y2 = std::min<long long>(static_cast<long long>(y) + h, target.height);
    if (x1 >= x2 || y1 >= y2)
        return false;
    out.dst_x = static_cast<int>(x1);
    out.dst_y = static_cast<int>(y1);
    out.src_x = static_cast<int>(x1 - x);
    out.src_y = static_cast<int>(y1 - y);
    out.width = static_cast<int>(x2 - x1);
    out.height = static_cast<int>(y2 - y1);
    return true;
}

void blit(Surface& dst, const Surface& src, int x, int y, bool keyed)
{
    ClipRect r;
    if (!clip_to(dst, x, y, src.width, src.height, r))
        return;
    const Surface* from = &src;
    Surface copy;
    if (&dst == &src) {
        // Drawing a surface onto itself: read from a snapshot so rows do not overlap.
        copy = src;
        from = &copy;
    }
    const RowLoops& ops = pixel_loops().rows;
    const std::size_t n = static_cast<std::size_t>(r.width);
    if (keyed) {
        const std::uint32_t key = src.key & COLOUR_BITS;
        for (int row = 0; row < r.height; ++row)
            ops.copy_keyed(dst.row(r.dst_y + row) + r.dst_x, from->row(r.src_y + row) + r.src_x, n, key);
    } else {
        for (int row = 0; row < r.height; ++row)
            ops.copy_opaque(dst.row(r.dst_y + row) + r.dst_x, from->row(r.src_y + row) + r.src_x, n);
    }
}

void blit_silhouette(Surface& dst, const Surface& src, int x, int y, std::uint32_t value)
{
    ClipRect r;
    if (!clip_to(dst, x, y, src.width, src.height, r))
        return;
    const RowLoops& ops = pixel_loops().rows;
    const std::uint32_t key = src.key & COLOUR_BITS;
    for (int row = 0; row < r.height; ++row)
        ops.fill_unkeyed(dst.row(r.dst_y + row) + r.dst_x, src.row(r.src_y + row) + r.src_x,
                         static_cast<std::size_t>(r.width), key, value);
}

void blit_runs(Surface& dst, const Surface& src, const KeyedRuns& runs, int x, int y)
{
    ClipRect r;
    if (!clip_to(dst, x, y, src.width, src.height, r))
        return;
    const RunJob job{dst.row(r.dst_y) + r.dst_x, dst.pitch, src.row(r.src_y), src.pitch,
                     r.src_y, r.height, r.src_x, r.src_x + r.width, &runs};
    pixel_loops().rows.blit_runs(job);
}

void fill_rect(Surface& dst, int x, int y, int w, int h, std::uint32_t value)
{
    if (w <= 0 || h <= 0)
        return;
    ClipRect r;
    if (!clip_to(dst, x, y, w, h, r))
        return;
    const RowLoops& ops = pixel_loops().rows;
    if (r.width == dst.pitch) {
        ops.fill(dst.row(r.dst_y), static_cast<std::size_t>(r.width) * static_cast<std::size_t>(r.height), value);
        return;
    }
    for (int row = 0; row < r.height; ++row)
        ops.fill(dst.row(r.dst_y + row) + r.dst_x, static_cast<std::size_t>(r.width), value);
}

void fill_span(Surface& dst, int x1, int x2, int y, std::uint32_t value)
{
    if (y < 0 || y >= dst.height)
        return;
    x1 = std::max(x1, 0);
    x2 = std::min(x2, dst.width - 1);
    if (x1 > x2)
        return;
    std::uint32_t* p = dst.row(y) + x1;
    const int n = x2 - x1 + 1;
    if (n < 16) {
        for (int i = 0; i < n; ++i)
            p[i] = value;
        return;
    }
    pixel_loops().rows.fill(p, static_cast<std::size_t>(n), value);
}

} // namespace rt::display
