// Drawing one quad onto the screen: choose the loop once, then walk the pixel
// rows the quad covers. An unrotated, unscaled quad at whole pixels with an
// opaque blend is a plain row copy.
#include "display/quad_geometry.h"
#include "display/quad_scaled.h"
#include "display/quad_spans.h"
#include "display/quad_state.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace rt::quad_detail {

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

void copy_row_opaque(std::uint32_t* dst, const std::uint32_t* src, int n)
{
    int i = 0;
#if defined(__SSE2__)
    const __m128i mask = _mm_set1_epi32(static_cast<int>(COLOUR_MASK));
    for (; i + 8 <= n; i += 8) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i + 4));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_and_si128(a, mask));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i + 4), _mm_and_si128(b, mask));
    }
#endif
    for (; i < n; ++i)
        dst[i] = src[i] & COLOUR_MASK;
}

// Copies the texels that are not key-coloured; with shadow set they come out black.
template <bool Shadow>
void copy_row_keyed(std::uint32_t* dst, const std::uint32_t* src, int n, std::uint32_t key)
{
    int i = 0;
#if defined(__SSE2__)
    const __m128i mask = _mm_set1_epi32(static_cast<int>(COLOUR_MASK));
    const __m128i keys = _mm_set1_epi32(static_cast<int>(key));
    for (; i + 4 <= n; i += 4) {
        const __m128i s = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i)), mask);
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        const __m128i keep = _mm_cmpeq_epi32(s, keys);
        const __m128i drawn = Shadow ? _mm_setzero_si128() : s;
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i),
                         _mm_or_si128(_mm_and_si128(keep, d), _mm_andnot_si128(keep, drawn)));
    }
#endif
    for (; i < n; ++i) {
        const std::uint32_t s = src[i] & COLOUR_MASK;
        if (s != key)
            dst[i] = Shadow ? 0u : s;
    }
}

// The row copy of a quad that lands texel for texel on the screen; false when
// the quad is not such a one.
bool try_row_copy(const Quad& q, const core::Surface& tex, core::Surface& screen, double x, double y, Blend kind)
{
    if (kind != Blend::opaque && kind != Blend::shadow)
        return false;
    if (q.free_corners || std::fmod(static_cast<double>(q.angle), 360.0) != 0.0)
        return false;
    if (q.width != static_cast<float>(tex.width) || q.height != static_cast<float>(tex.height))
        return false;
    if (std::floor(x) != x || std::floor(y) != y || std::fabs(x) > 1e9 || std::fabs(y) > 1e9)
        return false;
    const long long left = static_cast<long long>(x), top = static_cast<long long>(y);
    const long long x0 = std::max(0LL, left), x1 = std::min<long long>(screen.width, left + tex.width);
    const long long y0 = std::max(0LL, top), y1 = std::min<long long>(screen.height, top + tex.height);
    if (x0 >= x1 || y0 >= y1)
        return true;
    const int n = static_cast<int>(x1 - x0);
    for (long long row = y0; row < y1; ++row) {
        std::uint32_t* d = screen.row(static_cast<int>(row)) + x0;
        const std::uint32_t* s = tex.row(static_cast<int>(row - top)) + (x0 - left);
        if (kind == Blend::shadow) {
            if (tex.keyed)
                copy_row_keyed<true>(d, s, n, tex.key & COLOUR_MASK);
            else
                std::fill(d, d + n, 0u);
        } else if (tex.keyed) {
            copy_row_keyed<false>(d, s, n, tex.key & COLOUR_MASK);
        } else {
            copy_row_opaque(d, s, n);
        }
    }
    return true;
}

template <class Coords, class MakeCoords>
void fill_rows(const EdgeTable& edges, core::Surface& screen, const SpanSource& src, SpanLoop<Coords> loop,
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
    core::Display& display = core::display();
    core::Surface& screen = display.screen;
    if (!display.screen_open || screen.width <= 0 || screen.height <= 0 || screen.pixels.empty())
        return;
    const core::Surface* tex = display.sprites.get(q.sprite);
    if (!tex || tex->width <= 0 || tex->height <= 0 || tex->pixels.empty())
        return;
    const QuadLayer& layer = quad_layer();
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
    src.key = tex->key & COLOUR_MASK;
    src.alpha = static_cast<std::uint32_t>(opacity);
    src.source_factor = layer.source_factor;
    src.dest_factor = layer.dest_factor;
    src.avx2 = !layer.sse2_only && have_avx2();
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
        pick_scaled_loop(bilinear, tex->keyed, own_alpha, kind)(src, sq);
    } else if (fixed_steps) {
        const std::int32_t ds = round_to_int(m[0] * 65536.0);
        const std::int32_t dt = round_to_int(m[3] * 65536.0);
        fill_rows<AffineCoords>(edges, screen, src, pick_span_loop<AffineCoords>(bilinear, tex->keyed, own_alpha, kind),
                                [&](double px, double py) {
                                    return AffineCoords{texel_fixed(m[0] * px + m[1] * py + m[2], s_max),
                                                        texel_fixed(m[3] * px + m[4] * py + m[5], t_max), ds, dt};
                                });
    } else {
        fill_rows<PerspectiveCoords>(
            edges, screen, src, pick_span_loop<PerspectiveCoords>(bilinear, tex->keyed, own_alpha, kind),
            [&](double px, double py) {
                return PerspectiveCoords{m[0] * px + m[1] * py + m[2], m[3] * px + m[4] * py + m[5],
                                         m[6] * px + m[7] * py + m[8], m[0], m[3], m[6], s_max, t_max};
            });
    }
}

} // namespace rt::quad_detail
