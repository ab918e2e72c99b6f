// Blits and fills of 32-bit pixel surfaces, clipped: screen_clear, the sprite
// blits, draw_image and the quad row copy. Each runs the row loops of the
// process's form (pixel_loops.h) over the rows it covers.
#pragma once

#include "display/command.h"
#include "display/state.h"
#include "display/row_loops.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace rt::display {

struct KeyedRuns;

// The part of a w x h source placed with its top-left at (x, y) on a target
// that lies inside the target, as source and target positions and a size.
struct ClipRect {
    int src_x = 0, src_y = 0;
    int dst_x = 0, dst_y = 0;
    int width = 0, height = 0;
};
// False when nothing of the source lies on the target. Inline: every blit
// and quad row copy asks.
inline bool clip_to(const Surface& target, long long x, long long y, long long w, long long h, ClipRect& out)
{
    // 64-bit sums: a position near the int limits must not wrap into view.
    const long long x1 = std::max<long long>(x, 0);
    const long long y1 = std::max<long long>(y, 0);
    const long long x2 = std::min<long long>(x + w, target.width);
    const long long y2 = std::min<long long>(y + h, target.height);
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

// The rectangle of a source that a blit copies: columns [x, x + width) and
// rows [y, y + height), within the source.
struct SourceRect {
    int x = 0, y = 0, width = 0, height = 0;
};
inline SourceRect whole(const Surface& s) { return {0, 0, s.width, s.height}; }

// The part (x, y, width, height) of src clipped to src; false when nothing
// of it lies on src. (dx, dy) is where the clipped part's top-left lies from
// the part's own.
bool clip_part(const Surface& src, int x, int y, int width, int height, SourceRect& out, int& dx, int& dy);

// Copies src with its top-left at (x, y) onto dst, clipped; key-coloured
// pixels are skipped when keyed is set. dst and src may be the same surface.
void blit(Surface& dst, const Surface& src, int x, int y, bool keyed);

// Sets to value the pixels of dst under the non-key pixels of src placed with
// its top-left at (x, y), clipped: the keyed blit of a silhouette.
void blit_silhouette(Surface& dst, const Surface& src, int x, int y, std::uint32_t value);

// Copies a keyed sprite by its opaque runs (found for src), clipped.
void blit_runs(Surface& dst, const Surface& src, const KeyedRuns& runs, int x, int y);

// Fills the rectangle (x, y, w, h) of a surface, clipped.
void fill_rect(Surface& dst, int x, int y, int w, int h, std::uint32_t value);

// One blit or fill worked out and clipped, ready to be carried out over any
// band of the target's rows; the pixels do not depend on how rows are banded.
struct BlitPlan {
    enum class Way { fill, copy, copy_keyed, silhouette, runs } way = Way::fill;
    Surface* dst = nullptr;
    const Surface* src = nullptr;
    ClipRect r;
    std::uint32_t value = 0;          // fill value, or key of copy_keyed and silhouette
    std::uint32_t silhouette = 0;     // what a silhouette sets
    const KeyedRuns* runs = nullptr;

    // A drawing command (command.h) on its dst.
    static constexpr Weighing weighing = Weighing::always;
    static constexpr bool small_at_once = true;
    void extent(const Surface& target, Extent& out) const;
    void rows(Surface& target, int y0, int y1, ColumnTable& scratch) const;
};
// Each is false when nothing of it lies on the target; src must not be dst.
bool plan_fill(Surface& dst, int x, int y, int w, int h, std::uint32_t value, BlitPlan& out);
// The part forms copy the part of src with its top-left at (x, y).
bool plan_blit(Surface& dst, const Surface& src, const SourceRect& part, long long x, long long y, bool keyed,
               BlitPlan& out);
bool plan_silhouette(Surface& dst, const Surface& src, const SourceRect& part, long long x, long long y,
                     std::uint32_t value, BlitPlan& out);
bool plan_runs(Surface& dst, const Surface& src, const KeyedRuns& runs, const SourceRect& part, long long x,
               long long y, BlitPlan& out);
inline bool plan_blit(Surface& dst, const Surface& src, int x, int y, bool keyed, BlitPlan& out)
{
    return plan_blit(dst, src, whole(src), x, y, keyed, out);
}
inline bool plan_silhouette(Surface& dst, const Surface& src, int x, int y, std::uint32_t value, BlitPlan& out)
{
    return plan_silhouette(dst, src, whole(src), x, y, value, out);
}
inline bool plan_runs(Surface& dst, const Surface& src, const KeyedRuns& runs, int x, int y, BlitPlan& out)
{
    return plan_runs(dst, src, runs, whole(src), x, y, out);
}
// Carries out the plan's rows that lie in target rows [y0, y1).
void run_blit_rows(const BlitPlan& plan, int y0, int y1);

// Fills pixels x1..x2 (inclusive) of row y, clipped.
void fill_span(Surface& dst, int x1, int x2, int y, std::uint32_t value);

} // namespace rt::display
