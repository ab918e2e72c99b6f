// What the row loops of every form share: the loops over the rows of a copy
// and over the runs of a keyed blit, written once and compiled into each
// form's file with that form's row copies inlined.
#pragma once

#include "display/keyed_runs.h"
#include "display/row_loops.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace rt::display {

// A fill of at least this many pixels goes to the processor's string store,
// which writes whole lines as memset does; below it its start-up costs more
// than a loop of vector stores.
constexpr std::size_t STRING_FILL_PIXELS = 512;

// Fills count pixels with the x86 string store (rep stosl), as fast as memset
// for any value; false where the processor has none, for a loop to do it.
inline bool string_fill(std::uint32_t* dst, std::size_t count, std::uint32_t value)
{
#if defined(__x86_64__) || defined(__i386__)
    asm volatile("rep stosl" : "+D"(dst), "+c"(count) : "a"(value) : "memory");
    return true;
#else
    (void)dst, (void)count, (void)value;
    return false;
#endif
}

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

} // namespace rt::display
