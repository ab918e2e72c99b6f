#include "display/quad_rows_avx2.h"

#if defined(ATELIER_AVX2_LOOPS)

#include <immintrin.h>

namespace rt::display {

namespace {

// Four pixels at a time; Columns gives each group's texel indices and weights.
template <RowBlend Blend, class Columns>
__attribute__((target("avx2"), always_inline)) inline int four_at_a_time(const std::uint32_t* top,
                                                                          const std::uint32_t* bottom,
                                                                          std::uint32_t fy, std::uint32_t* dst,
                                                                          int from, int to, std::uint32_t alpha,
                                                                          Columns columns)
{
    const __m256i zero = _mm256_setzero_si256();
    const __m256i top_weight = _mm256_set1_epi16(static_cast<short>(128 - fy));
    const __m256i bottom_weight = _mm256_set1_epi16(static_cast<short>(fy));
    const __m256i half = _mm256_set1_epi32(8192);
    const __m256i round = _mm256_set1_epi16(128);
    const __m256i full = _mm256_set1_epi16(255);
    const __m256i opacity = _mm256_set1_epi16(static_cast<short>(alpha));
    const __m128i colour = _mm_set1_epi32(0x00FFFFFF);
    auto pair = [](const std::uint32_t* row, std::int32_t a, std::int32_t b) {
        return _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + a)),
                                  _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + b)));
    };
    int i = from;
    for (; i + 4 <= to; i += 4) {
        std::int32_t x[4];
        __m256i weight_02, weight_13;
        columns(i, x, weight_02, weight_13);
        // 128-bit halves: pixels 0 and 1 below, 2 and 3 above.
        const __m256i t = _mm256_set_m128i(pair(top, x[2], x[3]), pair(top, x[0], x[1]));
        const __m256i b = _mm256_set_m128i(pair(bottom, x[2], x[3]), pair(bottom, x[0], x[1]));
        const __m256i col_02 = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(t, zero), top_weight),
                                                _mm256_mullo_epi16(_mm256_unpacklo_epi8(b, zero), bottom_weight));
        const __m256i col_13 = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(t, zero), top_weight),
                                                _mm256_mullo_epi16(_mm256_unpackhi_epi8(b, zero), bottom_weight));
        const __m256i across_02 = _mm256_madd_epi16(_mm256_unpacklo_epi16(col_02, _mm256_srli_si256(col_02, 8)),
                                                    weight_02);
        const __m256i across_13 = _mm256_madd_epi16(_mm256_unpacklo_epi16(col_13, _mm256_srli_si256(col_13, 8)),
                                                    weight_13);
        // Lanes b, g, r, a of pixels 0, 1 | 2, 3.
        const __m256i texels = _mm256_packs_epi32(_mm256_srli_epi32(_mm256_add_epi32(across_02, half), 14),
                                                  _mm256_srli_epi32(_mm256_add_epi32(across_13, half), 14));
        __m256i out16;
        if constexpr (Blend == RowBlend::opaque) {
            out16 = texels;
        } else {
            __m256i a = opacity;
            if constexpr (Blend == RowBlend::own_alpha) {
                a = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(texels, 0xFF), 0xFF);
                a = _mm256_add_epi16(_mm256_mullo_epi16(a, opacity), round);
                a = _mm256_mulhi_epu16(a, _mm256_set1_epi16(257));
            }
            const __m256i d = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i)));
            __m256i m = _mm256_add_epi16(_mm256_mullo_epi16(texels, a),
                                         _mm256_mullo_epi16(d, _mm256_sub_epi16(full, a)));
            m = _mm256_add_epi16(m, round);
            out16 = _mm256_mulhi_epu16(m, _mm256_set1_epi16(257));
        }
        const __m256i bytes = _mm256_permute4x64_epi64(_mm256_packus_epi16(out16, out16), 0x08);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_and_si128(_mm256_castsi256_si128(bytes), colour));
    }
    return i;
}

// Columns worked out from the running coordinate.
struct Stepping {
    std::int32_t* s;
    std::int32_t ds;
    __attribute__((target("avx2"), always_inline)) void operator()(int, std::int32_t x[4], __m256i& w02,
                                                                     __m256i& w13) const
    {
        std::uint32_t f[4];
        for (int k = 0; k < 4; ++k) {
            const std::int32_t v = *s + k * ds - 32768;
            x[k] = v >> 16;
            f[k] = (static_cast<std::uint32_t>(v) >> 9) & 127u;
        }
        *s += 4 * ds;
        auto weights = [](std::uint32_t g) { return _mm_set1_epi32(static_cast<int>((g << 16) | (128u - g))); };
        w02 = _mm256_set_m128i(weights(f[2]), weights(f[0]));
        w13 = _mm256_set_m128i(weights(f[3]), weights(f[1]));
    }
};

// Columns read from the table.
struct FromTable {
    const ColumnTable* table;
    __attribute__((target("avx2"), always_inline)) void operator()(int i, std::int32_t x[4], __m256i& w02,
                                                                     __m256i& w13) const
    {
        for (int k = 0; k < 4; ++k)
            x[k] = table->index[i + k];
        const __m256i w = _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(table->weight + i)));
        w02 = _mm256_permutevar8x32_epi32(w, _mm256_setr_epi32(0, 0, 0, 0, 2, 2, 2, 2));
        w13 = _mm256_permutevar8x32_epi32(w, _mm256_setr_epi32(1, 1, 1, 1, 3, 3, 3, 3));
    }
};

template <RowBlend Blend>
__attribute__((target("avx2"))) int stepping(const std::uint32_t* top, const std::uint32_t* bottom, std::uint32_t fy,
                                             std::uint32_t* dst, int from, int to, std::int32_t& s, std::int32_t ds,
                                             std::uint32_t alpha)
{
    return four_at_a_time<Blend>(top, bottom, fy, dst, from, to, alpha, Stepping{&s, ds});
}

template <RowBlend Blend>
__attribute__((target("avx2"))) int by_table(const std::uint32_t* top, const std::uint32_t* bottom, std::uint32_t fy,
                                             std::uint32_t* dst, int count, const ColumnTable& table,
                                             std::uint32_t alpha)
{
    return four_at_a_time<Blend>(top, bottom, fy, dst, 0, count, alpha, FromTable{&table});
}

} // namespace

int bilinear_along_rows_avx2(const std::uint32_t* top, const std::uint32_t* bottom, std::uint32_t fy,
                             std::uint32_t* dst, int from, int to, std::int32_t& s, std::int32_t ds, RowBlend blend,
                             std::uint32_t alpha)
{
    switch (blend) {
    case RowBlend::opaque: return stepping<RowBlend::opaque>(top, bottom, fy, dst, from, to, s, ds, alpha);
    case RowBlend::constant_alpha:
        return stepping<RowBlend::constant_alpha>(top, bottom, fy, dst, from, to, s, ds, alpha);
    case RowBlend::own_alpha: break;
    }
    return stepping<RowBlend::own_alpha>(top, bottom, fy, dst, from, to, s, ds, alpha);
}

int bilinear_by_table_avx2(const std::uint32_t* top, const std::uint32_t* bottom, std::uint32_t fy,
                           std::uint32_t* dst, int count, const ColumnTable& table, RowBlend blend,
                           std::uint32_t alpha)
{
    switch (blend) {
    case RowBlend::opaque: return by_table<RowBlend::opaque>(top, bottom, fy, dst, count, table, alpha);
    case RowBlend::constant_alpha: return by_table<RowBlend::constant_alpha>(top, bottom, fy, dst, count, table, alpha);
    case RowBlend::own_alpha: break;
    }
    return by_table<RowBlend::own_alpha>(top, bottom, fy, dst, count, table, alpha);
}

} // namespace rt::display

#endif
