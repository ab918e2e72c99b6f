// Per-pixel arithmetic of the quad loops: bilinear filtering with 7-bit
// weights, colour-key-aware filtering, and blending. Every result is an exact
// integer formula, so the SSE2 forms and the plain ones give the same pixels.
#pragma once

#include "display/loop_forms.h"
#include "display/surface.h"

#include <cstdint>

namespace rt::display {

// Everything below has internal linkage: each form's file compiles its own
// copy with its own flags, so none can stand in for another's at link time.
namespace {

// round(a * b / 255) for a, b in 0..255 (never a tie, 255 being odd).
inline std::uint32_t mul255(std::uint32_t a, std::uint32_t b)
{
    const std::uint32_t t = a * b + 128u;
    return (t + (t >> 8)) >> 8;
}

// round(t / 255) for t in 0..65025.
inline std::uint32_t div255(std::uint32_t t)
{
    t += 128u;
    return (t + (t >> 8)) >> 8;
}

// Bilinear mix of four texels (each byte a channel) at fractions fx, fy in
// 0..127 (of 128): every channel is (sum of c * wx * wy + 8192) >> 14.
inline std::uint32_t bilinear_plain(std::uint32_t c00, std::uint32_t c10, std::uint32_t c01, std::uint32_t c11,
                                    std::uint32_t fx, std::uint32_t fy)
{
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const std::uint32_t a = (c00 >> shift) & 255u, b = (c10 >> shift) & 255u;
        const std::uint32_t c = (c01 >> shift) & 255u, d = (c11 >> shift) & 255u;
        const std::uint32_t left = a * (128u - fy) + c * fy;
        const std::uint32_t right = b * (128u - fy) + d * fy;
        out |= ((left * (128u - fx) + right * fx + 8192u) >> 14) << shift;
    }
    return out;
}

#if defined(ATELIER_SSE2_LOOPS)
// The bilinear mix in 16-bit lanes b, g, r, a (the low four of eight) from the
// texel pairs c00, c10 (top) and c01, c11 (bottom) in the low 64 bits.
// across holds the horizontal weights (fx << 16) | (128 - fx) in every 32-bit lane.
inline __m128i bilinear_lanes_across(__m128i top, __m128i bottom, __m128i top_weight, __m128i bottom_weight,
                                     __m128i across_weight)
{
    const __m128i zero = _mm_setzero_si128();
    top = _mm_unpacklo_epi8(top, zero);
    bottom = _mm_unpacklo_epi8(bottom, zero);
    // Columns first: each of the 8 lanes holds at most 255 * 128.
    const __m128i column = _mm_add_epi16(_mm_mullo_epi16(top, top_weight), _mm_mullo_epi16(bottom, bottom_weight));
    // Pair the left and right column of each channel, then weigh them across.
    const __m128i pairs = _mm_unpacklo_epi16(column, _mm_srli_si128(column, 8));
    const __m128i across = _mm_madd_epi16(pairs, across_weight);
    const __m128i rounded = _mm_srli_epi32(_mm_add_epi32(across, _mm_set1_epi32(8192)), 14);
    return _mm_packs_epi32(rounded, rounded);
}

inline __m128i bilinear_lanes(__m128i top, __m128i bottom, __m128i top_weight, __m128i bottom_weight,
                              std::uint32_t fx)
{
    return bilinear_lanes_across(top, bottom, top_weight, bottom_weight,
                                 _mm_set1_epi32(static_cast<int>((fx << 16) | (128u - fx))));
}

inline __m128i bilinear_lanes(__m128i top, __m128i bottom, std::uint32_t fx, std::uint32_t fy)
{
    return bilinear_lanes(top, bottom, _mm_set1_epi16(static_cast<short>(128 - fy)),
                          _mm_set1_epi16(static_cast<short>(fy)), fx);
}

inline __m128i texel_pair(std::uint32_t a, std::uint32_t b)
{
    return _mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(a)), _mm_cvtsi32_si128(static_cast<int>(b)));
}

inline std::uint32_t lanes_to_pixel(__m128i lanes)
{
    return static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(lanes, lanes)));
}

inline std::uint32_t bilinear_sse2(std::uint32_t c00, std::uint32_t c10, std::uint32_t c01, std::uint32_t c11,
                                   std::uint32_t fx, std::uint32_t fy)
{
    return lanes_to_pixel(bilinear_lanes(texel_pair(c00, c10), texel_pair(c01, c11), fx, fy));
}

// round(x * y / 255) in every 16-bit lane, x and y in 0..255. Here and in the
// blends below, ((t + 128) * 257) >> 16 is round(t / 255) for t up to 65025.
inline __m128i mul255_lanes(__m128i x, __m128i y)
{
    __m128i t = _mm_add_epi16(_mm_mullo_epi16(x, y), _mm_set1_epi16(128));
    return _mm_mulhi_epu16(t, _mm_set1_epi16(257));
}

// Source lanes over the destination pixel with alpha lanes a (all equal).
inline std::uint32_t blend_alpha_lanes(__m128i src, std::uint32_t dst, __m128i a)
{
    const __m128i d = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(dst)), _mm_setzero_si128());
    const __m128i inverse = _mm_sub_epi16(_mm_set1_epi16(255), a);
    __m128i t = _mm_add_epi16(_mm_mullo_epi16(src, a), _mm_mullo_epi16(d, inverse));
    t = _mm_add_epi16(t, _mm_set1_epi16(128));
    t = _mm_mulhi_epu16(t, _mm_set1_epi16(257));
    return lanes_to_pixel(t) & COLOUR_BITS;
}
#endif

// Columns from..to of a mixed row (see ColumnTable) from the texel rows t
// and b, one channel at a time: the form that every loop form ends with.
inline void mix_columns_plain(const std::uint32_t* t, const std::uint32_t* b, std::uint32_t fy,
                              std::uint16_t* mixed, int from, int to)
{
    for (int c = from; c < to; ++c)
        for (int k = 0; k < 4; ++k) {
            const int tc = static_cast<int>((t[c] >> (8 * k)) & 255u), bc = static_cast<int>((b[c] >> (8 * k)) & 255u);
            mixed[4 * c + k] = static_cast<std::uint16_t>((tc << 7) + (bc - tc) * static_cast<int>(fy));
        }
}

// Bilinear mix leaving out the texels flagged in skip (bit 0 c00, 1 c10,
// 2 c01, 3 c11): the weights of the others are renormalised. At least one
// texel must be kept.
inline std::uint32_t bilinear_without(std::uint32_t c00, std::uint32_t c10, std::uint32_t c01, std::uint32_t c11,
                                      std::uint32_t fx, std::uint32_t fy, unsigned skip)
{
    const std::uint32_t texel[4] = {c00, c10, c01, c11};
    std::uint32_t weight[4] = {(128u - fx) * (128u - fy), fx * (128u - fy), (128u - fx) * fy, fx * fy};
    std::uint32_t total = 0;
    for (int i = 0; i < 4; ++i) {
        if (skip & (1u << i))
            weight[i] = 0;
        total += weight[i];
    }
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        std::uint32_t sum = total / 2;
        for (int i = 0; i < 4; ++i)
            sum += ((texel[i] >> shift) & 255u) * weight[i];
        out |= (sum / total) << shift;
    }
    return out;
}

#if defined(ATELIER_SSE2_LOOPS)
// bilinear_without with the four channels divided at once, in double
// precision: each sum is below 2^22 and the divisor at most 2^14, so the
// correctly rounded quotient truncates to the integer one (a quotient just
// short of an integer q + 1 is at least 2^-14 short of it, far beyond the
// rounding).
inline std::uint32_t bilinear_without_sse2(std::uint32_t c00, std::uint32_t c10, std::uint32_t c01,
                                           std::uint32_t c11, std::uint32_t fx, std::uint32_t fy, unsigned skip)
{
    const std::uint32_t w00 = skip & 1u ? 0u : (128u - fx) * (128u - fy), w10 = skip & 2u ? 0u : fx * (128u - fy);
    const std::uint32_t w01 = skip & 4u ? 0u : (128u - fx) * fy, w11 = skip & 8u ? 0u : fx * fy;
    const std::uint32_t total = w00 + w10 + w01 + w11;
    const __m128i zero = _mm_setzero_si128();
    // Channels of the two texels of a row side by side, weighed in one multiply-add.
    const __m128i top = _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(c00)), zero),
                                           _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(c10)), zero));
    const __m128i bottom = _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(c01)), zero),
                                              _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(c11)), zero));
    const __m128i sums = _mm_add_epi32(
        _mm_add_epi32(_mm_madd_epi16(top, _mm_set1_epi32(static_cast<int>(w10 << 16 | w00))),
                      _mm_madd_epi16(bottom, _mm_set1_epi32(static_cast<int>(w11 << 16 | w01)))),
        _mm_set1_epi32(static_cast<int>(total / 2)));
    const __m128d divisor = _mm_set1_pd(static_cast<double>(total));
    const __m128i low = _mm_cvttpd_epi32(_mm_div_pd(_mm_cvtepi32_pd(sums), divisor));
    const __m128i high = _mm_cvttpd_epi32(_mm_div_pd(_mm_cvtepi32_pd(_mm_srli_si128(sums, 8)), divisor));
    const __m128i quotients = _mm_unpacklo_epi64(low, high);
    return lanes_to_pixel(_mm_packs_epi32(quotients, quotients));
}
#endif

template <LoopForm Form>
inline std::uint32_t bilinear_without_form(std::uint32_t c00, std::uint32_t c10, std::uint32_t c01,
                                           std::uint32_t c11, std::uint32_t fx, std::uint32_t fy, unsigned skip)
{
#if defined(ATELIER_SSE2_LOOPS)
    if constexpr (Form != LoopForm::portable)
        return bilinear_without_sse2(c00, c10, c01, c11, fx, fy, skip);
#endif
    return bilinear_without(c00, c10, c01, c11, fx, fy, skip);
}

// Source over destination with source alpha a: each channel
// round((s * a + d * (255 - a)) / 255); the result has no alpha byte.
inline std::uint32_t blend_alpha_plain(std::uint32_t src, std::uint32_t dst, std::uint32_t a)
{
    std::uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const std::uint32_t s = (src >> shift) & 255u, d = (dst >> shift) & 255u;
        out |= div255(s * a + d * (255u - a)) << shift;
    }
    return out;
}

#if defined(ATELIER_SSE2_LOOPS)
inline std::uint32_t blend_alpha_sse2(std::uint32_t src, std::uint32_t dst, std::uint32_t a)
{
    const __m128i s = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(src)), _mm_setzero_si128());
    return blend_alpha_lanes(s, dst, _mm_set1_epi16(static_cast<short>(a)));
}
#endif

template <LoopForm Form>
inline std::uint32_t blend_alpha(std::uint32_t src, std::uint32_t dst, std::uint32_t a)
{
#if defined(ATELIER_SSE2_LOOPS)
    if constexpr (Form != LoopForm::portable)
        return blend_alpha_sse2(src, dst, a);
#endif
    return blend_alpha_plain(src, dst, a);
}

// Any pair of blend factors (BLEND_* numbers): each channel
// min(255, round((s * S + d * D) / 255)). The screen has no alpha: destination
// alpha reads 255.
inline std::uint32_t blend_factor(int factor, std::uint32_t s, std::uint32_t d, std::uint32_t a)
{
    switch (factor) {
    case BLEND_ZERO: return 0;
    case BLEND_ONE: return 255;
    case BLEND_SRC_COLOUR: return s;
    case BLEND_INV_SRC_COLOUR: return 255 - s;
    case BLEND_SRC_ALPHA: return a;
    case BLEND_INV_SRC_ALPHA: return 255 - a;
    case BLEND_DEST_ALPHA: return 255;
    case BLEND_INV_DEST_ALPHA: return 0;
    case BLEND_DEST_COLOUR: return d;
    case BLEND_INV_DEST_COLOUR: return 255 - d;
    case BLEND_SRC_ALPHA_SAT: return 0; // min(a, 255 - destination alpha)
    default: return 0;
    }
}

inline std::uint32_t blend_general(std::uint32_t src, std::uint32_t dst, std::uint32_t a, int source_factor,
                                   int dest_factor)
{
    std::uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const std::uint32_t s = (src >> shift) & 255u, d = (dst >> shift) & 255u;
        const std::uint32_t t = s * blend_factor(source_factor, s, d, a) + d * blend_factor(dest_factor, s, d, a);
        const std::uint32_t v = (t + 127u) / 255u;
        out |= (v > 255u ? 255u : v) << shift;
    }
    return out;
}

} // namespace

} // namespace rt::display
