// The records that the quad loops of every form and the drawing around them
// share: what a span reads, its texel coordinates, an unturned quad's rows
// and the per-thread column table. Nothing here is a loop, so the files of
// each form (quad_loops_*.cpp, compiled each with its form's flags) and the
// shared code meet only in these types. The few inline helpers are always
// inlined: no file compiled for AVX2 leaves a copy another could take.
#pragma once

#include "display/loop_forms.h"

#include <cmath>
#include <cstdint>

namespace rt::display {

enum class RowBlend { opaque, constant_alpha, own_alpha };

// Where each pixel of a span on one pair of texture rows reads: the left texel
// of its pair and the horizontal weights (fx << 16 | 128 - fx). Filled once
// per unturned quad (or band of one) and shared by its rows; each drawing
// thread has its own.
//
// Where the span is several times wider than the columns it reads, each row
// first mixes its two texture rows once per column, and every pixel then
// mixes two of those: first_column and mixed_columns say which columns (the
// one after the last included), mixed_columns being 0 where pixels are
// filtered one by one. mixed holds one row's mixes, four 16-bit channels a
// column (AVX2 form only).
constexpr int COLUMN_TABLE_SIZE = 2048;
struct ColumnTable {
    std::int32_t index[COLUMN_TABLE_SIZE];
    std::uint32_t weight[COLUMN_TABLE_SIZE];
    int first_column = 0, mixed_columns = 0;
    std::uint16_t mixed[4 * COLUMN_TABLE_SIZE];
};

// What a turned span reads, for the AVX2 loops (quad_rows_avx2.h).
struct TurnedSource {
    const std::uint32_t* texels;
    int pitch, width, height;     // pitch in pixels
    bool keyed;
    std::uint32_t key;            // compared with the low 24 bits of a texel
    RowBlend blend;
    std::uint32_t alpha;          // the opacity, 0..255
};

// Homogeneous texel coordinates of a perspective span at its current pixel,
// their steps to the next pixel and the texture's border the divided ones
// are kept within.
struct PerspectiveSteps {
    double ns, nt, w, dns, dnt, dw;
    double s_max, t_max;
};

// What a span reads: the texture and the draw's constant settings.
struct SpanSource {
    const std::uint32_t* texels = nullptr;
    int pitch = 0;                // pixels per texture row
    int width = 0, height = 0;
    std::uint32_t key = 0;        // compared with the low 24 bits of a texel
    std::uint32_t alpha = 255;    // the opacity, 0..255
    int source_factor = 0, dest_factor = 0;
    // Keyed: the texel coordinates (16.16, unclamped) whose nearest texel may
    // be drawn, the box of the non-key texels; a pixel outside shows the key.
    std::int64_t box_s_low = INT64_MIN / 2, box_s_high = INT64_MAX / 2;
    std::int64_t box_t_low = INT64_MIN / 2, box_t_high = INT64_MAX / 2;
};

// Nearest integer, ties to even (the default rounding mode), of a value known
// to fit in 32 bits.
__attribute__((always_inline)) inline std::int32_t round_to_int(double v)
{
#if defined(__x86_64__) && defined(ATELIER_SSE2_LOOPS) // SIMDe rounds ties away from zero here
    return _mm_cvtsd_si32(_mm_set_sd(v));
#elif defined(__wasm__) // WebAssembly's nearest-even instruction; lrint there is a call
    return static_cast<std::int32_t>(__builtin_rint(v));
#else
    return static_cast<std::int32_t>(std::lrint(v));
#endif
}

// A texel coordinate in 16.16 fixed point, kept within the texture's border (NaN goes low).
__attribute__((always_inline)) inline std::int32_t texel_fixed(double v, double hi)
{
    v = v > -2.0 ? v : -2.0;
    v = v < hi ? v : hi;
    return round_to_int(v * 65536.0);
}

// Texel coordinates in 16.16 fixed point, texel i covering [i, i + 1).
struct AffineCoords {
    std::int32_t s, t, ds, dt;
    __attribute__((always_inline)) void at(std::int32_t& os, std::int32_t& ot) const { os = s, ot = t; }
    __attribute__((always_inline)) void step() { s += ds, t += dt; }
};

// The homogeneous texel coordinates advance linearly and are divided at every pixel.
struct PerspectiveCoords : PerspectiveSteps {
    __attribute__((always_inline)) void at(std::int32_t& os, std::int32_t& ot) const
    {
        const double r = 1.0 / w;
        os = texel_fixed(ns * r, s_max);
        ot = texel_fixed(nt * r, t_max);
    }
    __attribute__((always_inline)) void step() { ns += dns, nt += dnt, w += dw; }
};

// The rows of an unturned quad, as its loops (quad_unturned.h) draw them.
struct ScaledQuad {
    std::uint32_t* dst = nullptr; // first pixel of the first row
    int pitch = 0;                // of the screen, in pixels
    int rows = 0, count = 0;
    double first_y = 0.0;         // centre of the first row
    std::int32_t s0 = 0, ds = 0;  // at the first pixel's centre, per pixel
    double t_scale = 0.0, t_offset = 0.0, t_max = 0.0; // t = t_scale * y + t_offset
    ColumnTable* columns = nullptr; // scratch of the drawing thread
};

} // namespace rt::display
