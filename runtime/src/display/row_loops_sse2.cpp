// The row loops in SSE2, four pixels a step: the baseline on x86-64, and NEON
// through SIMDe on 64-bit ARM. The same pixels as the portable loops.
#include "display/row_runs.h"

#if defined(ATELIER_SSE2_LOOPS)

namespace rt::display {

namespace {

// On x86 a long fill ends in string_fill. Every other fill runs a scalar head, aligned stores of
// 16 and then 4 pixels, and a scalar tail, and a count of 0 falls through them all.
void fill_sse2(std::uint32_t* dst, std::size_t count, std::uint32_t value)
{
    // The count is tested first, so shorter fills never reach string_fill. Where it returns false
    // it has written nothing, and the loops below do the whole fill.
    if (count >= STRING_FILL_PIXELS && string_fill(dst, count, value))
        return;
    // At most 3 pixels go here: a dst whose address ends in 4 takes three. The count test stops a
    // fill that ends before the boundary.
    std::size_t i = 0;
    // Scalar head up to a 16-byte boundary, so the main loop stores aligned.
    while (i < count && (reinterpret_cast<std::uintptr_t>(dst + i) & 15u) != 0)
        dst[i++] = value;
    const __m128i v = _mm_set1_epi32(static_cast<int>(value));
    // The aligned store faults on an address that is not a multiple of 16, and steps of 4 or 16
    // pixels keep the alignment the head reached. With count 30 and a head of 3, this loop writes
    // 3 to 18, the next 19 to 26, and the last 27 to 29. Comparing i + 16 with count, not i with
    // count - 16, keeps a short count from wrapping below zero.
    for (; i + 16 <= count; i += 16) {
        _mm_store_si128(reinterpret_cast<__m128i*>(dst + i), v);
        _mm_store_si128(reinterpret_cast<__m128i*>(dst + i + 4), v);
        _mm_store_si128(reinterpret_cast<__m128i*>(dst + i + 8), v);
        _mm_store_si128(reinterpret_cast<__m128i*>(dst + i + 12), v);
    }
    for (; i + 4 <= count; i += 4)
        _mm_store_si128(reinterpret_cast<__m128i*>(dst + i), v);
    for (; i < count; ++i)
        dst[i] = value;
}

// Like the AVX2 loops (row_loops_avx2.cpp), these read four vectors before writing any.
inline __m128i masked_load_sse2(const std::uint32_t* src, __m128i mask)
{
    // Rows may start at any pixel, so the load is unaligned.
    return _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src)), mask);
}

inline void store_sse2(std::uint32_t* dst, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), v); }

// With count 23 the loops cover 0 to 15 and 16 to 19, and the final step rewrites 19 along with 20
// to 22. Below 4 pixels that step would start before the row, so those are copied singly.
void copy_opaque_sse2(std::uint32_t* dst, const std::uint32_t* src, std::size_t count)
{
    const __m128i mask = _mm_set1_epi32(static_cast<int>(COLOUR_BITS));
    std::size_t i = 0;
    for (; i + 16 <= count; i += 16) {
        const __m128i a = masked_load_sse2(src + i, mask), b = masked_load_sse2(src + i + 4, mask);
        const __m128i c = masked_load_sse2(src + i + 8, mask), d = masked_load_sse2(src + i + 12, mask);
        store_sse2(dst + i, a);
        store_sse2(dst + i + 4, b);
        store_sse2(dst + i + 8, c);
        store_sse2(dst + i + 12, d);
    }
    for (; i + 4 <= count; i += 4)
        store_sse2(dst + i, masked_load_sse2(src + i, mask));
    // The last 1 to 3 pixels as one step ending at the row's end, as in the AVX2 loops.
    if (i < count && count >= 4)
        store_sse2(dst + count - 4, masked_load_sse2(src + count - 4, mask));
    else
        for (; i < count; ++i)
            dst[i] = src[i] & COLOUR_BITS;
}

// The source's colour where it is not the key, else what the target holds.
inline __m128i keyed_select_sse2(__m128i s, const std::uint32_t* dst, __m128i key)
{
    // Both s and key must come without alpha, or the whole-pixel compare would miss a key colour
    // whose alpha differs.
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst));
    const __m128i hit = _mm_cmpeq_epi32(s, key);
    // SSE2 has no blend instruction, so the all-ones or all-zeros lanes of hit pick d or s bit by
    // bit.
    return _mm_or_si128(_mm_and_si128(hit, d), _mm_andnot_si128(hit, s));
}

// A vector step also writes back the target pixels it keeps, so nothing else may write this
// stretch of the row meanwhile. The scalar tail skips them instead.
void copy_keyed_sse2(std::uint32_t* dst, const std::uint32_t* src, std::size_t count, std::uint32_t key)
{
    const __m128i mask = _mm_set1_epi32(static_cast<int>(COLOUR_BITS));
    const __m128i k = _mm_set1_epi32(static_cast<int>(key & COLOUR_BITS));
    std::size_t i = 0;
    for (; i + 16 <= count; i += 16) {
        const __m128i a = masked_load_sse2(src + i, mask), b = masked_load_sse2(src + i + 4, mask);
        const __m128i c = masked_load_sse2(src + i + 8, mask), d = masked_load_sse2(src + i + 12, mask);
        const __m128i ra = keyed_select_sse2(a, dst + i, k), rb = keyed_select_sse2(b, dst + i + 4, k);
        const __m128i rc = keyed_select_sse2(c, dst + i + 8, k), rd = keyed_select_sse2(d, dst + i + 12, k);
        store_sse2(dst + i, ra);
        store_sse2(dst + i + 4, rb);
        store_sse2(dst + i + 8, rc);
        store_sse2(dst + i + 12, rd);
    }
    for (; i + 4 <= count; i += 4)
        store_sse2(dst + i, keyed_select_sse2(masked_load_sse2(src + i, mask), dst + i, k));
    for (; i < count; ++i) {
        const std::uint32_t s = src[i] & COLOUR_BITS;
        if (s != (key & COLOUR_BITS))
            dst[i] = s;
    }
}


void fill_unkeyed_sse2(std::uint32_t* dst, const std::uint32_t* src, std::size_t count, std::uint32_t key,
                       std::uint32_t value)
{
    const __m128i mask = _mm_set1_epi32(static_cast<int>(COLOUR_BITS));
    const __m128i k = _mm_set1_epi32(static_cast<int>(key & COLOUR_BITS));
    // The value is stored as given, alpha byte included; only the source and key are masked, for
    // the compare.
    const __m128i v = _mm_set1_epi32(static_cast<int>(value));
    std::size_t i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        const __m128i hit = _mm_cmpeq_epi32(masked_load_sse2(src + i, mask), k);
        store_sse2(dst + i, _mm_or_si128(_mm_and_si128(hit, d), _mm_andnot_si128(hit, v)));
    }
    for (; i < count; ++i)
        if ((src[i] & COLOUR_BITS) != (key & COLOUR_BITS))
            dst[i] = value;
}

__attribute__((flatten)) void copy_opaque_rows_sse2(std::uint32_t* dst, std::ptrdiff_t dst_pitch,
                                                     const std::uint32_t* src, std::ptrdiff_t src_pitch,
                                                     std::size_t count, int rows)
{
    copy_rows<copy_opaque_sse2>(dst, dst_pitch, src, src_pitch, count, rows);
}

// Opaque runs are masked again here, which changes nothing as they are stored without alpha.
__attribute__((flatten)) void run_rows_sse2(const RunJob& j) { run_rows<copy_opaque_sse2, copy_keyed_sse2>(j); }

} // namespace

// The entries are positional and must follow the order of RowLoops. The extern declaration in the
// header gives this const external linkage.
const RowLoops row_loops_sse2 = {fill_sse2,         copy_opaque_sse2,      copy_keyed_sse2,
                                 fill_unkeyed_sse2, copy_opaque_rows_sse2, run_rows_sse2};

} // namespace rt::display

#endif
