#include "display/quad_rows_avx2.h"

#include "display/quad_pixels.h"

#if defined(ATELIER_AVX2_LOOPS)

#include <cstring>
#include <immintrin.h>

namespace rt::display {

namespace {

// Where every alpha byte of the texels a group reads is 0 and the blend takes
// each texel's own alpha, the filtered alpha is 0 and so is the blend's:
// round(d * 255 / 255) leaves each channel as it is and only the alpha byte
// is cleared, as the full formula would.
__attribute__((always_inline)) inline bool all_see_through(__m256i t, __m256i b)
{
    return _mm256_testz_si256(_mm256_or_si256(t, b), _mm256_set1_epi32(static_cast<int>(0xFF000000u))) != 0;
}

__attribute__((always_inline)) inline void clear_alpha_bytes(std::uint32_t* dst)
{
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), _mm_and_si128(d, _mm_set1_epi32(0x00FFFFFF)));
}

// The constants of filter_mixed's sums and blend, made once a span. Each is
// hidden from the optimiser once made, which otherwise makes some anew in
// every pass of a loop whose passes may skip the filter.
struct Blending {
    __m256i opacity, half, round, by_257;
    __m128i colour;
};

__attribute__((always_inline)) inline Blending blending_for(std::uint32_t alpha)
{
    Blending k{_mm256_set1_epi16(static_cast<short>(alpha)), _mm256_set1_epi32(8192), _mm256_set1_epi16(128),
               _mm256_set1_epi16(257), _mm_set1_epi32(0x00FFFFFF)};
    asm("" : "+x"(k.opacity), "+x"(k.half), "+x"(k.round), "+x"(k.by_257), "+x"(k.colour));
    return k;
}

// Each 128-bit half's two columns of four 16-bit channels, interleaved
// channel by channel as the horizontal multiply-add takes them.
__attribute__((always_inline)) inline __m256i interleave_columns(__m256i col)
{
    const __m256i order =
        _mm256_broadcastsi128_si256(_mm_setr_epi8(0, 1, 8, 9, 2, 3, 10, 11, 4, 5, 12, 13, 6, 7, 14, 15));
    return _mm256_shuffle_epi8(col, order);
}

// Each pixel's 16-bit alpha channel in all four of its channels.
__attribute__((always_inline)) inline __m256i spread_alpha(__m256i pixels16)
{
    const __m256i order =
        _mm256_broadcastsi128_si256(_mm_setr_epi8(6, 7, 6, 7, 6, 7, 6, 7, 14, 15, 14, 15, 14, 15, 14, 15));
    return _mm256_shuffle_epi8(pixels16, order);
}

// Four filtered pixels over dst (filter_four): t and b hold the texel pairs of the top and
// bottom rows (pixels 0 and 1 in the low 128 bits, 2 and 3 in the high), the
// vertical fractions fy (in every 16-bit lane of a 128-bit half) and the
// horizontal weights (fx << 16 | 128 - fx in every 32-bit lane) of pixels 0
// and 2 and of pixels 1 and 3. Opaque where the opacity is known to be 255.
//
// The sums are the ones of the other forms rearranged with a multiply fewer
// each, equal as integers and all within 16 bits where they end:
// t * (128 - fy) + b * fy = t * 128 + (b - t) * fy, and
// s * a + d * (255 - a) = d * 255 + (s - d) * a, taken modulo 2^16.
//
// filter_mixed is its second half, for columns already mixed vertically: col_02 and col_13
// hold, for pixels 0 and 2 and for pixels 1 and 3, the 16-bit channels of the
// left and the right column's mix interleaved (interleave_columns).
template <RowBlend Blend, bool Opaque>
__attribute__((always_inline)) inline void filter_mixed(__m256i col_02, __m256i col_13,
                                                                        __m256i across_02, __m256i across_13,
                                                                        std::uint32_t* dst, const Blending& k)
{
    const __m256i half = k.half, round = k.round, opacity = k.opacity;
    const __m128i colour = k.colour;
    const __m256i mixed_02 = _mm256_madd_epi16(col_02, across_02);
    const __m256i mixed_13 = _mm256_madd_epi16(col_13, across_13);
    // Lanes b, g, r, a of pixels 0, 1 | 2, 3.
    const __m256i texels = _mm256_packs_epi32(_mm256_srli_epi32(_mm256_add_epi32(mixed_02, half), 14),
                                              _mm256_srli_epi32(_mm256_add_epi32(mixed_13, half), 14));
    __m256i out16;
    if constexpr (Blend == RowBlend::opaque) {
        out16 = texels;
    } else {
        __m256i a = opacity;
        if constexpr (Blend == RowBlend::own_alpha) {
            a = spread_alpha(texels);
            if constexpr (!Opaque) { // round(alpha * 255 / 255) is alpha itself
                a = _mm256_add_epi16(_mm256_mullo_epi16(a, opacity), round);
                a = _mm256_mulhi_epu16(a, k.by_257);
            }
        }
        const __m256i d = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(dst)));
        __m256i m = _mm256_add_epi16(_mm256_sub_epi16(_mm256_slli_epi16(d, 8), d),
                                     _mm256_mullo_epi16(_mm256_sub_epi16(texels, d), a));
        m = _mm256_add_epi16(m, round);
        out16 = _mm256_mulhi_epu16(m, k.by_257);
    }
    const __m256i bytes = _mm256_permute4x64_epi64(_mm256_packus_epi16(out16, out16), 0x08);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), _mm_and_si128(_mm256_castsi256_si128(bytes), colour));
}

template <RowBlend Blend, bool Opaque>
__attribute__((always_inline)) inline void filter_four(__m256i t, __m256i b, __m256i fy_02,
                                                                       __m256i fy_13, __m256i across_02,
                                                                       __m256i across_13, std::uint32_t* dst,
                                                                       const Blending& blending)
{
    // Each pixel's texel pair widened to 16 bits a channel and interleaved
    // as filter_mixed takes it (0x80 makes a zero byte).
    const __m256i widen_02 = _mm256_broadcastsi128_si256(
        _mm_setr_epi8(0, -128, 4, -128, 1, -128, 5, -128, 2, -128, 6, -128, 3, -128, 7, -128));
    const __m256i widen_13 = _mm256_broadcastsi128_si256(
        _mm_setr_epi8(8, -128, 12, -128, 9, -128, 13, -128, 10, -128, 14, -128, 11, -128, 15, -128));
    const __m256i t_02 = _mm256_shuffle_epi8(t, widen_02), t_13 = _mm256_shuffle_epi8(t, widen_13);
    const __m256i col_02 = _mm256_add_epi16(
        _mm256_slli_epi16(t_02, 7), _mm256_mullo_epi16(_mm256_sub_epi16(_mm256_shuffle_epi8(b, widen_02), t_02), fy_02));
    const __m256i col_13 = _mm256_add_epi16(
        _mm256_slli_epi16(t_13, 7), _mm256_mullo_epi16(_mm256_sub_epi16(_mm256_shuffle_epi8(b, widen_13), t_13), fy_13));
    filter_mixed<Blend, Opaque>(col_02, col_13, across_02, across_13, dst, blending);
}

__attribute__((always_inline)) inline __m128i load_pairs(const std::uint32_t* a,
                                                                         const std::uint32_t* b)
{
    long long pair_b;
    std::memcpy(&pair_b, b, sizeof pair_b);
    return _mm_insert_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(a)), pair_b, 1);
}

// Four pixels at a time; Columns gives each group's texel indices and weights.
template <RowBlend Blend, bool Opaque, class Columns>
__attribute__((always_inline)) inline int four_at_a_time(const std::uint32_t* top,
                                                                          const std::uint32_t* bottom,
                                                                          std::uint32_t fy, std::uint32_t* dst,
                                                                          int from, int to, std::uint32_t alpha,
                                                                          Columns columns)
{
    const __m256i fraction = _mm256_set1_epi16(static_cast<short>(fy));
    const Blending blending = blending_for(alpha);
    int i = from;
    for (; i + 4 <= to; i += 4) {
        std::int32_t x[4];
        __m256i weight_02, weight_13;
        columns(i, x, weight_02, weight_13);
        // 128-bit halves: pixels 0 and 1 below, 2 and 3 above.
        const __m256i t = _mm256_set_m128i(load_pairs(top + x[2], top + x[3]), load_pairs(top + x[0], top + x[1]));
        const __m256i b =
            _mm256_set_m128i(load_pairs(bottom + x[2], bottom + x[3]), load_pairs(bottom + x[0], bottom + x[1]));
        if constexpr (Blend == RowBlend::own_alpha) {
            if (all_see_through(t, b)) {
                clear_alpha_bytes(dst + i);
                continue;
            }
        }
        filter_four<Blend, Opaque>(t, b, fraction, fraction, weight_02, weight_13, dst + i, blending);
    }
    return i;
}

// Columns worked out from the running coordinate.
struct Stepping {
    std::int32_t* s;
    std::int32_t ds;
    __attribute__((always_inline)) void operator()(int, std::int32_t x[4], __m256i& w02,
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
    __attribute__((always_inline)) void operator()(int i, std::int32_t x[4], __m256i& w02,
                                                                     __m256i& w13) const
    {
        for (int k = 0; k < 4; ++k)
            x[k] = table->index[i + k];
        weights(i, w02, w13);
    }
    __attribute__((always_inline)) void weights(int i, __m256i& w02, __m256i& w13) const
    {
        // Weights 0 and 1 in the low half, 2 and 3 in the high, each in the
        // low 32 bits of a 64-bit lane, then each one repeated over its half.
        const __m256i w = _mm256_cvtepu32_epi64(_mm_loadu_si128(reinterpret_cast<const __m128i*>(table->weight + i)));
        w02 = _mm256_shuffle_epi32(w, 0x00);
        w13 = _mm256_shuffle_epi32(w, 0xAA);
    }
};

template <RowBlend Blend, bool Opaque>
int stepping(const std::uint32_t* top, const std::uint32_t* bottom, std::uint32_t fy,
                                             std::uint32_t* dst, int from, int to, std::int32_t& s, std::int32_t ds,
                                             std::uint32_t alpha)
{
    return four_at_a_time<Blend, Opaque>(top, bottom, fy, dst, from, to, alpha, Stepping{&s, ds});
}

template <RowBlend Blend, bool Opaque>
int by_table(const std::uint32_t* top, const std::uint32_t* bottom, std::uint32_t fy,
                                             std::uint32_t* dst, int count, const ColumnTable& table,
                                             std::uint32_t alpha)
{
    return four_at_a_time<Blend, Opaque>(top, bottom, fy, dst, 0, count, alpha, FromTable{&table});
}

// A span read through a table whose row is mixed (mix_columns_avx2): each
// group of four reads its two mixed columns a pixel.
template <RowBlend Blend, bool Opaque>
int by_mixed_columns(std::uint32_t* dst, int count, const ColumnTable& table,
                                                     std::uint32_t alpha)
{
    const Blending blending = blending_for(alpha);
    // The alpha channel of both columns of every pixel.
    const __m256i alphas = _mm256_set1_epi64x(static_cast<long long>(0xFFFF000000000000ull));
    const FromTable columns{&table};
    // Where each pixel's two columns start in the mixed row, in 16-bit units:
    // four channels a column from first_column on.
    const __m128i first = _mm_set1_epi32(table.first_column);
    const std::uint16_t* mixed = table.mixed;
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        __m256i w02, w13;
        columns.weights(i, w02, w13);
        alignas(16) std::int32_t at[4];
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(table.index + i));
        _mm_store_si128(reinterpret_cast<__m128i*>(at), _mm_slli_epi32(_mm_sub_epi32(x, first), 2));
        auto pair = [&](int k) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(mixed + at[k])); };
        const __m256i col_02 = _mm256_set_m128i(pair(2), pair(0));
        const __m256i col_13 = _mm256_set_m128i(pair(3), pair(1));
        if constexpr (Blend == RowBlend::own_alpha) {
            // Mixed alphas of 0 filter to alpha 0: as in all_see_through.
            if (_mm256_testz_si256(_mm256_or_si256(col_02, col_13), alphas)) {
                clear_alpha_bytes(dst + i);
                continue;
            }
        }
        filter_mixed<Blend, Opaque>(interleave_columns(col_02), interleave_columns(col_13), w02, w13, dst + i,
                                    blending);
    }
    return i;
}

// The weights of four pixels spread for filter_four: each pixel's 32-bit
// lane of w (pixels 0 to 3) repeated over the half of the pixels 0 and 2 and
// over that of 1 and 3.
__attribute__((always_inline)) inline void spread(__m128i w, __m256i& w02, __m256i& w13)
{
    const __m256i v = _mm256_set_m128i(_mm_shuffle_epi32(w, 0x4E), w); // 0 1 2 3 | 2 3 0 1
    w02 = _mm256_shuffle_epi32(v, 0x00);
    w13 = _mm256_shuffle_epi32(v, 0x55);
}

// True where some texel of the group has the key colour.
__attribute__((always_inline)) inline bool any_key(__m256i t, __m256i b, std::uint32_t key)
{
    const __m256i colour = _mm256_set1_epi32(0x00FFFFFF);
    const __m256i k = _mm256_set1_epi32(static_cast<int>(key));
    const __m256i hit = _mm256_or_si256(_mm256_cmpeq_epi32(_mm256_and_si256(t, colour), k),
                                        _mm256_cmpeq_epi32(_mm256_and_si256(b, colour), k));
    return !_mm256_testz_si256(hit, hit);
}

// Four pixels of a turned span at 16.16 texel coordinates s and t (pixels 0
// to 3), in two halves so that a loop can read one group's texels while it
// draws the group before: gather_four reads the texels, Clamp where a pair
// may reach past the texture's edge, which then takes the edge texel;
// finish_four draws them.
struct Gathered {
    __m256i top, bottom; // texel pairs as filter_four takes them
    __m128i fx, fy;      // the fractions of pixels 0 to 3
};

template <bool Clamp>
__attribute__((always_inline)) inline Gathered gather_four(const TurnedSource& src, __m128i s,
                                                                           __m128i t)
{
    const __m128i half_texel = _mm_set1_epi32(32768);
    const __m128i fraction = _mm_set1_epi32(127);
    const __m128i sx = _mm_sub_epi32(s, half_texel), ty = _mm_sub_epi32(t, half_texel);
    const __m128i ix = _mm_srai_epi32(sx, 16), iy = _mm_srai_epi32(ty, 16);
    const __m128i fx = _mm_and_si128(_mm_srli_epi32(sx, 9), fraction);
    const __m128i fy = _mm_and_si128(_mm_srli_epi32(ty, 9), fraction);
    const __m128i pitch = _mm_set1_epi32(src.pitch);
    const __m128i row_and_one = _mm_set1_epi32(static_cast<int>((1u << 16) | static_cast<std::uint32_t>(src.pitch)));
    __m256i tex_top, tex_bottom;
    alignas(16) std::int32_t at[4];
    bool inside = true;
    if constexpr (Clamp) {
        // Inside where 0 <= sx < (width - 1) * 65536, and the same for ty.
        const __m128i zero = _mm_setzero_si128();
        const __m128i out_s = _mm_or_si128(_mm_cmpgt_epi32(zero, sx),
                                           _mm_cmpgt_epi32(sx, _mm_set1_epi32((src.width - 1) * 65536 - 1)));
        const __m128i out_t = _mm_or_si128(_mm_cmpgt_epi32(zero, ty),
                                           _mm_cmpgt_epi32(ty, _mm_set1_epi32((src.height - 1) * 65536 - 1)));
        const __m128i out = _mm_or_si128(out_s, out_t);
        inside = _mm_testz_si128(out, out) != 0;
    }
    if (inside) {
        // iy * pitch + ix in one multiply-add: both and the pitch fit 16 bits.
        _mm_store_si128(reinterpret_cast<__m128i*>(at),
                        _mm_madd_epi16(_mm_or_si128(iy, _mm_slli_epi32(ix, 16)), row_and_one));
        const std::uint32_t* p = src.texels;
        const std::size_t row = static_cast<std::size_t>(src.pitch);
        tex_top = _mm256_set_m128i(load_pairs(p + at[2], p + at[3]), load_pairs(p + at[0], p + at[1]));
        tex_bottom = _mm256_set_m128i(load_pairs(p + at[2] + row, p + at[3] + row),
                                      load_pairs(p + at[0] + row, p + at[1] + row));
    } else {
        const __m128i zero = _mm_setzero_si128(), one = _mm_set1_epi32(1);
        const __m128i last_x = _mm_set1_epi32(src.width - 1), last_y = _mm_set1_epi32(src.height - 1);
        const __m128i x0 = _mm_min_epi32(_mm_max_epi32(ix, zero), last_x);
        const __m128i x1 = _mm_min_epi32(_mm_max_epi32(_mm_add_epi32(ix, one), zero), last_x);
        const __m128i y0 = _mm_mullo_epi32(_mm_min_epi32(_mm_max_epi32(iy, zero), last_y), pitch);
        const __m128i y1 = _mm_mullo_epi32(_mm_min_epi32(_mm_max_epi32(_mm_add_epi32(iy, one), zero), last_y), pitch);
        // Per pixel k: top row texels at y0 + x0, y0 + x1; bottom at y1 + x0, y1 + x1.
        alignas(16) std::int32_t a00[4], a10[4], a01[4], a11[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(a00), _mm_add_epi32(y0, x0));
        _mm_store_si128(reinterpret_cast<__m128i*>(a10), _mm_add_epi32(y0, x1));
        _mm_store_si128(reinterpret_cast<__m128i*>(a01), _mm_add_epi32(y1, x0));
        _mm_store_si128(reinterpret_cast<__m128i*>(a11), _mm_add_epi32(y1, x1));
        const std::uint32_t* p = src.texels;
        auto texel = [&](const std::int32_t* a, int k) { return static_cast<int>(p[a[k]]); };
        tex_top = _mm256_setr_epi32(texel(a00, 0), texel(a10, 0), texel(a00, 1), texel(a10, 1), texel(a00, 2),
                                    texel(a10, 2), texel(a00, 3), texel(a10, 3));
        tex_bottom = _mm256_setr_epi32(texel(a01, 0), texel(a11, 0), texel(a01, 1), texel(a11, 1), texel(a01, 2),
                                       texel(a11, 2), texel(a01, 3), texel(a11, 3));
    }
    return Gathered{tex_top, tex_bottom, fx, fy};
}

template <RowBlend Blend, bool Opaque>
__attribute__((always_inline)) inline void filter_four_at(const Gathered& g, std::uint32_t* dst,
                                                                          const Blending& blending)
{
    const __m128i whole = _mm_set1_epi32(128);
    __m256i fy_02, fy_13, across_02, across_13;
    spread(_mm_or_si128(_mm_slli_epi32(g.fy, 16), g.fy), fy_02, fy_13);
    spread(_mm_or_si128(_mm_slli_epi32(g.fx, 16), _mm_sub_epi32(whole, g.fx)), across_02, across_13);
    filter_four<Blend, Opaque>(g.top, g.bottom, fy_02, fy_13, across_02, across_13, dst, blending);
}

// A group that reads a key texel: filtered as if it read none, then each
// pixel that does is drawn as bilinear_across draws it, from the pixel as it
// was: nothing where its nearest texel is a key texel, else the mix of the
// others.
template <RowBlend Blend, bool Opaque>
__attribute__((noinline)) void filter_keyed(const TurnedSource& src,
                                                                            const Gathered& g, std::uint32_t* dst,
                                                                            const Blending& blending)
{
    // Every texel the key: each pixel's nearest is one, and none is drawn.
    const __m256i colour = _mm256_set1_epi32(0x00FFFFFF), key = _mm256_set1_epi32(static_cast<int>(src.key));
    // Bit j set where texel j of the pairs is the key.
    const unsigned top_keys = static_cast<unsigned>(_mm256_movemask_ps(
        _mm256_castsi256_ps(_mm256_cmpeq_epi32(_mm256_and_si256(g.top, colour), key))));
    const unsigned bottom_keys = static_cast<unsigned>(_mm256_movemask_ps(
        _mm256_castsi256_ps(_mm256_cmpeq_epi32(_mm256_and_si256(g.bottom, colour), key))));
    if ((top_keys & bottom_keys) == 0xFFu)
        return;
    alignas(32) std::uint32_t top[8], bottom[8];
    alignas(16) std::uint32_t fx[4], fy[4];
    _mm256_store_si256(reinterpret_cast<__m256i*>(top), g.top);
    _mm256_store_si256(reinterpret_cast<__m256i*>(bottom), g.bottom);
    _mm_store_si128(reinterpret_cast<__m128i*>(fx), g.fx);
    _mm_store_si128(reinterpret_cast<__m128i*>(fy), g.fy);
    const std::uint32_t before[4] = {dst[0], dst[1], dst[2], dst[3]};
    filter_four_at<Blend, Opaque>(g, dst, blending);
    for (int k = 0; k < 4; ++k) {
        const std::uint32_t c00 = top[2 * k], c10 = top[2 * k + 1], c01 = bottom[2 * k], c11 = bottom[2 * k + 1];
        const unsigned skip = ((top_keys >> (2 * k)) & 3u) | (((bottom_keys >> (2 * k)) & 3u) << 2);
        if (!skip)
            continue;
        const unsigned nearest = (fx[k] >= 64u ? 1u : 0u) | (fy[k] >= 64u ? 2u : 0u);
        if (skip & (1u << nearest)) {
            dst[k] = before[k];
            continue;
        }
        const std::uint32_t texel = bilinear_without_sse2(c00, c10, c01, c11, fx[k], fy[k], skip);
        if constexpr (Blend == RowBlend::opaque)
            dst[k] = texel & COLOUR_BITS;
        else
            dst[k] = blend_alpha_plain(texel, before[k],
                                       Blend == RowBlend::own_alpha ? mul255(texel >> 24, src.alpha) : src.alpha);
    }
}

template <RowBlend Blend, bool Opaque, bool Keyed>
__attribute__((always_inline)) inline void finish_four(const TurnedSource& src, const Gathered& g,
                                                                       std::uint32_t* dst, const Blending& blending)
{
    const __m256i tex_top = g.top, tex_bottom = g.bottom;
    if constexpr (Keyed) {
        if (any_key(tex_top, tex_bottom, src.key)) {
            filter_keyed<Blend, Opaque>(src, g, dst, blending);
            return;
        }
    }
    if constexpr (Blend == RowBlend::own_alpha) {
        if (all_see_through(tex_top, tex_bottom)) {
            clear_alpha_bytes(dst);
            return;
        }
    }
    filter_four_at<Blend, Opaque>(g, dst, blending);
}

template <RowBlend Blend, bool Opaque, bool Keyed>
int affine_turned(const TurnedSource& src, std::uint32_t* dst, int from, int to,
                                                  std::int32_t& s, std::int32_t& t, std::int32_t ds, std::int32_t dt)
{
    const Blending blending = blending_for(src.alpha);
    const __m128i steps = _mm_setr_epi32(0, 1, 2, 3);
    const __m128i s_steps = _mm_mullo_epi32(steps, _mm_set1_epi32(ds));
    const __m128i t_steps = _mm_mullo_epi32(steps, _mm_set1_epi32(dt));
    // Wrapping 32-bit sums, as stepping one pixel at a time makes them.
    const auto s_ahead = static_cast<std::int32_t>(4u * static_cast<std::uint32_t>(ds));
    const auto t_ahead = static_cast<std::int32_t>(4u * static_cast<std::uint32_t>(dt));
    int i = from;
    std::uint32_t s_now = static_cast<std::uint32_t>(s), t_now = static_cast<std::uint32_t>(t);
    // Each group's texels are read while the group before it is drawn; only
    // groups inside the span are read, their texels known to lie inside.
    Gathered now{};
    if (i + 4 <= to)
        now = gather_four<false>(src, _mm_add_epi32(_mm_set1_epi32(static_cast<int>(s_now)), s_steps),
                                 _mm_add_epi32(_mm_set1_epi32(static_cast<int>(t_now)), t_steps));
    for (; i + 4 <= to; i += 4) {
        const std::uint32_t s_next = s_now + static_cast<std::uint32_t>(s_ahead);
        const std::uint32_t t_next = t_now + static_cast<std::uint32_t>(t_ahead);
        Gathered next = now;
        if (i + 8 <= to)
            next = gather_four<false>(src, _mm_add_epi32(_mm_set1_epi32(static_cast<int>(s_next)), s_steps),
                                      _mm_add_epi32(_mm_set1_epi32(static_cast<int>(t_next)), t_steps));
        finish_four<Blend, Opaque, Keyed>(src, now, dst + i, blending);
        s_now = s_next, t_now = t_next;
        now = next;
    }
    s = static_cast<std::int32_t>(s_now);
    t = static_cast<std::int32_t>(t_now);
    return i;
}

// The homogeneous coordinates of four pixels from the first one's, stepped
// one pixel at a time as the single-pixel loop steps them; the next group's
// first in next. A pixel's coordinates are the lanes of one vector (s, t, w,
// 0), so one add steps all three, each lane rounded as its own add would be.
struct FourSteps {
    __m256d s, t, w;
    __m256d next;
};

__attribute__((always_inline)) inline FourSteps four_steps(__m256d first, __m256d step)
{
    const __m256d p1 = _mm256_add_pd(first, step), p2 = _mm256_add_pd(p1, step), p3 = _mm256_add_pd(p2, step);
    const __m256d sw01 = _mm256_unpacklo_pd(first, p1), sw23 = _mm256_unpacklo_pd(p2, p3);
    const __m256d t01 = _mm256_unpackhi_pd(first, p1), t23 = _mm256_unpackhi_pd(p2, p3);
    return FourSteps{_mm256_permute2f128_pd(sw01, sw23, 0x20), _mm256_permute2f128_pd(t01, t23, 0x20),
                     _mm256_permute2f128_pd(sw01, sw23, 0x31), _mm256_add_pd(p3, step)};
}

// gather_four<true> for the perspective loop: where every pair of the group
// lies inside, each row's four pairs come in one gather (lane k of the
// 64-bit lanes is pixel k's pair, the layout load_pairs gives).
__attribute__((always_inline)) inline Gathered gather_perspective(const TurnedSource& src, __m128i s, __m128i t,
                                                                  __m128i s_inside, __m128i t_inside)
{
    const __m128i half_texel = _mm_set1_epi32(32768);
    const __m128i sx = _mm_sub_epi32(s, half_texel), ty = _mm_sub_epi32(t, half_texel);
    // Inside where 0 <= sx <= s_inside = (width - 1) * 65536 - 1, and the same for ty.
    const __m128i out = _mm_or_si128(_mm_or_si128(_mm_srai_epi32(_mm_or_si128(sx, ty), 31), _mm_cmpgt_epi32(sx, s_inside)),
                                     _mm_cmpgt_epi32(ty, t_inside));
    if (!_mm_testz_si128(out, out))
        return gather_four<true>(src, s, t);
    const __m128i fraction = _mm_set1_epi32(127);
    const __m128i ix = _mm_srai_epi32(sx, 16), iy = _mm_srai_epi32(ty, 16);
    const __m128i row_and_one = _mm_set1_epi32(static_cast<int>((1u << 16) | static_cast<std::uint32_t>(src.pitch)));
    // iy * pitch + ix in one multiply-add: both and the pitch fit 16 bits.
    const __m128i at = _mm_madd_epi16(_mm_or_si128(iy, _mm_slli_epi32(ix, 16)), row_and_one);
    const std::uint32_t* p = src.texels;
    const std::uint32_t* q = src.texels + src.pitch;
    const std::int64_t a01 = _mm_cvtsi128_si64(at), a23 = _mm_extract_epi64(at, 1);
    const auto a0 = static_cast<std::int32_t>(a01), a1 = static_cast<std::int32_t>(a01 >> 32);
    const auto a2 = static_cast<std::int32_t>(a23), a3 = static_cast<std::int32_t>(a23 >> 32);
    return Gathered{_mm256_set_m128i(load_pairs(p + a2, p + a3), load_pairs(p + a0, p + a1)),
                    _mm256_set_m128i(load_pairs(q + a2, q + a3), load_pairs(q + a0, q + a1)),
                    _mm_and_si128(_mm_srli_epi32(sx, 9), fraction), _mm_and_si128(_mm_srli_epi32(ty, 9), fraction)};
}

template <RowBlend Blend, bool Opaque, bool Keyed>
int perspective_turned(const TurnedSource& source, std::uint32_t* dst, int from, int to,
                                                       PerspectiveSteps& steps)
{
    // Local copies: a store to dst might otherwise reach the source's sizes
    // or the steps, which the loop would then read again for every group.
    const TurnedSource src = source;
    const PerspectiveSteps c = steps;
    const Blending blending = blending_for(src.alpha);
    const __m256d low = _mm256_set1_pd(-2.0), s_high = _mm256_set1_pd(c.s_max), t_high = _mm256_set1_pd(c.t_max);
    const __m256d one = _mm256_set1_pd(1.0), fixed = _mm256_set1_pd(65536.0);
    const __m128i s_inside = _mm_set1_epi32((src.width - 1) * 65536 - 1);
    const __m128i t_inside = _mm_set1_epi32((src.height - 1) * 65536 - 1);
    // Each group's coordinates are divided while the group before it is drawn.
    const __m256d step = _mm256_setr_pd(c.dns, c.dnt, c.dw, 0.0);
    FourSteps now = four_steps(_mm256_setr_pd(c.ns, c.nt, c.w, 0.0), step);
    __m256d r = _mm256_div_pd(one, now.w);
    int i = from;
    for (; i + 4 <= to; i += 4) {
        // max and min keep v where v > -2 and v < high, else the bound (NaN goes low).
        const __m128i si = _mm256_cvtpd_epi32(
            _mm256_mul_pd(_mm256_min_pd(_mm256_max_pd(_mm256_mul_pd(now.s, r), low), s_high), fixed));
        const __m128i ti = _mm256_cvtpd_epi32(
            _mm256_mul_pd(_mm256_min_pd(_mm256_max_pd(_mm256_mul_pd(now.t, r), low), t_high), fixed));
        const FourSteps next = four_steps(now.next, step);
        const __m256d next_r = _mm256_div_pd(one, next.w);
        finish_four<Blend, Opaque, Keyed>(src, gather_perspective(src, si, ti, s_inside, t_inside), dst + i, blending);
        now = next;
        r = next_r;
    }
    steps.ns = _mm256_cvtsd_f64(now.s), steps.nt = _mm256_cvtsd_f64(now.t), steps.w = _mm256_cvtsd_f64(now.w);
    return i;
}

// Four nearest texels over dst for a turned span whose texels lie inside:
// blended as blend_pixel blends them (black where Shadow), a key texel
// leaving its pixel as it is.
template <RowBlend Blend, bool Opaque, bool Keyed, bool Shadow>
int nearest_affine(const TurnedSource& src, std::uint32_t* dst, int from, int to,
                                                   std::int32_t& s, std::int32_t& t, std::int32_t ds,
                                                   std::int32_t dt)
{
    const __m256i opacity = _mm256_set1_epi16(static_cast<short>(src.alpha));
    const __m256i round = _mm256_set1_epi16(128);
    const __m128i colour = _mm_set1_epi32(0x00FFFFFF);
    const __m128i key = _mm_set1_epi32(static_cast<int>(src.key));
    const __m128i row_and_one = _mm_set1_epi32(static_cast<int>((1u << 16) | static_cast<std::uint32_t>(src.pitch)));
    const __m128i steps = _mm_setr_epi32(0, 1, 2, 3);
    const __m128i s_steps = _mm_mullo_epi32(steps, _mm_set1_epi32(ds));
    const __m128i t_steps = _mm_mullo_epi32(steps, _mm_set1_epi32(dt));
    // Wrapping 32-bit sums, as stepping one pixel at a time makes them.
    const std::uint32_t s_ahead = 4u * static_cast<std::uint32_t>(ds), t_ahead = 4u * static_cast<std::uint32_t>(dt);
    std::uint32_t s_now = static_cast<std::uint32_t>(s), t_now = static_cast<std::uint32_t>(t);
    const std::uint32_t* p = src.texels;
    int i = from;
    for (; i + 4 <= to; i += 4, s_now += s_ahead, t_now += t_ahead) {
        const __m128i sv = _mm_add_epi32(_mm_set1_epi32(static_cast<int>(s_now)), s_steps);
        const __m128i tv = _mm_add_epi32(_mm_set1_epi32(static_cast<int>(t_now)), t_steps);
        // y * pitch + x in one multiply-add: both and the pitch fit 16 bits.
        alignas(16) std::int32_t at[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(at),
                        _mm_madd_epi16(_mm_or_si128(_mm_srai_epi32(tv, 16), _mm_slli_epi32(_mm_srai_epi32(sv, 16), 16)),
                                       row_and_one));
        const __m128i texels = _mm_setr_epi32(static_cast<int>(p[at[0]]), static_cast<int>(p[at[1]]),
                                              static_cast<int>(p[at[2]]), static_cast<int>(p[at[3]]));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        __m128i out;
        if constexpr (Shadow) {
            out = _mm_setzero_si128();
        } else if constexpr (Blend == RowBlend::opaque) {
            out = _mm_and_si128(texels, colour);
        } else {
            const __m256i s16 = _mm256_cvtepu8_epi16(texels);
            const __m256i d16 = _mm256_cvtepu8_epi16(d);
            __m256i a = opacity;
            if constexpr (Blend == RowBlend::own_alpha) {
                a = spread_alpha(s16);
                if constexpr (!Opaque) {
                    a = _mm256_add_epi16(_mm256_mullo_epi16(a, opacity), round);
                    a = _mm256_mulhi_epu16(a, _mm256_set1_epi16(257));
                }
            }
            // s * a + d * (255 - a) as d * 255 + (s - d) * a, equal modulo 2^16.
            __m256i m = _mm256_add_epi16(_mm256_sub_epi16(_mm256_slli_epi16(d16, 8), d16),
                                         _mm256_mullo_epi16(_mm256_sub_epi16(s16, d16), a));
            m = _mm256_mulhi_epu16(_mm256_add_epi16(m, round), _mm256_set1_epi16(257));
            const __m256i bytes = _mm256_permute4x64_epi64(_mm256_packus_epi16(m, m), 0x08);
            out = _mm_and_si128(_mm256_castsi256_si128(bytes), colour);
        }
        if constexpr (Keyed)
            out = _mm_blendv_epi8(out, d, _mm_cmpeq_epi32(_mm_and_si128(texels, colour), key));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), out);
    }
    s = static_cast<std::int32_t>(s_now);
    t = static_cast<std::int32_t>(t_now);
    return i;
}

// Calls run.operator()<Blend, Opaque, Keyed>() for the blend, whether own
// alpha comes at full opacity, and the key.
template <class Run>
int by_blend(RowBlend blend, std::uint32_t alpha, bool keyed, Run run)
{
    auto key = [&]<RowBlend B, bool Opaque>() {
        return keyed ? run.template operator()<B, Opaque, true>() : run.template operator()<B, Opaque, false>();
    };
    switch (blend) {
    case RowBlend::opaque: return key.template operator()<RowBlend::opaque, false>();
    case RowBlend::constant_alpha: return key.template operator()<RowBlend::constant_alpha, false>();
    case RowBlend::own_alpha: break;
    }
    return alpha == 255 ? key.template operator()<RowBlend::own_alpha, true>()
                        : key.template operator()<RowBlend::own_alpha, false>();
}

} // namespace

int bilinear_along_rows_avx2(const std::uint32_t* top, const std::uint32_t* bottom, std::uint32_t fy,
                             std::uint32_t* dst, int from, int to, std::int32_t& s, std::int32_t ds, RowBlend blend,
                             std::uint32_t alpha)
{
    return by_blend(blend, alpha, false, [&]<RowBlend Blend, bool Opaque, bool>() {
        return stepping<Blend, Opaque>(top, bottom, fy, dst, from, to, s, ds, alpha);
    });
}

int bilinear_by_table_avx2(const std::uint32_t* top, const std::uint32_t* bottom, std::uint32_t fy,
                           std::uint32_t* dst, int count, const ColumnTable& table, RowBlend blend,
                           std::uint32_t alpha)
{
    return by_blend(blend, alpha, false, [&]<RowBlend Blend, bool Opaque, bool>() {
        if (table.mixed_columns > 0)
            return by_mixed_columns<Blend, Opaque>(dst, count, table, alpha);
        return by_table<Blend, Opaque>(top, bottom, fy, dst, count, table, alpha);
    });
}

// t * 128 + (b - t) * fy in each 16-bit channel, as filter_four mixes a column.
void mix_columns_avx2(const std::uint32_t* top, const std::uint32_t* bottom,
                                                      std::uint32_t fy, ColumnTable& table)
{
    const std::uint32_t* t = top + table.first_column;
    const std::uint32_t* b = bottom + table.first_column;
    std::uint16_t* mixed = table.mixed;
    const int columns = table.mixed_columns;
    const __m256i fraction = _mm256_set1_epi16(static_cast<short>(fy));
    int c = 0;
    for (; c + 4 <= columns; c += 4) {
        const __m256i t16 = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(t + c)));
        const __m256i b16 = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(b + c)));
        const __m256i mix =
            _mm256_add_epi16(_mm256_slli_epi16(t16, 7), _mm256_mullo_epi16(_mm256_sub_epi16(b16, t16), fraction));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(mixed + 4 * c), mix);
    }
    mix_columns_plain(t, b, fy, mixed, c, columns);
}

int bilinear_turned_avx2(const TurnedSource& src, std::uint32_t* dst, int from, int to, std::int32_t& s,
                         std::int32_t& t, std::int32_t ds, std::int32_t dt)
{
    return by_blend(src.blend, src.alpha, src.keyed, [&]<RowBlend Blend, bool Opaque, bool Keyed>() {
        return affine_turned<Blend, Opaque, Keyed>(src, dst, from, to, s, t, ds, dt);
    });
}

int bilinear_perspective_avx2(const TurnedSource& src, std::uint32_t* dst, int from, int to, PerspectiveSteps& c)
{
    return by_blend(src.blend, src.alpha, src.keyed, [&]<RowBlend Blend, bool Opaque, bool Keyed>() {
        return perspective_turned<Blend, Opaque, Keyed>(src, dst, from, to, c);
    });
}

int nearest_turned_avx2(const TurnedSource& src, bool shadow, std::uint32_t* dst, int from, int to,
                        std::int32_t& s, std::int32_t& t, std::int32_t ds, std::int32_t dt)
{
    if (shadow) {
        return src.keyed ? nearest_affine<RowBlend::opaque, false, true, true>(src, dst, from, to, s, t, ds, dt)
                         : nearest_affine<RowBlend::opaque, false, false, true>(src, dst, from, to, s, t, ds, dt);
    }
    return by_blend(src.blend, src.alpha, src.keyed, [&]<RowBlend Blend, bool Opaque, bool Keyed>() {
        return nearest_affine<Blend, Opaque, Keyed, false>(src, dst, from, to, s, t, ds, dt);
    });
}

} // namespace rt::display

#endif
