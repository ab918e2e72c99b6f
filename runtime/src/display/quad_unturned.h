// The loops of an unturned quad, one whose texel s depends on x alone and t
// on y alone (a zoomed or moved rectangle): every row has the same span and
// reads the same columns, so those are worked out once per draw.
#pragma once

#include "display/quad_rows_avx2.h"
#include "display/quad_types.h"
#include "display/quad_spans.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace rt::display {

// Everything below has internal linkage: each form's file compiles its own
// copy with its own flags, so none can stand in for another's at link time.
namespace {

template <LoopForm Form, bool Clamp, bool Keyed, bool OwnAlpha, Blend Kind>
inline void nearest_along_row(const SpanSource& src, const std::uint32_t* texels, std::uint32_t* dst, int from, int to,
                              std::int32_t s, std::int32_t ds)
{
    for (int i = from; i < to; ++i, s += ds) {
        const std::uint32_t texel = texels[Clamp ? clamp_index(s >> 16, src.width) : (s >> 16)];
        if (!Keyed || (texel & COLOUR_BITS) != src.key)
            dst[i] = blend_pixel<Form, Kind, OwnAlpha>(src, texel, dst[i]);
    }
}

#if defined(ATELIER_SSE2_LOOPS)
// The table's mixed row from the texel rows, two columns at a time:
// t * (128 - fy) + b * fy, which is t * 128 + (b - t) * fy.
inline void mix_columns_sse2(const BilinearRows& rows, ColumnTable& table)
{
    const __m128i zero = _mm_setzero_si128();
    const std::uint32_t* t = rows.top + table.first_column;
    const std::uint32_t* b = rows.bottom + table.first_column;
    int c = 0;
    for (; c + 2 <= table.mixed_columns; c += 2) {
        const __m128i t16 = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(t + c)), zero);
        const __m128i b16 = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(b + c)), zero);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(table.mixed + 4 * c),
                         _mm_add_epi16(_mm_mullo_epi16(t16, rows.top_weight), _mm_mullo_epi16(b16, rows.bottom_weight)));
    }
    mix_columns_plain(t, b, rows.fy, table.mixed, c, table.mixed_columns);
}

// Two pixels at a time through the column table: the formulas of
// bilinear_pairs_along_rows with the columns read from the table, or from
// its mixed row where it has one.
template <bool OwnAlpha, Blend Kind>
inline int bilinear_pairs_by_table(const SpanSource& src, const BilinearRows& rows, const ColumnTable& table,
                                   std::uint32_t* dst, int from, int to)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i half = _mm_set1_epi32(8192);
    const __m128i colour = _mm_set1_epi32(static_cast<int>(COLOUR_BITS));
    const __m128i opacity = _mm_set1_epi16(static_cast<short>(src.alpha));
    const bool mixed = table.mixed_columns > 0;
    int i = from;
    for (; i + 2 <= to; i += 2) {
        const std::int32_t ia = table.index[i], ib = table.index[i + 1];
        const __m128i weights = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(table.weight + i));
        __m128i col_a, col_b;
        if (mixed) {
            col_a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(table.mixed + 4 * (ia - table.first_column)));
            col_b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(table.mixed + 4 * (ib - table.first_column)));
        } else {
            const __m128i top = _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(rows.top + ia)),
                                                   _mm_loadl_epi64(reinterpret_cast<const __m128i*>(rows.top + ib)));
            const __m128i bottom =
                _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(rows.bottom + ia)),
                                   _mm_loadl_epi64(reinterpret_cast<const __m128i*>(rows.bottom + ib)));
            col_a = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(top, zero), rows.top_weight),
                                  _mm_mullo_epi16(_mm_unpacklo_epi8(bottom, zero), rows.bottom_weight));
            col_b = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(top, zero), rows.top_weight),
                                  _mm_mullo_epi16(_mm_unpackhi_epi8(bottom, zero), rows.bottom_weight));
        }
        const __m128i across_a = _mm_madd_epi16(_mm_unpacklo_epi16(col_a, _mm_srli_si128(col_a, 8)),
                                                _mm_shuffle_epi32(weights, 0x00));
        const __m128i across_b = _mm_madd_epi16(_mm_unpacklo_epi16(col_b, _mm_srli_si128(col_b, 8)),
                                                _mm_shuffle_epi32(weights, 0x55));
        const __m128i texels = _mm_packs_epi32(_mm_srli_epi32(_mm_add_epi32(across_a, half), 14),
                                               _mm_srli_epi32(_mm_add_epi32(across_b, half), 14));
        const __m128i out = blend_two_filtered<Kind, OwnAlpha>(texels, dst + i, opacity);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(dst + i), _mm_and_si128(out, colour));
    }
    return i;
}
#endif

// The filtered loop of an unturned quad through a table of where each column
// reads, worked out once for all rows. A column clamped at the texture's edge
// reads the two texels at the edge with all the weight on the edge texel,
// which gives exactly the clamped mix.
template <LoopForm Form, bool OwnAlpha, Blend Kind>
void draw_scaled_by_table(const SpanSource& src, const ScaledQuad& q)
{
    ColumnTable& table = *q.columns;
    for (int k = 0; k < q.count; ++k) {
        const std::int32_t v = static_cast<std::int32_t>(q.s0 + static_cast<std::int64_t>(k) * q.ds - 32768);
        const std::int32_t ix = v >> 16;
        const std::uint32_t f = (static_cast<std::uint32_t>(v) >> 9) & 127u;
        if (ix < 0) {
            table.index[k] = 0;
            table.weight[k] = 128u;
        } else if (ix >= src.width - 1) {
            table.index[k] = src.width - 2;
            table.weight[k] = 128u << 16;
        } else {
            table.index[k] = ix;
            table.weight[k] = (f << 16) | (128u - f);
        }
    }
    // The columns run one way across the span, so its ends hold the first and
    // the last. The vector forms mix each row's columns first where the span
    // is at least twice as wide as they are.
    const int lowest = std::min(table.index[0], table.index[q.count - 1]);
    const int columns = std::max(table.index[0], table.index[q.count - 1]) - lowest + 2;
    const bool mixed = Form != LoopForm::portable && q.count >= 2 * columns;
    table.first_column = lowest;
    table.mixed_columns = mixed ? columns : 0;
    [[maybe_unused]] constexpr RowBlend blend =
        Kind == Blend::opaque ? RowBlend::opaque : (OwnAlpha ? RowBlend::own_alpha : RowBlend::constant_alpha);
    for (int j = 0; j < q.rows; ++j) {
        std::uint32_t* d = q.dst + static_cast<std::ptrdiff_t>(j) * q.pitch;
        const std::int32_t t = texel_fixed(q.t_scale * (q.first_y + j) + q.t_offset, q.t_max);
        const BilinearRows rows = bilinear_rows<true>(src, t);
        int done = 0;
#if defined(ATELIER_AVX2_LOOPS)
        if constexpr (Form == LoopForm::avx2) {
            if (mixed)
                mix_columns_avx2(rows.top, rows.bottom, rows.fy, table);
            done = bilinear_by_table_avx2(rows.top, rows.bottom, rows.fy, d, q.count, table, blend, src.alpha);
        }
#endif
#if defined(ATELIER_SSE2_LOOPS)
        if constexpr (Form == LoopForm::sse2) {
            if (mixed)
                mix_columns_sse2(rows, table);
        }
        if constexpr (Form != LoopForm::portable)
            done = bilinear_pairs_by_table<OwnAlpha, Kind>(src, rows, table, d, done, q.count);
#endif
        for (int k = done; k < q.count; ++k) {
            const std::uint32_t* r0 = rows.top + table.index[k];
            const std::uint32_t* r1 = rows.bottom + table.index[k];
#if defined(ATELIER_SSE2_LOOPS)
            if constexpr (Form != LoopForm::portable) {
                const __m128i texel = bilinear_lanes_across(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(r0)),
                                                            _mm_loadl_epi64(reinterpret_cast<const __m128i*>(r1)),
                                                            rows.top_weight, rows.bottom_weight,
                                                            _mm_set1_epi32(static_cast<int>(table.weight[k])));
                d[k] = blend_lanes<Form, Kind, OwnAlpha>(src, texel, d[k]);
                continue;
            }
#endif
            d[k] = blend_pixel<Form, Kind, OwnAlpha>(
                src, bilinear_plain(r0[0], r0[1], r1[0], r1[1], table.weight[k] >> 16, rows.fy), d[k]);
        }
    }
}

template <LoopForm Form, bool Bilinear, bool Keyed, bool OwnAlpha, Blend Kind>
void draw_scaled(const SpanSource& src, const ScaledQuad& q)
{
    if constexpr (Kind == Blend::shadow && !Keyed) {
        for (int j = 0; j < q.rows; ++j)
            std::fill(q.dst + static_cast<std::ptrdiff_t>(j) * q.pitch,
                      q.dst + static_cast<std::ptrdiff_t>(j) * q.pitch + q.count, 0u);
        return;
    }
    constexpr bool filtered = Bilinear && Kind != Blend::shadow;
    const std::int64_t one = 65536;
    int k0 = 0, k1 = q.count;
    if (filtered)
        keep_within(q.s0 - 32768, q.ds, 0, (src.width - 1) * one - 1, k0, k1);
    else
        keep_within(q.s0, q.ds, 0, src.width * one - 1, k0, k1);
    // Keyed: only the columns and rows whose nearest texel lies in the non-key box can draw.
    int b0 = 0, b1 = q.count;
    if constexpr (Keyed) {
        keep_within(q.s0, q.ds, src.box_s_low, src.box_s_high, b0, b1);
        if (b0 >= b1)
            return;
    }
    const int m0 = std::clamp(k0, b0, b1), m1 = std::clamp(k1, b0, b1);
    auto s_at = [&](int k) { return static_cast<std::int32_t>(q.s0 + static_cast<std::int64_t>(k) * q.ds); };
    const std::int32_t sb = s_at(b0), s1 = s_at(m0), s2 = s_at(m1);
    if constexpr (filtered && !Keyed && (Kind == Blend::opaque || Kind == Blend::alpha)) {
        if (src.width >= 2 && q.count >= 4 && q.count <= COLUMN_TABLE_SIZE) {
            draw_scaled_by_table<Form, OwnAlpha, Kind>(src, q);
            return;
        }
    }
    for (int j = 0; j < q.rows; ++j) {
        std::uint32_t* d = q.dst + static_cast<std::ptrdiff_t>(j) * q.pitch;
        const std::int32_t t = texel_fixed(q.t_scale * (q.first_y + j) + q.t_offset, q.t_max);
        if constexpr (Keyed) {
            if (t < src.box_t_low || t > src.box_t_high)
                continue;
        }
        if constexpr (filtered) {
            const BilinearRows rows = bilinear_rows<true>(src, t);
            bilinear_along_rows<Form, true, Keyed, OwnAlpha, Kind>(src, rows, d, b0, m0, sb, q.ds);
            bilinear_along_rows<Form, false, Keyed, OwnAlpha, Kind>(src, rows, d, m0, m1, s1, q.ds);
            bilinear_along_rows<Form, true, Keyed, OwnAlpha, Kind>(src, rows, d, m1, b1, s2, q.ds);
        } else {
            const std::uint32_t* texels =
                src.texels + static_cast<std::size_t>(clamp_index(t >> 16, src.height)) * static_cast<std::size_t>(src.pitch);
            nearest_along_row<Form, true, Keyed, OwnAlpha, Kind>(src, texels, d, b0, m0, sb, q.ds);
            nearest_along_row<Form, false, Keyed, OwnAlpha, Kind>(src, texels, d, m0, m1, s1, q.ds);
            nearest_along_row<Form, true, Keyed, OwnAlpha, Kind>(src, texels, d, m1, b1, s2, q.ds);
        }
    }
}

template <LoopForm Form, bool Bilinear, bool Keyed, bool OwnAlpha>
ScaledLoop pick_scaled_blend(Blend kind)
{
    switch (kind) {
    case Blend::opaque: return &draw_scaled<Form, Bilinear, Keyed, false, Blend::opaque>;
    case Blend::shadow: return &draw_scaled<Form, false, Keyed, false, Blend::shadow>;
    case Blend::alpha: return &draw_scaled<Form, Bilinear, Keyed, OwnAlpha, Blend::alpha>;
    case Blend::general: break;
    }
    return &draw_scaled<Form, Bilinear, Keyed, OwnAlpha, Blend::general>;
}

template <LoopForm Form>
ScaledLoop pick_scaled_loop(bool bilinear, bool keyed, bool own_alpha, Blend kind)
{
    if (bilinear) {
        if (keyed)
            return own_alpha ? pick_scaled_blend<Form, true, true, true>(kind)
                             : pick_scaled_blend<Form, true, true, false>(kind);
        return own_alpha ? pick_scaled_blend<Form, true, false, true>(kind)
                         : pick_scaled_blend<Form, true, false, false>(kind);
    }
    if (keyed)
        return own_alpha ? pick_scaled_blend<Form, false, true, true>(kind)
                         : pick_scaled_blend<Form, false, true, false>(kind);
    return own_alpha ? pick_scaled_blend<Form, false, false, true>(kind)
                     : pick_scaled_blend<Form, false, false, false>(kind);
}

} // namespace

} // namespace rt::display
