// The inner loops of quad drawing: the spans of pixel rows, specialised at
// compile time for the form of the loops (loop_forms.h), the way texel
// coordinates advance (affine or perspective), the filter, the colour key, own
// alpha and the blend. The draw picks one of them once; nothing inside tests
// drawing state.
#pragma once

#include "display/quad_loops.h"
#include "display/quad_pixels.h"
#include "display/quad_rows_avx2.h"
#include "display/quad_span_rows.h"
#include "display/quad_types.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <type_traits>

namespace rt::display {

// Everything below has internal linkage: each form's file compiles its own
// copy with its own flags, so none can stand in for another's at link time.
namespace {

inline int clamp_index(std::int32_t i, int n) { return i < 0 ? 0 : (i >= n ? n - 1 : i); }

// The nearest texel; false where it is key-coloured. Without Clamp the
// coordinates must lie inside the texture.
template <bool Clamp, bool Keyed>
inline bool sample_nearest(const SpanSource& src, std::int32_t s, std::int32_t t, std::uint32_t& out)
{
    const int x = Clamp ? clamp_index(s >> 16, src.width) : (s >> 16);
    const int y = Clamp ? clamp_index(t >> 16, src.height) : (t >> 16);
    out = src.texels[static_cast<std::size_t>(y) * static_cast<std::size_t>(src.pitch) + static_cast<std::size_t>(x)];
    return !Keyed || (out & COLOUR_BITS) != src.key;
}

template <LoopForm Form, Blend Kind, bool OwnAlpha>
inline std::uint32_t blend_pixel(const SpanSource& src, std::uint32_t texel, std::uint32_t dst)
{
    if constexpr (Kind == Blend::opaque) {
        return texel & COLOUR_BITS;
    } else if constexpr (Kind == Blend::shadow) {
        return 0u;
    } else {
        const std::uint32_t a = OwnAlpha ? mul255(texel >> 24, src.alpha) : src.alpha;
        if constexpr (Kind == Blend::alpha)
            return blend_alpha<Form>(texel, dst, a);
        else
            return blend_general(texel, dst, a, src.source_factor, src.dest_factor);
    }
}

#if defined(ATELIER_SSE2_LOOPS)
// blend_pixel on a filtered texel still in 16-bit lanes.
template <LoopForm Form, Blend Kind, bool OwnAlpha>
inline std::uint32_t blend_lanes(const SpanSource& src, __m128i texel, std::uint32_t dst)
{
    if constexpr (Kind == Blend::alpha) {
        const __m128i a = OwnAlpha ? mul255_lanes(_mm_shufflelo_epi16(texel, 0xFF),
                                                  _mm_set1_epi16(static_cast<short>(src.alpha)))
                                   : _mm_set1_epi16(static_cast<short>(src.alpha));
        return blend_alpha_lanes(texel, dst, a);
    } else {
        return blend_pixel<Form, Kind, OwnAlpha>(src, lanes_to_pixel(texel), dst);
    }
}
#endif

// The two texture rows a bilinear pixel mixes, clamped to the edge.
struct BilinearRows {
    const std::uint32_t* top;
    const std::uint32_t* bottom;
    std::uint32_t fy;
#if defined(ATELIER_SSE2_LOOPS)
    __m128i top_weight, bottom_weight;
#endif
};

template <bool Clamp>
inline BilinearRows bilinear_rows(const SpanSource& src, std::int32_t t)
{
    t -= 32768;
    const std::int32_t iy = t >> 16;
    BilinearRows r;
    r.fy = (static_cast<std::uint32_t>(t) >> 9) & 127u;
    const std::size_t pitch = static_cast<std::size_t>(src.pitch);
    if constexpr (Clamp) {
        r.top = src.texels + static_cast<std::size_t>(clamp_index(iy, src.height)) * pitch;
        r.bottom = src.texels + static_cast<std::size_t>(clamp_index(iy + 1, src.height)) * pitch;
    } else {
        r.top = src.texels + static_cast<std::size_t>(iy) * pitch;
        r.bottom = r.top + pitch;
    }
#if defined(ATELIER_SSE2_LOOPS)
    r.top_weight = _mm_set1_epi16(static_cast<short>(128 - r.fy));
    r.bottom_weight = _mm_set1_epi16(static_cast<short>(r.fy));
#endif
    return r;
}

// One bilinear pixel across the two rows: the texels either side of s, clamped
// to the edge unless the caller knows they lie inside. A keyed texture draws the
// pixel only where the nearest texel (the one nearest sampling takes) is not
// key-coloured, and leaves key-coloured texels out of the mix.
template <LoopForm Form, bool Clamp, bool Keyed, bool OwnAlpha, Blend Kind>
inline void bilinear_across(const SpanSource& src, const BilinearRows& rows, std::int32_t s, std::uint32_t* d)
{
    s -= 32768;
    const std::int32_t ix = s >> 16;
    const std::uint32_t fx = (static_cast<std::uint32_t>(s) >> 9) & 127u;
    const std::uint32_t* r0 = rows.top;
    const std::uint32_t* r1 = rows.bottom;
    if constexpr (Keyed || Clamp) {
        const int x0 = Clamp ? clamp_index(ix, src.width) : ix;
        const int x1 = Clamp ? clamp_index(ix + 1, src.width) : ix + 1;
        const std::uint32_t c00 = r0[x0], c10 = r0[x1], c01 = r1[x0], c11 = r1[x1];
        if constexpr (Keyed) {
            const unsigned skip = ((c00 & COLOUR_BITS) == src.key ? 1u : 0u) |
                                  ((c10 & COLOUR_BITS) == src.key ? 2u : 0u) |
                                  ((c01 & COLOUR_BITS) == src.key ? 4u : 0u) |
                                  ((c11 & COLOUR_BITS) == src.key ? 8u : 0u);
            if (skip) {
                const unsigned nearest = (fx >= 64u ? 1u : 0u) | (rows.fy >= 64u ? 2u : 0u);
                if (!(skip & (1u << nearest)))
                    *d = blend_pixel<Form, Kind, OwnAlpha>(
                        src, bilinear_without_form<Form>(c00, c10, c01, c11, fx, rows.fy, skip), *d);
                return;
            }
        }
#if defined(ATELIER_SSE2_LOOPS)
        if constexpr (Form != LoopForm::portable) {
            *d = blend_lanes<Form, Kind, OwnAlpha>(src,
                                                   bilinear_lanes(texel_pair(c00, c10), texel_pair(c01, c11),
                                                                  rows.top_weight, rows.bottom_weight, fx),
                                                   *d);
            return;
        }
#endif
        *d = blend_pixel<Form, Kind, OwnAlpha>(src, bilinear_plain(c00, c10, c01, c11, fx, rows.fy), *d);
    } else {
#if defined(ATELIER_SSE2_LOOPS)
        if constexpr (Form != LoopForm::portable) {
            const __m128i top = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(r0 + ix));
            const __m128i bottom = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(r1 + ix));
            *d = blend_lanes<Form, Kind, OwnAlpha>(
                src, bilinear_lanes(top, bottom, rows.top_weight, rows.bottom_weight, fx), *d);
            return;
        }
#endif
        *d = blend_pixel<Form, Kind, OwnAlpha>(src, bilinear_plain(r0[ix], r0[ix + 1], r1[ix], r1[ix + 1], fx, rows.fy),
                                               *d);
    }
}

#if defined(ATELIER_SSE2_LOOPS)
// Two filtered texels (16-bit lanes) over the two destination pixels at dst:
// copied when opaque, else mixed by their alpha times the opacity lanes.
template <Blend Kind, bool OwnAlpha>
inline __m128i blend_two_filtered(__m128i texels, const std::uint32_t* dst, __m128i opacity)
{
    if constexpr (Kind == Blend::opaque) {
        return _mm_packus_epi16(texels, texels);
    } else {
        const __m128i zero = _mm_setzero_si128();
        const __m128i a =
            OwnAlpha ? mul255_lanes(_mm_shufflehi_epi16(_mm_shufflelo_epi16(texels, 0xFF), 0xFF), opacity) : opacity;
        const __m128i d = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(dst)), zero);
        __m128i t = _mm_add_epi16(_mm_mullo_epi16(texels, a), _mm_mullo_epi16(d, _mm_sub_epi16(_mm_set1_epi16(255), a)));
        t = _mm_mulhi_epu16(_mm_add_epi16(t, _mm_set1_epi16(128)), _mm_set1_epi16(257));
        return _mm_packus_epi16(t, t);
    }
}

// Two filtered texels in 16-bit lanes, the first pixel's low: top and bottom
// hold each pixel's texel pair (first pixel low), the weights are each pixel's
// vertical ones and fa, fb the horizontal fractions. The same formulas as
// bilinear_lanes.
inline __m128i bilinear_two(__m128i top, __m128i bottom, __m128i top_weight_a, __m128i bottom_weight_a,
                            __m128i top_weight_b, __m128i bottom_weight_b, std::uint32_t fa, std::uint32_t fb)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i half = _mm_set1_epi32(8192);
    const __m128i col_a = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(top, zero), top_weight_a),
                                        _mm_mullo_epi16(_mm_unpacklo_epi8(bottom, zero), bottom_weight_a));
    const __m128i col_b = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(top, zero), top_weight_b),
                                        _mm_mullo_epi16(_mm_unpackhi_epi8(bottom, zero), bottom_weight_b));
    const __m128i across_a = _mm_madd_epi16(_mm_unpacklo_epi16(col_a, _mm_srli_si128(col_a, 8)),
                                            _mm_set1_epi32(static_cast<int>((fa << 16) | (128u - fa))));
    const __m128i across_b = _mm_madd_epi16(_mm_unpacklo_epi16(col_b, _mm_srli_si128(col_b, 8)),
                                            _mm_set1_epi32(static_cast<int>((fb << 16) | (128u - fb))));
    return _mm_packs_epi32(_mm_srli_epi32(_mm_add_epi32(across_a, half), 14),
                           _mm_srli_epi32(_mm_add_epi32(across_b, half), 14));
}

inline __m128i load_two_pairs(const std::uint32_t* a, const std::uint32_t* b)
{
    return _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(a)),
                              _mm_loadl_epi64(reinterpret_cast<const __m128i*>(b)));
}

// True where some texel of the pairs has the key colour.
inline bool any_key(const SpanSource& src, __m128i top, __m128i bottom)
{
    const __m128i colour = _mm_set1_epi32(static_cast<int>(COLOUR_BITS));
    const __m128i key = _mm_set1_epi32(static_cast<int>(src.key));
    return _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi32(_mm_and_si128(top, colour), key),
                                          _mm_cmpeq_epi32(_mm_and_si128(bottom, colour), key))) != 0;
}

// Two neighbouring pixels of a span on one pair of texture rows, their texels
// known to lie inside: the same formulas as bilinear_across and blend_lanes,
// sharing the vertical weights, the packing and the blend.
template <LoopForm Form, bool Keyed, bool OwnAlpha, Blend Kind>
inline int bilinear_pairs_along_rows(const SpanSource& src, const BilinearRows& rows, std::uint32_t* dst, int from,
                                     int to, std::int32_t& s, std::int32_t ds)
{
    const __m128i colour = _mm_set1_epi32(static_cast<int>(COLOUR_BITS));
    const __m128i opacity = _mm_set1_epi16(static_cast<short>(src.alpha));
    int i = from;
    for (; i + 2 <= to; i += 2, s += 2 * ds) {
        const std::int32_t sa = s - 32768, sb = s + ds - 32768;
        const std::int32_t ia = sa >> 16, ib = sb >> 16;
        const std::uint32_t fa = (static_cast<std::uint32_t>(sa) >> 9) & 127u;
        const std::uint32_t fb = (static_cast<std::uint32_t>(sb) >> 9) & 127u;
        const __m128i top = load_two_pairs(rows.top + ia, rows.top + ib);
        const __m128i bottom = load_two_pairs(rows.bottom + ia, rows.bottom + ib);
        if constexpr (Keyed) {
            if (any_key(src, top, bottom)) {
                bilinear_across<Form, false, Keyed, OwnAlpha, Kind>(src, rows, s, dst + i);
                bilinear_across<Form, false, Keyed, OwnAlpha, Kind>(src, rows, s + ds, dst + i + 1);
                continue;
            }
        }
        const __m128i texels =
            bilinear_two(top, bottom, rows.top_weight, rows.bottom_weight, rows.top_weight, rows.bottom_weight, fa, fb);
        const __m128i out = blend_two_filtered<Kind, OwnAlpha>(texels, dst + i, opacity);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(dst + i), _mm_and_si128(out, colour));
    }
    return i;
}

// A texel coordinate whose filter pair lies inside a side of n texels.
inline bool pair_inside(std::int32_t v, int n)
{
    return v >= 32768 && static_cast<std::int64_t>(v) - 32768 <= std::int64_t{n - 1} * 65536 - 1;
}

// Two pixels at a time of a turned or perspective span, each on its own pair
// of texture rows, from the step c is at; returns the first pixel not drawn,
// with c advanced to it. Where Inside the texels are known to lie inside;
// otherwise a pair that reaches past an edge is drawn one clamped pixel at a
// time. The same formulas as bilinear_across and blend_lanes.
template <LoopForm Form, bool Inside, bool Keyed, bool OwnAlpha, Blend Kind, class Coords>
inline int bilinear_pairs_turned(const SpanSource& src, std::uint32_t* dst, int from, int to, Coords& coords)
{
    Coords c = coords; // kept in registers
    const __m128i colour = _mm_set1_epi32(static_cast<int>(COLOUR_BITS));
    const __m128i opacity = _mm_set1_epi16(static_cast<short>(src.alpha));
    int i = from;
    for (; i + 2 <= to; i += 2) {
        std::int32_t sa, ta, sb, tb;
        c.at(sa, ta);
        c.step();
        c.at(sb, tb);
        c.step();
        if constexpr (!Inside) {
            if (!pair_inside(sa, src.width) || !pair_inside(sb, src.width) || !pair_inside(ta, src.height) ||
                !pair_inside(tb, src.height)) {
                bilinear_across<Form, true, Keyed, OwnAlpha, Kind>(src, bilinear_rows<true>(src, ta), sa, dst + i);
                bilinear_across<Form, true, Keyed, OwnAlpha, Kind>(src, bilinear_rows<true>(src, tb), sb, dst + i + 1);
                continue;
            }
        }
        const BilinearRows ra = bilinear_rows<false>(src, ta), rb = bilinear_rows<false>(src, tb);
        const std::int32_t xa = sa - 32768, xb = sb - 32768;
        const __m128i top = load_two_pairs(ra.top + (xa >> 16), rb.top + (xb >> 16));
        const __m128i bottom = load_two_pairs(ra.bottom + (xa >> 16), rb.bottom + (xb >> 16));
        if constexpr (Keyed) {
            if (any_key(src, top, bottom)) {
                bilinear_across<Form, false, Keyed, OwnAlpha, Kind>(src, ra, sa, dst + i);
                bilinear_across<Form, false, Keyed, OwnAlpha, Kind>(src, rb, sb, dst + i + 1);
                continue;
            }
        }
        const __m128i texels = bilinear_two(top, bottom, ra.top_weight, ra.bottom_weight, rb.top_weight,
                                            rb.bottom_weight, (static_cast<std::uint32_t>(xa) >> 9) & 127u,
                                            (static_cast<std::uint32_t>(xb) >> 9) & 127u);
        const __m128i out = blend_two_filtered<Kind, OwnAlpha>(texels, dst + i, opacity);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(dst + i), _mm_and_si128(out, colour));
    }
    coords = c;
    return i;
}
#endif

#if defined(ATELIER_SSE2_LOOPS)
// Two filtered pixels over dst from their texel pairs (top and bottom rows,
// the first pixel's low), vertical fractions fy (every 16-bit lane of a
// 64-bit half) and horizontal weights (fx << 16 | 128 - fx, every 32-bit lane
// of a half). The formulas of bilinear_lanes and blend_lanes rearranged with
// a multiply fewer each, equal as integers within 16 bits:
// t * (128 - fy) + b * fy = t * 128 + (b - t) * fy and
// s * a + d * (255 - a) = d * 255 + (s - d) * a. Opaque where own alpha comes
// at full opacity, whose product with the alpha is the alpha itself.
template <Blend Kind, bool OwnAlpha, bool Opaque>
inline void filter_two(__m128i top, __m128i bottom, __m128i fy_0, __m128i fy_1, __m128i across_0, __m128i across_1,
                       std::uint32_t* dst, __m128i opacity)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i round = _mm_set1_epi16(128);
    const __m128i t_0 = _mm_unpacklo_epi8(top, zero), t_1 = _mm_unpackhi_epi8(top, zero);
    const __m128i col_0 =
        _mm_add_epi16(_mm_slli_epi16(t_0, 7), _mm_mullo_epi16(_mm_sub_epi16(_mm_unpacklo_epi8(bottom, zero), t_0), fy_0));
    const __m128i col_1 =
        _mm_add_epi16(_mm_slli_epi16(t_1, 7), _mm_mullo_epi16(_mm_sub_epi16(_mm_unpackhi_epi8(bottom, zero), t_1), fy_1));
    const __m128i half = _mm_set1_epi32(8192);
    const __m128i mixed_0 = _mm_madd_epi16(_mm_unpacklo_epi16(col_0, _mm_srli_si128(col_0, 8)), across_0);
    const __m128i mixed_1 = _mm_madd_epi16(_mm_unpacklo_epi16(col_1, _mm_srli_si128(col_1, 8)), across_1);
    const __m128i texels = _mm_packs_epi32(_mm_srli_epi32(_mm_add_epi32(mixed_0, half), 14),
                                           _mm_srli_epi32(_mm_add_epi32(mixed_1, half), 14));
    __m128i out16;
    if constexpr (Kind == Blend::opaque) {
        out16 = texels;
    } else {
        __m128i a = opacity;
        if constexpr (OwnAlpha) {
            a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(texels, 0xFF), 0xFF);
            if constexpr (!Opaque)
                a = mul255_lanes(a, opacity);
        }
        const __m128i d = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(dst)), zero);
        __m128i m = _mm_add_epi16(_mm_sub_epi16(_mm_slli_epi16(d, 8), d), _mm_mullo_epi16(_mm_sub_epi16(texels, d), a));
        out16 = _mm_mulhi_epu16(_mm_add_epi16(m, round), _mm_set1_epi16(257));
    }
    _mm_storel_epi64(reinterpret_cast<__m128i*>(dst),
                     _mm_and_si128(_mm_packus_epi16(out16, out16), _mm_set1_epi32(static_cast<int>(COLOUR_BITS))));
}

// Two pixels at a time of an affine turned span whose texels lie inside, each
// on its own pair of texture rows; returns the first pixel not drawn, with c
// advanced to it. A pair that reads a key texel is drawn one pixel at a time;
// one whose own-alpha texels are all at alpha 0 only has its alpha bytes
// cleared, which is what the blend comes to there.
template <LoopForm Form, bool Keyed, bool OwnAlpha, Blend Kind, bool Opaque>
inline int bilinear_pairs_affine(const SpanSource& src, std::uint32_t* dst, int from, int to, AffineCoords& c)
{
    const __m128i colour = _mm_set1_epi32(static_cast<int>(COLOUR_BITS));
    const __m128i alpha_bytes = _mm_set1_epi32(static_cast<int>(~COLOUR_BITS));
    const __m128i opacity = _mm_set1_epi16(static_cast<short>(src.alpha));
    const __m128i half_texel = _mm_set1_epi32(32768), fraction = _mm_set1_epi32(127), whole = _mm_set1_epi32(128);
    // iy * pitch + ix in one multiply-add: both and the pitch fit 16 bits.
    const __m128i row_and_one =
        _mm_set1_epi32(static_cast<int>((1u << 16) | static_cast<std::uint32_t>(src.pitch)));
    const std::size_t pitch = static_cast<std::size_t>(src.pitch);
    // Wrapping 32-bit sums, as stepping one pixel at a time makes them.
    auto wrap = [](std::uint32_t v) { return static_cast<std::int32_t>(v); };
    const std::uint32_t ds = static_cast<std::uint32_t>(c.ds), dt = static_cast<std::uint32_t>(c.dt);
    // Lanes: s of both pixels, then t of both.
    __m128i st = _mm_add_epi32(_mm_setr_epi32(c.s, c.s, c.t, c.t), _mm_setr_epi32(0, c.ds, 0, c.dt));
    const __m128i step_two = _mm_setr_epi32(wrap(2u * ds), wrap(2u * ds), wrap(2u * dt), wrap(2u * dt));
    int i = from;
    for (; i + 2 <= to; i += 2, st = _mm_add_epi32(st, step_two)) {
        const __m128i v = _mm_sub_epi32(st, half_texel);
        const __m128i whole_part = _mm_srai_epi32(v, 16);                      // ix0 ix1 iy0 iy1
        const __m128i f = _mm_and_si128(_mm_srli_epi32(v, 9), fraction);     // fx0 fx1 fy0 fy1
        const __m128i at = _mm_madd_epi16(_mm_or_si128(_mm_shuffle_epi32(whole_part, 0xEE),
                                                       _mm_slli_epi32(whole_part, 16)),
                                          row_and_one);
        const std::uint32_t* p0 = src.texels + _mm_cvtsi128_si32(at);
        const std::uint32_t* p1 = src.texels + _mm_cvtsi128_si32(_mm_shuffle_epi32(at, 0x55));
        const __m128i top = load_two_pairs(p0, p1);
        const __m128i bottom = load_two_pairs(p0 + pitch, p1 + pitch);
        if constexpr (Keyed) {
            if (any_key(src, top, bottom)) {
                for (int k = 0; k < 2; ++k, c.step()) {
                    std::int32_t s, t;
                    c.at(s, t);
                    bilinear_across<Form, false, Keyed, OwnAlpha, Kind>(src, bilinear_rows<false>(src, t), s,
                                                                        dst + i + k);
                }
                continue;
            }
        }
        if constexpr (OwnAlpha && Kind == Blend::alpha) {
            if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(_mm_or_si128(top, bottom), alpha_bytes),
                                                  _mm_setzero_si128())) == 0xFFFF) {
                const __m128i d = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(dst + i));
                _mm_storel_epi64(reinterpret_cast<__m128i*>(dst + i), _mm_and_si128(d, colour));
                if constexpr (Keyed)
                    c.step(), c.step();
                continue;
            }
        }
        if constexpr (Keyed)
            c.step(), c.step();
        // fy in both 16-bit halves, then spread: pixel 0's lanes low, pixel 1's high.
        const __m128i fy = _mm_shuffle_epi32(_mm_or_si128(f, _mm_slli_epi32(f, 16)), 0xFA); // fy0 fy0 fy1 fy1
        const __m128i fx = _mm_or_si128(_mm_slli_epi32(f, 16), _mm_sub_epi32(whole, f));
        const __m128i fx_0 = _mm_shuffle_epi32(fx, 0x00), fx_1 = _mm_shuffle_epi32(fx, 0x55);
        const __m128i fy_0 = _mm_shuffle_epi32(fy, 0x00), fy_1 = _mm_shuffle_epi32(fy, 0xFF);
        filter_two<Kind, OwnAlpha, Opaque>(top, bottom, fy_0, fy_1, fx_0, fx_1, dst + i, opacity);
    }
    if constexpr (!Keyed) {
        const std::uint32_t n = static_cast<std::uint32_t>(i - from);
        c.s = wrap(static_cast<std::uint32_t>(c.s) + n * ds);
        c.t = wrap(static_cast<std::uint32_t>(c.t) + n * dt);
    }
    return i;
}
#endif

#if defined(ATELIER_SSE2_LOOPS)
// Two pixels at a time of an affine turned span sampled at the nearest
// texel, every one inside; returns the first pixel not drawn, with c advanced
// to it. The formulas of blend_pixel, a key texel leaving its pixel as it is.
template <bool Keyed, bool OwnAlpha, Blend Kind>
inline int nearest_pairs_affine(const SpanSource& src, std::uint32_t* dst, int from, int to, AffineCoords& c)
{
    const __m128i colour = _mm_set1_epi32(static_cast<int>(COLOUR_BITS));
    const __m128i key = _mm_set1_epi32(static_cast<int>(src.key));
    const __m128i opacity = _mm_set1_epi16(static_cast<short>(src.alpha));
    const __m128i zero = _mm_setzero_si128(), round = _mm_set1_epi16(128);
    // y * pitch + x in one multiply-add: both and the pitch fit 16 bits.
    const __m128i row_and_one =
        _mm_set1_epi32(static_cast<int>((1u << 16) | static_cast<std::uint32_t>(src.pitch)));
    // Wrapping 32-bit sums, as stepping one pixel at a time makes them.
    const std::uint32_t ds = static_cast<std::uint32_t>(c.ds), dt = static_cast<std::uint32_t>(c.dt);
    auto wrap = [](std::uint32_t v) { return static_cast<std::int32_t>(v); };
    // Lanes: t of both pixels, then s of both.
    __m128i ts = _mm_add_epi32(_mm_setr_epi32(c.t, c.t, c.s, c.s), _mm_setr_epi32(0, wrap(dt), 0, wrap(ds)));
    const __m128i step_two = _mm_setr_epi32(wrap(2u * dt), wrap(2u * dt), wrap(2u * ds), wrap(2u * ds));
    int i = from;
    for (; i + 2 <= to; i += 2, ts = _mm_add_epi32(ts, step_two)) {
        const __m128i whole_part = _mm_srai_epi32(ts, 16); // y0 y1 x0 x1
        const __m128i at = _mm_madd_epi16(
            _mm_or_si128(whole_part, _mm_slli_epi32(_mm_shuffle_epi32(whole_part, 0xEE), 16)), row_and_one);
        const __m128i texels =
            _mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(src.texels[_mm_cvtsi128_si32(at)])),
                               _mm_cvtsi32_si128(static_cast<int>(
                                   src.texels[_mm_cvtsi128_si32(_mm_shuffle_epi32(at, 0x55))])));
        const __m128i d = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(dst + i));
        __m128i out;
        if constexpr (Kind == Blend::shadow) {
            out = zero;
        } else if constexpr (Kind == Blend::opaque) {
            out = _mm_and_si128(texels, colour);
        } else {
            const __m128i s16 = _mm_unpacklo_epi8(texels, zero), d16 = _mm_unpacklo_epi8(d, zero);
            __m128i a = opacity;
            if constexpr (OwnAlpha)
                a = mul255_lanes(_mm_shufflehi_epi16(_mm_shufflelo_epi16(s16, 0xFF), 0xFF), opacity);
            // s * a + d * (255 - a) as d * 255 + (s - d) * a, equal modulo 2^16.
            const __m128i m = _mm_add_epi16(_mm_sub_epi16(_mm_slli_epi16(d16, 8), d16),
                                            _mm_mullo_epi16(_mm_sub_epi16(s16, d16), a));
            const __m128i t = _mm_mulhi_epu16(_mm_add_epi16(m, round), _mm_set1_epi16(257));
            out = _mm_and_si128(_mm_packus_epi16(t, t), colour);
        }
        if constexpr (Keyed) {
            const __m128i is_key = _mm_cmpeq_epi32(_mm_and_si128(texels, colour), key);
            out = _mm_or_si128(_mm_andnot_si128(is_key, out), _mm_and_si128(is_key, d));
        }
        _mm_storel_epi64(reinterpret_cast<__m128i*>(dst + i), out);
    }
    const std::uint32_t n = static_cast<std::uint32_t>(i - from);
    c.s = wrap(static_cast<std::uint32_t>(c.s) + n * ds);
    c.t = wrap(static_cast<std::uint32_t>(c.t) + n * dt);
    return i;
}
#endif

// The pixels of a span that stays on one pair of texture rows: four at a time
// in the AVX2 form, two at a time in the SSE2 one where the texels lie
// inside, then one at a time.
template <LoopForm Form, bool Clamp, bool Keyed, bool OwnAlpha, Blend Kind>
inline void bilinear_along_rows(const SpanSource& src, const BilinearRows& rows, std::uint32_t* dst, int from, int to,
                                std::int32_t s, std::int32_t ds)
{
    int i = from;
#if defined(ATELIER_AVX2_LOOPS)
    if constexpr (Form == LoopForm::avx2 && !Clamp && !Keyed && (Kind == Blend::opaque || Kind == Blend::alpha)) {
        const RowBlend blend =
            Kind == Blend::opaque ? RowBlend::opaque : (OwnAlpha ? RowBlend::own_alpha : RowBlend::constant_alpha);
        i = bilinear_along_rows_avx2(rows.top, rows.bottom, rows.fy, dst, i, to, s, ds, blend, src.alpha);
    }
#endif
#if defined(ATELIER_SSE2_LOOPS)
    if constexpr (Form != LoopForm::portable && !Clamp && (Kind == Blend::opaque || Kind == Blend::alpha))
        i = bilinear_pairs_along_rows<Form, Keyed, OwnAlpha, Kind>(src, rows, dst, i, to, s, ds);
#endif
    for (; i < to; ++i, s += ds)
        bilinear_across<Form, Clamp, Keyed, OwnAlpha, Kind>(src, rows, s, dst + i);
}

#if defined(ATELIER_AVX2_LOOPS)
// The AVX2 form's filtered turned and perspective spans, four pixels at a
// time. Returns the first pixel not drawn, with c advanced to it.
template <class Coords, bool Keyed, bool OwnAlpha, Blend Kind>
inline int bilinear_turned_fours(const SpanSource& src, std::uint32_t* dst, int from, int to, Coords& c)
{
    const TurnedSource turned{src.texels, src.pitch, src.width, src.height, Keyed, src.key,
                              Kind == Blend::opaque ? RowBlend::opaque
                                                    : (OwnAlpha ? RowBlend::own_alpha : RowBlend::constant_alpha),
                              src.alpha};
    if constexpr (std::is_same_v<Coords, AffineCoords>)
        return bilinear_turned_avx2(turned, dst, from, to, c.s, c.t, c.ds, c.dt);
    else
        return bilinear_perspective_avx2(turned, dst, from, to, c);
}
#endif

template <LoopForm Form, bool Clamp, class Coords, bool Bilinear, bool Keyed, bool OwnAlpha, Blend Kind>
inline void span_pixels(const SpanSource& src, std::uint32_t* dst, int from, int to, Coords c)
{
#if defined(ATELIER_AVX2_LOOPS)
    // Affine spans only where their texels are known to lie inside; the
    // perspective loop clamps what reaches past an edge.
    if constexpr (Form == LoopForm::avx2 && Bilinear && (Kind == Blend::opaque || Kind == Blend::alpha) &&
                  (!Clamp || std::is_same_v<Coords, PerspectiveCoords>))
        from = bilinear_turned_fours<Coords, Keyed, OwnAlpha, Kind>(src, dst, from, to, c);
    if constexpr (Form == LoopForm::avx2 && (!Bilinear || Kind == Blend::shadow) && Kind != Blend::general &&
                  !Clamp && std::is_same_v<Coords, AffineCoords>) {
        const TurnedSource turned{src.texels, src.pitch, src.width, src.height, Keyed, src.key,
                                  Kind == Blend::alpha ? (OwnAlpha ? RowBlend::own_alpha : RowBlend::constant_alpha)
                                                       : RowBlend::opaque,
                                  src.alpha};
        from = nearest_turned_avx2(turned, Kind == Blend::shadow, dst, from, to, c.s, c.t, c.ds, c.dt);
    }
#endif
#if defined(ATELIER_SSE2_LOOPS)
    // Perspective spans, whose texels are not known to lie inside, check each
    // pair; affine ones only where they are known to.
    if constexpr (Form != LoopForm::portable && Bilinear && (Kind == Blend::opaque || Kind == Blend::alpha)) {
        if constexpr (std::is_same_v<Coords, PerspectiveCoords>) {
            from = bilinear_pairs_turned<Form, !Clamp, Keyed, OwnAlpha, Kind>(src, dst, from, to, c);
        } else if constexpr (!Clamp) {
            from = OwnAlpha && src.alpha == 255
                       ? bilinear_pairs_affine<Form, Keyed, OwnAlpha, Kind, true>(src, dst, from, to, c)
                       : bilinear_pairs_affine<Form, Keyed, OwnAlpha, Kind, false>(src, dst, from, to, c);
        }
    }
    if constexpr (Form != LoopForm::portable && (!Bilinear || Kind == Blend::shadow) && Kind != Blend::general &&
                  !Clamp && std::is_same_v<Coords, AffineCoords>)
        from = nearest_pairs_affine<Keyed, OwnAlpha, Kind>(src, dst, from, to, c);
#endif
    for (int i = from; i < to; ++i, c.step()) {
        std::int32_t s, t;
        c.at(s, t);
        if constexpr (Bilinear && Kind != Blend::shadow) {
            bilinear_across<Form, Clamp, Keyed, OwnAlpha, Kind>(src, bilinear_rows<Clamp>(src, t), s, dst + i);
        } else {
            std::uint32_t texel;
            if (sample_nearest<Clamp, Keyed>(src, s, t, texel))
                dst[i] = blend_pixel<Form, Kind, OwnAlpha>(src, texel, dst[i]);
        }
    }
}

// Narrows [k0, k1) to the steps k at which lo <= v + k * dv <= hi, which
// run from the ceiling of the lower of (lo - v) / dv and (hi - v) / dv to the
// floor of the higher. Each quotient is divided in double precision, rounded
// once: with numerators under 2^53 in size (as coordinates are, by far) the
// rounding moves it less than 1 / |dv|, the least distance from a quotient
// that is no integer to an integer, and an integer quotient stays as it is,
// so its ceiling and floor are the exact ones.
inline void keep_within(std::int64_t v, std::int64_t dv, std::int64_t lo, std::int64_t hi, int& k0, int& k1)
{
    if (k0 >= k1)
        return;
    if (lo > hi) { // no coordinate lies in the range (a texture one texel wide, filtered)
        k1 = k0;
        return;
    }
    if (dv == 0) {
        if (v < lo || v > hi)
            k1 = k0;
        return;
    }
    const double step = static_cast<double>(dv);
    double a = static_cast<double>(lo - v) / step, b = static_cast<double>(hi - v) / step;
    if (a > b)
        std::swap(a, b);
    const double first = std::max(std::ceil(a), static_cast<double>(k0));
    const double last = std::min(std::floor(b), static_cast<double>(k1 - 1));
    if (first > last) {
        k1 = k0;
        return;
    }
    k0 = static_cast<int>(first);
    k1 = static_cast<int>(last) + 1;
}

// Keyed: narrows [k0, k1) to the steps whose nearest texel lies in the box
// of the non-key texels; the others show the key and draw nothing.
inline void keep_in_box(const SpanSource& src, const AffineCoords& c, int& k0, int& k1)
{
    keep_within(c.s, c.ds, src.box_s_low, src.box_s_high, k0, k1);
    keep_within(c.t, c.dt, src.box_t_low, src.box_t_high, k0, k1);
}

// One span of a turned quad.
template <LoopForm Form, bool Bilinear, bool Keyed, bool OwnAlpha, Blend Kind>
inline void draw_affine_span(const SpanSource& src, std::uint32_t* dst, int count, AffineCoords c)
{
    using Coords = AffineCoords;
    // The steps whose texels need no clamping run without it.
    constexpr bool filtered = Bilinear && Kind != Blend::shadow;
    int k0 = 0, k1 = count;
    int b0 = 0, b1 = count; // the steps that may draw
    if constexpr (Keyed) {
        keep_in_box(src, c, b0, b1);
        if (b0 >= b1)
            return;
    }
    const std::int64_t one = 65536;
    auto s_at = [&](int k) { return static_cast<std::int32_t>(c.s + static_cast<std::int64_t>(k) * c.ds); };
    // The coordinates (unclamped) whose texels need no clamping.
    const std::int64_t s_low = filtered ? 32768 : 0, t_low = s_low;
    const std::int64_t s_high = filtered ? (src.width - 1) * one + 32767 : src.width * one - 1;
    const std::int64_t t_high = filtered ? (src.height - 1) * one + 32767 : src.height * one - 1;
    // Keyed, where the box of the non-key texels lies that far inside along
    // s (or t), no step that may draw needs clamping along it.
    const bool box_inside_s = Keyed && src.box_s_low >= s_low && src.box_s_high <= s_high;
    if constexpr (filtered) {
        if (c.dt == 0) { // an unturned quad: one pair of texture rows for the whole span
            if (!box_inside_s)
                keep_within(c.s, c.ds, s_low, s_high, k0, k1);
            const BilinearRows texel_rows = bilinear_rows<true>(src, c.t);
            const int m0 = std::clamp(k0, b0, b1), m1 = std::clamp(k1, b0, b1);
            bilinear_along_rows<Form, true, Keyed, OwnAlpha, Kind>(src, texel_rows, dst, b0, m0, s_at(b0), c.ds);
            bilinear_along_rows<Form, false, Keyed, OwnAlpha, Kind>(src, texel_rows, dst, m0, m1, s_at(m0), c.ds);
            bilinear_along_rows<Form, true, Keyed, OwnAlpha, Kind>(src, texel_rows, dst, m1, b1, s_at(m1), c.ds);
            return;
        }
    }
    const bool box_inside_t = Keyed && src.box_t_low >= t_low && src.box_t_high <= t_high;
    if (!box_inside_s)
        keep_within(c.s, c.ds, s_low, s_high, k0, k1);
    if (!box_inside_t)
        keep_within(c.t, c.dt, t_low, t_high, k0, k1);
    auto at = [&](int k) {
        AffineCoords m = c;
        m.s = static_cast<std::int32_t>(c.s + static_cast<std::int64_t>(k) * c.ds);
        m.t = static_cast<std::int32_t>(c.t + static_cast<std::int64_t>(k) * c.dt);
        return m;
    };
    const int m0 = std::clamp(k0, b0, b1), m1 = std::clamp(k1, b0, b1);
    span_pixels<Form, true, Coords, Bilinear, Keyed, OwnAlpha, Kind>(src, dst, b0, m0, at(b0));
    span_pixels<Form, false, Coords, Bilinear, Keyed, OwnAlpha, Kind>(src, dst, m0, m1, at(m0));
    span_pixels<Form, true, Coords, Bilinear, Keyed, OwnAlpha, Kind>(src, dst, m1, b1, at(m1));
}

// The spans of a run of rows of a turned quad.
template <LoopForm Form, bool Bilinear, bool Keyed, bool OwnAlpha, Blend Kind>
void draw_affine_rows(const SpanSource& src, const AffineSpanRows& rows)
{
    for (int i = 0; i < rows.count; ++i) {
        if constexpr (Kind == Blend::shadow && !Keyed)
            std::fill(rows.dst[i], rows.dst[i] + rows.length[i], 0u);
        else
            draw_affine_span<Form, Bilinear, Keyed, OwnAlpha, Kind>(src, rows.dst[i], rows.length[i],
                                                                    AffineCoords{rows.s[i], rows.t[i], rows.ds, rows.dt});
    }
}

// One span of a quad seen in perspective.
template <LoopForm Form, bool Bilinear, bool Keyed, bool OwnAlpha, Blend Kind>
void draw_perspective_span(const SpanSource& src, std::uint32_t* dst, int count, PerspectiveCoords c)
{
    if constexpr (Kind == Blend::shadow && !Keyed)
        std::fill(dst, dst + count, 0u);
    else
        span_pixels<Form, true, PerspectiveCoords, Bilinear, Keyed, OwnAlpha, Kind>(src, dst, 0, count, c);
}

// The loop for one draw of each way: Pick<Bilinear, Keyed, OwnAlpha, Kind>::loop.
template <class Loop, template <bool, bool, bool, Blend> class Pick, bool Bilinear, bool Keyed, bool OwnAlpha>
Loop pick_blend(Blend kind)
{
    switch (kind) {
    case Blend::opaque: return Pick<Bilinear, Keyed, false, Blend::opaque>::loop;
    case Blend::shadow: return Pick<false, Keyed, false, Blend::shadow>::loop;
    case Blend::alpha: return Pick<Bilinear, Keyed, OwnAlpha, Blend::alpha>::loop;
    case Blend::general: break;
    }
    return Pick<Bilinear, Keyed, OwnAlpha, Blend::general>::loop;
}

template <class Loop, template <bool, bool, bool, Blend> class Pick>
Loop pick_loop(bool bilinear, bool keyed, bool own_alpha, Blend kind)
{
    if (bilinear) {
        if (keyed)
            return own_alpha ? pick_blend<Loop, Pick, true, true, true>(kind)
                             : pick_blend<Loop, Pick, true, true, false>(kind);
        return own_alpha ? pick_blend<Loop, Pick, true, false, true>(kind)
                         : pick_blend<Loop, Pick, true, false, false>(kind);
    }
    if (keyed)
        return own_alpha ? pick_blend<Loop, Pick, false, true, true>(kind)
                         : pick_blend<Loop, Pick, false, true, false>(kind);
    return own_alpha ? pick_blend<Loop, Pick, false, false, true>(kind)
                     : pick_blend<Loop, Pick, false, false, false>(kind);
}

template <LoopForm Form>
struct AffineRowsOf {
    template <bool Bilinear, bool Keyed, bool OwnAlpha, Blend Kind>
    struct Pick {
        static constexpr AffineRowsLoop loop = &draw_affine_rows<Form, Bilinear, Keyed, OwnAlpha, Kind>;
    };
};

template <LoopForm Form>
struct PerspectiveSpanOf {
    template <bool Bilinear, bool Keyed, bool OwnAlpha, Blend Kind>
    struct Pick {
        static constexpr SpanLoop<PerspectiveCoords> loop = &draw_perspective_span<Form, Bilinear, Keyed, OwnAlpha, Kind>;
    };
};

template <LoopForm Form>
AffineRowsLoop pick_affine_rows_loop(bool bilinear, bool keyed, bool own_alpha, Blend kind)
{
    return pick_loop<AffineRowsLoop, AffineRowsOf<Form>::template Pick>(bilinear, keyed, own_alpha, kind);
}

template <LoopForm Form>
SpanLoop<PerspectiveCoords> pick_perspective_span_loop(bool bilinear, bool keyed, bool own_alpha, Blend kind)
{
    return pick_loop<SpanLoop<PerspectiveCoords>, PerspectiveSpanOf<Form>::template Pick>(bilinear, keyed, own_alpha,
                                                                                          kind);
}

} // namespace

} // namespace rt::display
