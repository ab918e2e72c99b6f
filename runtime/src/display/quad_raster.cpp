// Drawing one quad onto the screen: choose the loop once, then walk the pixel
// rows the quad covers. An unrotated, unscaled quad at whole pixels with an
// opaque blend is a blit.
#include "display/pixel_loops.h"
#include "display/quad_plan.h"
#include "display/quad_row_walk.h"
#include "display/quad_span_rows.h"
#include "display/quad_state.h"
#include "display/texel_facts.h"

#include <algorithm>
#include <cmath>

namespace rt::display {

namespace {

// The specialised loop that a pair of blend factors needs.
Blend classify_blend(int source_factor, int dest_factor, bool own_alpha, int opacity)
{
    // With both factors zero each channel comes out as 0 whatever the texel holds, so the loop
    // needs no source colour, only the key test.
    if (source_factor == BLEND_ZERO && dest_factor == BLEND_ZERO)
        return Blend::shadow;
    // These factors never read alpha, so own alpha and opacity have no effect here.
    if (source_factor == BLEND_ONE && dest_factor == BLEND_ZERO)
        return Blend::opaque;
    // At alpha 255 the formula gives (s * 255 + d * 0) / 255 = s, so the destination need not be
    // read. One texel alpha below 255 or a lower opacity rules that out.
    if (source_factor == BLEND_SRC_ALPHA && dest_factor == BLEND_INV_SRC_ALPHA)
        return !own_alpha && opacity == 255 ? Blend::opaque : Blend::alpha;
    return Blend::general;
}

// A whole number of pixels within reach of int positions; no library call,
// since every quad drawn asks.
bool whole_pixels(double v) { return std::fabs(v) <= 1e9 && static_cast<double>(static_cast<long long>(v)) == v; }

// A quad that lands texel for texel on the screen is a sprite blit; false
// when the quad is not such a one.
bool is_row_copy(const Quad& q, const SourceRect& tex, double x, double y, Blend kind)
{
    if (kind != Blend::opaque && kind != Blend::shadow)
        return false;
    if (q.free_corners || (q.angle != 0.0f && std::fmod(static_cast<double>(q.angle), 360.0) != 0.0))
        return false;
    if (q.width != static_cast<float>(tex.width) || q.height != static_cast<float>(tex.height))
        return false;
    return whole_pixels(x) && whole_pixels(y);
}

bool plan_row_copy(const Surface& tex, const SourceRect& part, bool keyed, Surface& screen, int left, int top,
                   Blend kind, BlitPlan& out)
{
    if (kind == Blend::shadow && keyed)
        return plan_silhouette(screen, tex, part, left, top, 0u, out);
    if (kind == Blend::shadow)
        return plan_fill(screen, left, top, part.width, part.height, 0u, out);
    return plan_blit(screen, tex, part, left, top, keyed, out);
}

// The facts of the texture part, from those of its whole sprite: a part has
// a key texel or alpha below 255 only where its sprite has, and its non-key
// texels lie in the sprite's box.
TexelFacts facts_of_part(const TexelFacts& whole, const SourceRect& part)
{
    TexelFacts f = whole;
    f.left = std::clamp(whole.left - part.x, 0, part.width);
    f.right = std::clamp(whole.right - part.x, 0, part.width);
    f.top = std::clamp(whole.top - part.y, 0, part.height);
    f.bottom = std::clamp(whole.bottom - part.y, 0, part.height);
    if (f.left >= f.right || f.top >= f.bottom)
        f.left = f.right = f.top = f.bottom = 0;
    return f;
}

// The texel coordinates (16.16, before any clamping) whose nearest texel lies
// in [lo, hi) of a side of n texels: a coordinate beyond the texture's edge
// takes the edge texel.
void keep_box(int lo, int hi, int n, std::int64_t& low, std::int64_t& high)
{
    // 2^40 lies beyond any 32-bit 16.16 coordinate, so a bound of this size leaves that side open.
    // The bounds need 64 bits for this.
    constexpr std::int64_t FAR = std::int64_t{1} << 40;
    // Both bounds are inclusive. With lo = 3, hi = 10 and n = 16, low is 196608 and high is
    // 655359, the last coordinate that still shifts down to texel 9.
    low = lo == 0 ? -FAR : std::int64_t{lo} * 65536;
    high = hi == n ? FAR : std::int64_t{hi} * 65536 - 1;
}

// The spans of rows [y0, y1) of a quad seen in perspective, one at a time.
template <class MakeCoords>
void fill_perspective_rows(const EdgeTable& edges, int y0, int y1, Surface& screen, const SpanSource& src,
                           SpanLoop<PerspectiveCoords> loop, MakeCoords make)
{
    int begin[MAX_ROW_SPANS], end[MAX_ROW_SPANS];
    RowWalk walk;
    start_row_walk(edges, screen.width, walk);
    for (int y = y0; y < y1; ++y) {
        const int spans = walk_row(walk, y, begin, end);
        std::uint32_t* row = screen.row(y);
        for (int k = 0; k < spans; ++k)
            loop(src, row + begin[k], end[k] - begin[k], make(begin[k] + 0.5, y + 0.5));
    }
}

// The spans of rows [y0, y1) of a turned quad, handed to its loop a run of
// rows at a time.
void fill_affine_rows(const QuadPlan& plan, int y0, int y1)
{
    Surface& screen = *plan.screen;
    const double* m = plan.m;
    AffineSpanRows rows;
    rows.ds = plan.ds;
    rows.dt = plan.dt;
    int begin[MAX_ROW_SPANS], end[MAX_ROW_SPANS];
    RowWalk walk;
    start_row_walk(plan.edges, screen.width, walk);
    for (int y = y0; y < y1; ++y) {
        const int spans = walk_row(walk, y, begin, end);
        std::uint32_t* row = screen.row(y);
        const double py = y + 0.5;
        for (int k = 0; k < spans; ++k) {
            if (rows.count == SPAN_ROWS_SIZE) {
                plan.affine(plan.src, rows);
                rows.count = 0;
            }
            const double px = begin[k] + 0.5;
            const int i = rows.count++;
            rows.dst[i] = row + begin[k];
            rows.length[i] = end[k] - begin[k];
            rows.s[i] = texel_fixed(m[0] * px + m[1] * py + m[2], plan.s_max);
            rows.t[i] = texel_fixed(m[3] * px + m[4] * py + m[5], plan.t_max);
        }
    }
    if (rows.count > 0)
        plan.affine(plan.src, rows);
}

} // namespace

QuadWork plan_quad(const Quad& q, double x, double y, int opacity, BlitPlan& blit, QuadPlan& plan)
{
    State& display = state();
    Surface& screen = display.screen;
    if (!display.screen_open || screen.width <= 0 || screen.height <= 0 || screen.pixels.empty())
        return QuadWork::nothing;
    Surface* tex = display.sprites.get(q.sprite);
    if (!tex || tex->width <= 0 || tex->height <= 0 || tex->pixels.empty())
        return QuadWork::nothing;
    SourceRect part = whole(*tex);
    int part_dx = 0, part_dy = 0;
    if (q.part && !clip_part(*tex, q.part_x, q.part_y, q.part_width, q.part_height, part, part_dx, part_dy))
        return QuadWork::nothing;
    // A key that no texel has, or alpha that is 255 throughout, changes no pixel.
    const QuadLayer& layer = quad_layer();
    TexelFacts facts;
    // A texture with neither key nor own alpha has nothing its texels could spare.
    if (layer.ignore_texel_facts || (!tex->keyed && !tex->own_alpha))
        facts = TexelFacts{true, 0, true, false, 0, 0, part.width, part.height};
    else
        facts = facts_of_part(texel_facts(*tex), part);
    const bool keyed = tex->keyed && facts.any_key;
    const bool tex_alpha = tex->own_alpha && !facts.opaque;
    if (keyed && facts.left >= facts.right)
        return QuadWork::nothing; // every texel is see-through
    const QuadLoops& loops = pixel_loops().quads;
    opacity = std::clamp(opacity, 0, 255);

    Blend kind = classify_blend(layer.source_factor, layer.dest_factor, tex_alpha, opacity);
    if (layer.generic_loops_only)
        kind = Blend::general;
    const bool own_alpha = tex_alpha && (kind == Blend::alpha || kind == Blend::general);
    if (kind == Blend::alpha && !own_alpha && opacity == 0)
        return QuadWork::nothing; // leaves every pixel as it is
    if (!layer.generic_loops_only && is_row_copy(q, part, x, y, kind))
        return plan_row_copy(*tex, part, keyed, screen, static_cast<int>(x), static_cast<int>(y), kind, blit) ? QuadWork::blit
                                                                                                  : QuadWork::nothing;

    Placement place;
    if (!place_quad(q, part.width, part.height, x, y, place))
        return QuadWork::nothing;
    // A quad lies within its corners' bounds: wholly left of the first pixel
    // centre (0.5) or right of the last, its every row is empty.
    const auto [left, right] = std::minmax({place.x[0], place.x[1], place.x[2], place.x[3]});
    if (right < 0.5 || left > screen.width - 0.5)
        return QuadWork::nothing;
    EdgeTable& edges = plan.edges;
    build_edges(place, screen.height, edges);
    if (edges.first_row >= edges.end_row)
        return QuadWork::nothing;

    plan.screen = &screen;
    SpanSource& src = plan.src;
    src.texels = tex->row(part.y) + part.x;
    src.pitch = tex->pitch;
    src.width = part.width;
    src.height = part.height;
    src.key = tex->key & COLOUR_BITS;
    src.alpha = static_cast<std::uint32_t>(opacity);
    src.source_factor = layer.source_factor;
    src.dest_factor = layer.dest_factor;
    if (keyed) {
        keep_box(facts.left, facts.right, part.width, src.box_s_low, src.box_s_high);
        keep_box(facts.top, facts.bottom, part.height, src.box_t_low, src.box_t_high);
    }
    const bool bilinear = layer.filter != 0;
    std::copy(place.m, place.m + 9, plan.m);
    const double* m = plan.m;
    plan.s_max = part.width + 2.0;
    plan.t_max = part.height + 2.0;

    // Fixed-point steps stay exact enough while a pixel moves less than a texture's width.
    const bool fixed_steps = place.affine && std::fabs(m[0]) < 16384.0 && std::fabs(m[3]) < 16384.0;
    if (fixed_steps && m[1] == 0.0 && m[3] == 0.0 && !layer.generic_loops_only) {
        // Unturned: an upright rectangle whose rows all share one span.
        int begin[MAX_ROW_SPANS], end[MAX_ROW_SPANS];
        if (row_spans(edges, edges.first_row, screen.width, begin, end) != 1)
            return QuadWork::nothing;
        plan.way = QuadPlan::Way::unturned;
        plan.span_begin = begin[0];
        plan.span_end = end[0];
        plan.ds = round_to_int(m[0] * 65536.0);
        plan.unturned = loops.unturned(bilinear, keyed, own_alpha, kind);
    } else if (fixed_steps) {
        plan.way = QuadPlan::Way::affine;
        plan.ds = round_to_int(m[0] * 65536.0);
        plan.dt = round_to_int(m[3] * 65536.0);
        plan.affine = loops.affine_rows(bilinear, keyed, own_alpha, kind);
    } else {
        plan.way = QuadPlan::Way::perspective;
        plan.perspective = loops.perspective_span(bilinear, keyed, own_alpha, kind);
    }
    return QuadWork::rows;
}

void draw_quad_rows(const QuadPlan& plan, int y0, int y1, ColumnTable& columns)
{
    y0 = std::max(y0, plan.edges.first_row);
    y1 = std::min(y1, plan.edges.end_row);
    if (y0 >= y1)
        return;
    Surface& screen = *plan.screen;
    const double* m = plan.m;
    switch (plan.way) {
    case QuadPlan::Way::unturned: {
        ScaledQuad sq;
        sq.dst = screen.row(y0) + plan.span_begin;
        sq.pitch = screen.pitch;
        sq.rows = y1 - y0;
        sq.count = plan.span_end - plan.span_begin;
        sq.first_y = y0 + 0.5;
        sq.s0 = texel_fixed(m[0] * (plan.span_begin + 0.5) + m[2], plan.s_max);
        sq.ds = plan.ds;
        sq.t_scale = m[4];
        sq.t_offset = m[5];
        sq.t_max = plan.t_max;
        sq.columns = &columns;
        plan.unturned(plan.src, sq);
        return;
    }
    case QuadPlan::Way::affine:
        fill_affine_rows(plan, y0, y1);
        return;
    case QuadPlan::Way::perspective:
        fill_perspective_rows(plan.edges, y0, y1, screen, plan.src, plan.perspective, [&](double px, double py) {
            return PerspectiveCoords{m[0] * px + m[1] * py + m[2],
                                     m[3] * px + m[4] * py + m[5],
                                     m[6] * px + m[7] * py + m[8],
                                     m[0],
                                     m[3],
                                     m[6],
                                     plan.s_max,
                                     plan.t_max};
        });
        return;
    }
}

void QuadPlan::extent(const Surface&, Extent& out) const
{
    const EdgeTable& e = edges;
    out.top = e.first_row;
    out.bottom = e.end_row;
    double left = screen->width, right = 0.0;
    for (int i = 0; i < e.count; ++i) {
        const auto& edge = e.edges[i];
        const double end_x = edge.top_x + edge.slope * (edge.bottom_y - edge.top_y);
        left = std::min({left, edge.top_x, end_x});
        right = std::max({right, edge.top_x, end_x});
    }
    const double width = std::clamp(right, 0.0, static_cast<double>(screen->width)) - std::max(left, 0.0);
    out.work = static_cast<long long>(std::max(width, 1.0)) * (out.bottom - out.top);
    // A perspective pixel divides for its texel: it costs about 5/3 of an
    // affine one (benchmarks/bumpcube.cpp, BM_PerspectiveFace / BM_AffineFace).
    if (way == Way::perspective)
        out.work = out.work * 5 / 3;
}

void QuadPlan::rows(Surface&, int y0, int y1, ColumnTable& scratch) const { draw_quad_rows(*this, y0, y1, scratch); }

} // namespace rt::display
