// The row loops in AVX2, eight pixels a step, for the processors that have
// it (chosen at run time; CMake compiles this file alone for AVX2). The same
// pixels as the portable loops.
#include "display/row_runs.h"

#if defined(ATELIER_AVX2_LOOPS)

#include <immintrin.h>

namespace rt::display {

namespace {

void fill_avx2(std::uint32_t* dst, std::size_t count, std::uint32_t value)
{
    if (count >= STRING_FILL_PIXELS && string_fill(dst, count, value))
        return;
    std::size_t i = 0;
    while (i < count && (reinterpret_cast<std::uintptr_t>(dst + i) & 31u) != 0)
        dst[i++] = value;
    const __m256i v = _mm256_set1_epi32(static_cast<int>(value));
    for (; i + 32 <= count; i += 32) {
        _mm256_store_si256(reinterpret_cast<__m256i*>(dst + i), v);
        _mm256_store_si256(reinterpret_cast<__m256i*>(dst + i + 8), v);
        _mm256_store_si256(reinterpret_cast<__m256i*>(dst + i + 16), v);
        _mm256_store_si256(reinterpret_cast<__m256i*>(dst + i + 24), v);
    }
    for (; i + 8 <= count; i += 8)
        _mm256_store_si256(reinterpret_cast<__m256i*>(dst + i), v);
    for (; i < count; ++i)
        dst[i] = value;
}

// The loops read four vectors before writing any: a store followed at once
// by a load whose address matches it in the low 12 bits stalls the load,
// and rows of a sprite and of the screen meet that way often. A row's last
// 1 to 7 pixels are one step ending at the row's end, overlapping pixels
// already done, which is harmless as each step gives the same result twice.

inline __m256i masked_load_avx2(const std::uint32_t* src, __m256i mask)
{
    return _mm256_and_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(src)), mask);
}

inline void store_avx2(std::uint32_t* dst, __m256i v)
{
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst), v);
}

// The source's colour where it is not the key, else what the target holds.
inline __m256i keyed_select_avx2(__m256i s, const std::uint32_t* dst, __m256i key)
{
    const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst));
    return _mm256_blendv_epi8(s, d, _mm256_cmpeq_epi32(s, key));
}

void copy_opaque_avx2(std::uint32_t* dst, const std::uint32_t* src,
                                                       std::size_t count)
{
    const __m256i mask = _mm256_set1_epi32(static_cast<int>(COLOUR_BITS));
    if (count < 8) {
        // 1 to 7 pixels as two steps of 4, 2 or 1 that may overlap, both read
        // before either is written. Not through a lane mask: a masked store
        // is slow on some processors (many micro-operations on AMD's).
        if (count >= 4) {
            const __m128i m = _mm256_castsi256_si128(mask);
            const __m128i a = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src)), m);
            const __m128i b = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src + count - 4)), m);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), a);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + count - 4), b);
        } else if (count >= 2) {
            const __m128i m = _mm256_castsi256_si128(mask);
            const __m128i a = _mm_and_si128(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(src)), m);
            const __m128i b = _mm_and_si128(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(src + count - 2)), m);
            _mm_storel_epi64(reinterpret_cast<__m128i*>(dst), a);
            _mm_storel_epi64(reinterpret_cast<__m128i*>(dst + count - 2), b);
        } else if (count == 1) {
            dst[0] = src[0] & COLOUR_BITS;
        }
        return;
    }
    std::size_t i = 0;
    for (; i + 32 <= count; i += 32) {
        const __m256i a = masked_load_avx2(src + i, mask), b = masked_load_avx2(src + i + 8, mask);
        const __m256i c = masked_load_avx2(src + i + 16, mask), d = masked_load_avx2(src + i + 24, mask);
        store_avx2(dst + i, a);
        store_avx2(dst + i + 8, b);
        store_avx2(dst + i + 16, c);
        store_avx2(dst + i + 24, d);
    }
    for (; i + 8 <= count; i += 8)
        store_avx2(dst + i, masked_load_avx2(src + i, mask));
    if (i < count)
        store_avx2(dst + count - 8, masked_load_avx2(src + count - 8, mask));
}

void copy_keyed_avx2(std::uint32_t* dst, const std::uint32_t* src,
                                                      std::size_t count, std::uint32_t key)
{
    if (count < 8) {
        for (std::size_t i = 0; i < count; ++i) {
            const std::uint32_t s = src[i] & COLOUR_BITS;
            if (s != (key & COLOUR_BITS))
                dst[i] = s;
        }
        return;
    }
    const __m256i mask = _mm256_set1_epi32(static_cast<int>(COLOUR_BITS));
    const __m256i k = _mm256_set1_epi32(static_cast<int>(key & COLOUR_BITS));
    std::size_t i = 0;
    for (; i + 32 <= count; i += 32) {
        const __m256i a = masked_load_avx2(src + i, mask), b = masked_load_avx2(src + i + 8, mask);
        const __m256i c = masked_load_avx2(src + i + 16, mask), d = masked_load_avx2(src + i + 24, mask);
        const __m256i ra = keyed_select_avx2(a, dst + i, k), rb = keyed_select_avx2(b, dst + i + 8, k);
        const __m256i rc = keyed_select_avx2(c, dst + i + 16, k), rd = keyed_select_avx2(d, dst + i + 24, k);
        store_avx2(dst + i, ra);
        store_avx2(dst + i + 8, rb);
        store_avx2(dst + i + 16, rc);
        store_avx2(dst + i + 24, rd);
    }
    for (; i + 8 <= count; i += 8)
        store_avx2(dst + i, keyed_select_avx2(masked_load_avx2(src + i, mask), dst + i, k));
    if (i < count) {
        const std::size_t last = count - 8;
        store_avx2(dst + last, keyed_select_avx2(masked_load_avx2(src + last, mask), dst + last, k));
    }
}


void fill_unkeyed_avx2(std::uint32_t* dst, const std::uint32_t* src,
                                                        std::size_t count, std::uint32_t key, std::uint32_t value)
{
    const __m256i mask = _mm256_set1_epi32(static_cast<int>(COLOUR_BITS));
    const __m256i k = _mm256_set1_epi32(static_cast<int>(key & COLOUR_BITS));
    const __m256i v = _mm256_set1_epi32(static_cast<int>(value));
    std::size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + i));
        store_avx2(dst + i, _mm256_blendv_epi8(v, d, _mm256_cmpeq_epi32(masked_load_avx2(src + i, mask), k)));
    }
    for (; i < count; ++i)
        if ((src[i] & COLOUR_BITS) != (key & COLOUR_BITS))
            dst[i] = value;
}

__attribute__((flatten)) void copy_opaque_rows_avx2(std::uint32_t* dst, std::ptrdiff_t dst_pitch,
                                                                     const std::uint32_t* src,
                                                                     std::ptrdiff_t src_pitch, std::size_t count,
                                                                     int rows)
{
    copy_rows<copy_opaque_avx2>(dst, dst_pitch, src, src_pitch, count, rows);
}

__attribute__((flatten)) void run_rows_avx2(const RunJob& j) { run_rows<copy_opaque_avx2, copy_keyed_avx2>(j); }

} // namespace

const RowLoops row_loops_avx2 = {fill_avx2,         copy_opaque_avx2,      copy_keyed_avx2,
                                 fill_unkeyed_avx2, copy_opaque_rows_avx2, run_rows_avx2};

} // namespace rt::display

#endif
