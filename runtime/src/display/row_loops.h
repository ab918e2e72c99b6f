// The row loops of the blits and fills, in each form: plain C++, SSE2 and
// AVX2, each form's in its own file (row_loops_portable.cpp, _sse2.cpp,
// _avx2.cpp), which CMake compiles for that form. They run over one row of
// 32-bit pixels and hold no per-pixel calls; pixels.h wraps them as the
// drawing operations.
#pragma once

#include "display/loop_forms.h"
#include "display/surface.h"

#include <cstddef>
#include <cstdint>

namespace rt::display {

struct KeyedRuns;

// The rows of one keyed blit by runs. Target rows start at the first visible
// pixel, source rows at the sprite's column 0.
struct RunJob {
    std::uint32_t* to;
    std::ptrdiff_t to_pitch;
    const std::uint32_t* from;
    std::ptrdiff_t from_pitch;
    int src_y, rows, left, right; // source rows src_y.., visible columns [left, right)
    const KeyedRuns* runs;
};

struct RowLoops {
    // Sets count pixels from dst to value.
    void (*fill)(std::uint32_t* dst, std::size_t count, std::uint32_t value);
    // Copies count pixels, dropping the alpha byte.
    void (*copy_opaque)(std::uint32_t* dst, const std::uint32_t* src, std::size_t count);
    // Copies count pixels, dropping the alpha byte, except those whose colour is key's.
    void (*copy_keyed)(std::uint32_t* dst, const std::uint32_t* src, std::size_t count, std::uint32_t key);
    // Sets to value each of count pixels whose source colour is not key's.
    void (*fill_unkeyed)(std::uint32_t* dst, const std::uint32_t* src, std::size_t count, std::uint32_t key,
                         std::uint32_t value);
    // Copies rows rows of count pixels each, dropping the alpha byte; the
    // pitches are in pixels.
    void (*copy_opaque_rows)(std::uint32_t* dst, std::ptrdiff_t dst_pitch, const std::uint32_t* src,
                             std::ptrdiff_t src_pitch, std::size_t count, int rows);
    // Every row of a keyed blit by runs.
    void (*blit_runs)(const RunJob& job);
};

// The row loops of each form this build has.
extern const RowLoops row_loops_portable;
#if defined(ATELIER_SSE2_LOOPS)
extern const RowLoops row_loops_sse2;
#endif
#if defined(ATELIER_AVX2_LOOPS)
extern const RowLoops row_loops_avx2;
#endif

// The row loops of one form; the form must be one this build has.
RowLoops row_loops(LoopForm form);

} // namespace rt::display
