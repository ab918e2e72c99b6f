// Drawing one quad onto the screen: choose the loop once, then walk the pixel
// rows the quad covers. An unrotated, unscaled quad at whole pixels with an
// opaque blend is a blit.
#include "display/pixel_loops.h"
#include "display/pixels.h"
#include "display/quad_geometry.h"
#include "display/quad_unturned.h"
#include "display/quad_spans.h"
#include "display/quad_state.h"

#include <algorithm>
#include <cmath>

namespace rt::display {

namespace {

// The specialised loop that a pair of blend factors needs.
Blend classify_blend(int source_factor, int dest_factor, bool own_alpha, int opacity)
{
    if (source_factor == BLEND_ZERO && dest_factor == BLEND_ZERO)
        return Blend::shadow;
    if (source_factor == BLEND_ONE && dest_factor == BLEND_ZERO)
        return Blend::opaque;
    if (source_factor == BLEND_SRC_ALPHA && dest_factor == BLEND_INV_SRC_ALPHA)
        return !own_alpha && opacity == 255 ? Blend::opaque : Blend::alpha;
    return Blend::general;
}

// A quad that lands texel for texel on the screen is a sprite blit; false
// when the quad is not such a one.
bool try_row_copy(const Quad& q, const Surface& tex, Surface& screen, double x, double y, Blend kind)
{
    if (kind != Blend::opaque && kind != Blend::shadow)
        return false;
    if (q.free_corners || std::fmod(static_cast<double>(q.angle), 360.0) != 0.0)
        return false;
    if (q.width != static_cast<float>(tex.width) || q.height != static_cast<float>(tex.height))
        return false;
    if (std::floor(x) != x || std::floor(y) != y || std::fabs(x) > 1e9 || std::fabs(y) > 1e9)
        return false;
    const int left = static_cast<int>(x), top = static_cast<int>(y);
    if (kind == Blend::shadow && tex.keyed)
        blit_silhouette(screen, tex, left, top, 0u);
    else if (kind == Blend::shadow)
        fill_rect(screen, left, top, tex.width, tex.height, 0u);
    else
        blit(screen, tex, left, top, tex.keyed);
    return true;
}

template <class Coords, class MakeCoords>
void fill_rows(const EdgeTable& edges, Surface& screen, const SpanSource& src, SpanLoop<Coords> loop,
               MakeCoords make)
{
    int begin[MAX_ROW_SPANS], end[MAX_ROW_SPANS];
    for (int y = edges.first_row; y < edges.end_row; ++y) {
        const int spans = row_spans(edges, y, screen.width, begin, end);
        std::uint32_t* row = screen.row(y);
        for (int k = 0; k < spans; ++k)
            loop(src, row + begin[k], end[k] - begin[k], make(begin[k] + 0.5, y + 0.5));
    }
}

} // namespace

void draw_quad(const Quad& q, double x, double y, int opacity)
{
    State& d = state();
    Surface& screen = d.screen;
    if (!d.screen_open || screen.width <= 0 || screen.height <= 0 || screen.pixels.empty())
        return;
    const Surface* tex = d.sprites.get(q.sprite);
    if (!tex || tex->width <= 0 || tex->height <= 0 || tex->pixels.empty())
        return;
    const QuadLayer& layer = quad_layer();
    const QuadLoops& loops = pixel_loops().quads;
    opacity = std::clamp(opacity, 0, 255);

    Blend kind = classify_blend(layer.source_factor, layer.dest_factor, tex->own_alpha, opacity);
    if (layer.generic_loops_only)
        kind = Blend::general;
    const bool own_alpha = tex->own_alpha && (kind == Blend::alpha || kind == Blend::general);
    if (kind == Blend::alpha && !own_alpha && opacity == 0)
        return; // leaves every pixel as it is
    if (!layer.generic_loops_only && try_row_copy(q, *tex, screen, x, y, kind))
        return;

    Placement place;
    if (!place_quad(q, tex->width, tex->height, x, y, place))
        return;
    EdgeTable edges;
    build_edges(place, screen.height, edges);
    if (edges.first_row >= edges.end_row)
        return;

    SpanSource src;
    src.texels = tex->pixels.data();
    src.pitch = tex->pitch;
    src.width = tex->width;
    src.height = tex->height;
    src.key = tex->key & COLOUR_BITS;
    src.alpha = static_cast<std::uint32_t>(opacity);
    src.source_factor = layer.source_factor;
    src.dest_factor = layer.dest_factor;
    const bool bilinear = layer.filter != 0;
    const double* m = place.m;
    const double s_max = tex->width + 2.0, t_max = tex->height + 2.0;

    // Fixed-point steps stay exact enough while a pixel moves less than a texture's width.
    const bool fixed_steps = place.affine && std::fabs(m[0]) < 16384.0 && std::fabs(m[3]) < 16384.0;
    if (fixed_steps && m[1] == 0.0 && m[3] == 0.0 && !layer.generic_loops_only) {
        // Unturned: an upright rectangle whose rows all share one span.
        int begin[MAX_ROW_SPANS], end[MAX_ROW_SPANS];
        if (row_spans(edges, edges.first_row, screen.width, begin, end) != 1)
            return;
        ScaledQuad sq;
        sq.dst = screen.row(edges.first_row) + begin[0];
        sq.pitch = screen.pitch;
        sq.rows = edges.end_row - edges.first_row;
        sq.count = end[0] - begin[0];
        sq.first_y = edges.first_row + 0.5;
        sq.s0 = texel_fixed(m[0] * (begin[0] + 0.5) + m[2], s_max);
        sq.ds = round_to_int(m[0] * 65536.0);
        sq.t_scale = m[4];
        sq.t_offset = m[5];
        sq.t_max = t_max;
        loops.unturned(bilinear, tex->keyed, own_alpha, kind)(src, sq);
    } else if (fixed_steps) {
        const std::int32_t ds = round_to_int(m[0] * 65536.0);
        const std::int32_t dt = round_to_int(m[3] * 65536.0);
        fill_rows<AffineCoords>(edges, screen, src, loops.affine_span(bilinear, tex->keyed, own_alpha, kind),
                                [&](double px, double py) {
                                    return AffineCoords{texel_fixed(m[0] * px + m[1] * py + m[2], s_max),
                                                        texel_fixed(m[3] * px + m[4] * py + m[5], t_max), ds, dt};
                                });
    } else {
        fill_rows<PerspectiveCoords>(
            edges, screen, src, loops.perspective_span(bilinear, tex->keyed, own_alpha, kind),
            [&](double px, double py) {
                return PerspectiveCoords{m[0] * px + m[1] * py + m[2], m[3] * px + m[4] * py + m[5],
                                         m[6] * px + m[7] * py + m[8], m[0], m[3], m[6], s_max, t_max};
            });
    }
}

ColumnTable& column_table() { return quad_layer().columns; }

template <LoopForm Form>
constexpr QuadLoops QUAD_LOOPS = {&pick_span_loop<Form, AffineCoords>, &pick_span_loop<Form, PerspectiveCoords>,
                                  &pick_scaled_loop<Form>};

QuadLoops quad_loops(LoopForm form)
{
    switch (form) {
    case LoopForm::portable: break;
#if defined(ATELIER_SSE2_LOOPS)
    case LoopForm::sse2: return QUAD_LOOPS<LoopForm::sse2>;
#else
    case LoopForm::sse2: break;
#endif
#if defined(ATELIER_AVX2_LOOPS)
    case LoopForm::avx2: return QUAD_LOOPS<LoopForm::avx2>;
#else
    case LoopForm::avx2: break;
#endif
    }
    return QUAD_LOOPS<LoopForm::portable>;
}

} // namespace rt::display
