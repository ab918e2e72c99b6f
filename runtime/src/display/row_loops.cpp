// The row loops in their three forms. The portable ones define what each
// loop does; the SSE2 and AVX2 ones do the same a vector at a time.
#include "display/row_loops.h"

#include "display/keyed_runs.h"

#include <algorithm>
#include <cstring>

#if defined(ATELIER_AVX2_LOOPS)
#include <immintrin.h>
#endif

namespace rt::display {

namespace {

// ---------------------------------------------------------------- Portable

void fill_portable(std::uint32_t* dst, std::size_t count, std::uint32_t value) { std::fill_n(dst, count, value); }

void copy_opaque_portable(std::uint32_t* dst, const std::uint32_t* src, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
        dst[i] = src[i] & COLOUR_BITS;
}

void copy_keyed_portable(std::uint32_t* dst, const std::uint32_t* src, std::size_t count, std::uint32_t key)
{
    key &= COLOUR_BITS;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t s = src[i] & COLOUR_BITS;
        if (s != key)
            dst[i] = s;
    }
}

void fill_unkeyed_portable(std::uint32_t* dst, const std::uint32_t* src, std::size_t count, std::uint32_t key,
                           std::uint32_t value)
{
    key &= COLOUR_BITS;
    for (std::size_t i = 0; i < count; ++i)
        if ((src[i] & COLOUR_BITS) != key)
            dst[i] = value;
}

// ---------------------------------------------------------------- Keyed blits by runs

// One call for all rows of a copy, the row copy inlined (flatten), rather
// than a call through the table for each row.
template <void (*COPY_OPAQUE)(std::uint32_t*, const std::uint32_t*, std::size_t)>
__attribute__((always_inline)) inline void copy_rows(std::uint32_t* dst, std::ptrdiff_t dst_pitch,
                                                     const std::uint32_t* src, std::ptrdiff_t src_pitch,
                                                     std::size_t count, int rows)
{
    for (int row = 0; row < rows; ++row, dst += dst_pitch, src += src_pitch)
        COPY_OPAQUE(dst, src, count);
}

// Written once, compiled into each instruction set's loop with its copies
// inlined (flatten). The next run is read before the current one is copied:
// read after the copy's stores, its load would wait on them, and with it the
// addresses of the next copy.
template <void (*COPY_OPAQUE)(std::uint32_t*, const std::uint32_t*, std::size_t),
          void (*COPY_KEYED)(std::uint32_t*, const std::uint32_t*, std::size_t, std::uint32_t), bool Clipped>
__attribute__((always_inline)) inline void run_rows(const RunJob& j)
{
    // Locals, not members: the pixel stores could otherwise alias them.
    const KeyedRuns::Run* run = j.runs->runs.data() + j.runs->first[static_cast<std::size_t>(j.src_y)];
    const KeyedRuns::Run* const end =
        j.runs->runs.data() + j.runs->first[static_cast<std::size_t>(j.src_y) + static_cast<std::size_t>(j.rows)];
    const std::uint32_t* const opaque = j.runs->opaque.data();
    const std::uint32_t key = j.runs->key;
    const int left = j.left, right = j.right, src_y = j.src_y;
    const std::ptrdiff_t to_pitch = j.to_pitch, from_pitch = j.from_pitch;
    std::uint32_t* const to = j.to;
    const std::uint32_t* const from = j.from;
    if (run == end)
        return;
    KeyedRuns::Run r = *run;
    do {
        const KeyedRuns::Run next = run[1];
        const std::ptrdiff_t row = r.row - src_y;
        int a = r.start, b = r.end;
        if constexpr (Clipped) {
            a = std::max(a, left);
            b = std::min(b, right);
        }
        if (!Clipped || a < b) {
            std::uint32_t* const d = to + (row * to_pitch + (a - left));
            if (r.from >= 0)
                COPY_OPAQUE(d, opaque + (r.from + (a - r.start)), static_cast<std::size_t>(b - a));
            else
                COPY_KEYED(d, from + (row * from_pitch + a), static_cast<std::size_t>(b - a), key);
        }
        r = next;
    } while (++run != end);
}

// Unclipped blits, the common case, skip the clipping of every run.
template <void (*COPY_OPAQUE)(std::uint32_t*, const std::uint32_t*, std::size_t),
          void (*COPY_KEYED)(std::uint32_t*, const std::uint32_t*, std::size_t, std::uint32_t)>
__attribute__((always_inline)) inline void run_rows(const RunJob& j)
{
    if (j.left == 0 && j.right == j.runs->width)
        run_rows<COPY_OPAQUE, COPY_KEYED, false>(j);
    else
        run_rows<COPY_OPAQUE, COPY_KEYED, true>(j);
}

__attribute__((flatten)) void copy_opaque_rows_portable(std::uint32_t* dst, std::ptrdiff_t dst_pitch,
                                                         const std::uint32_t* src, std::ptrdiff_t src_pitch,
                                                         std::size_t count, int rows)
{
    copy_rows<copy_opaque_portable>(dst, dst_pitch, src, src_pitch, count, rows);
}

// The runs' pixels are stored without alpha, so a plain copy serves. Copies
// of a fixed size, which compilers turn into a few wide moves, the last one
// ending at the run's end and overlapping pixels already copied (harmless:
// the source is not the target).
void copy_as_is_portable(std::uint32_t* dst, const std::uint32_t* src, std::size_t count)
{
    if (count >= 16) {
        std::size_t i = 0;
        for (; i + 16 <= count; i += 16)
            std::memcpy(dst + i, src + i, 16 * sizeof *dst);
        if (i < count)
            std::memcpy(dst + count - 16, src + count - 16, 16 * sizeof *dst);
    } else if (count >= 8) {
        std::memcpy(dst, src, 8 * sizeof *dst);
        std::memcpy(dst + count - 8, src + count - 8, 8 * sizeof *dst);
    } else if (count >= 4) {
        std::memcpy(dst, src, 4 * sizeof *dst);
        std::memcpy(dst + count - 4, src + count - 4, 4 * sizeof *dst);
    } else if (count >= 2) {
        std::memcpy(dst, src, 2 * sizeof *dst);
        std::memcpy(dst + count - 2, src + count - 2, 2 * sizeof *dst);
    } else if (count == 1) {
        dst[0] = src[0];
    }
}

// flatten: the copies are inlined into the loop over the runs.
__attribute__((flatten)) void run_rows_portable(const RunJob& j) { run_rows<copy_as_is_portable, copy_keyed_portable>(j); }

#if defined(ATELIER_SSE2_LOOPS)

// ---------------------------------------------------------------- SSE2: the baseline on x86-64, NEON through SIMDe on ARM

void fill_sse2(std::uint32_t* dst, std::size_t count, std::uint32_t value)
{
    std::size_t i = 0;
    // Scalar head up to a 16-byte boundary, so the main loop stores aligned.
    while (i < count && (reinterpret_cast<std::uintptr_t>(dst + i) & 15u) != 0)
        dst[i++] = value;
    const __m128i v = _mm_set1_epi32(static_cast<int>(value));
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

// Like the AVX2 loops below, these read four vectors before writing any.
inline __m128i masked_load_sse2(const std::uint32_t* src, __m128i mask)
{
    return _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src)), mask);
}

inline void store_sse2(std::uint32_t* dst, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), v); }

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
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst));
    const __m128i hit = _mm_cmpeq_epi32(s, key);
    return _mm_or_si128(_mm_and_si128(hit, d), _mm_andnot_si128(hit, s));
}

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

__attribute__((flatten)) void run_rows_sse2(const RunJob& j) { run_rows<copy_opaque_sse2, copy_keyed_sse2>(j); }

#endif

#if defined(ATELIER_AVX2_LOOPS)

// ---------------------------------------------------------------- AVX2 (chosen at run time)

__attribute__((target("avx2"))) void fill_avx2(std::uint32_t* dst, std::size_t count, std::uint32_t value)
{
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

__attribute__((target("avx2"))) inline __m256i masked_load_avx2(const std::uint32_t* src, __m256i mask)
{
    return _mm256_and_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(src)), mask);
}

__attribute__((target("avx2"))) inline void store_avx2(std::uint32_t* dst, __m256i v)
{
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst), v);
}

// The source's colour where it is not the key, else what the target holds.
__attribute__((target("avx2"))) inline __m256i keyed_select_avx2(__m256i s, const std::uint32_t* dst, __m256i key)
{
    const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst));
    return _mm256_blendv_epi8(s, d, _mm256_cmpeq_epi32(s, key));
}

__attribute__((target("avx2"))) void copy_opaque_avx2(std::uint32_t* dst, const std::uint32_t* src,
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

__attribute__((target("avx2"))) void copy_keyed_avx2(std::uint32_t* dst, const std::uint32_t* src,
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


__attribute__((target("avx2"))) void fill_unkeyed_avx2(std::uint32_t* dst, const std::uint32_t* src,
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

__attribute__((target("avx2"), flatten)) void copy_opaque_rows_avx2(std::uint32_t* dst, std::ptrdiff_t dst_pitch,
                                                                     const std::uint32_t* src,
                                                                     std::ptrdiff_t src_pitch, std::size_t count,
                                                                     int rows)
{
    copy_rows<copy_opaque_avx2>(dst, dst_pitch, src, src_pitch, count, rows);
}

__attribute__((target("avx2"), flatten)) void run_rows_avx2(const RunJob& j) { run_rows<copy_opaque_avx2, copy_keyed_avx2>(j); }

#endif

} // namespace

RowLoops row_loops(LoopForm form)
{
    switch (form) {
    case LoopForm::portable: break;
#if defined(ATELIER_SSE2_LOOPS)
    case LoopForm::sse2: return {fill_sse2, copy_opaque_sse2, copy_keyed_sse2, fill_unkeyed_sse2, copy_opaque_rows_sse2, run_rows_sse2};
#else
    case LoopForm::sse2: break;
#endif
#if defined(ATELIER_AVX2_LOOPS)
    case LoopForm::avx2: return {fill_avx2, copy_opaque_avx2, copy_keyed_avx2, fill_unkeyed_avx2, copy_opaque_rows_avx2, run_rows_avx2};
#else
    case LoopForm::avx2: break;
#endif
    }
    return {fill_portable, copy_opaque_portable, copy_keyed_portable, fill_unkeyed_portable, copy_opaque_rows_portable, run_rows_portable};
}

} // namespace rt::display
