// The quad loops of one form, as the dispatch (pixel_loops.h) holds them:
// for each way a quad is drawn, the function that picks its specialised span
// loop for a filter, colour key, own alpha and blend.
#pragma once

#include "display/loop_forms.h"

#include <cstdint>

namespace rt::display {

struct SpanSource;
struct AffineCoords;
struct PerspectiveCoords;
struct ScaledQuad;
struct AffineSpanRows;

enum class Blend { opaque, alpha, shadow, general };

template <class Coords>
using SpanLoop = void (*)(const SpanSource&, std::uint32_t*, int, Coords);
using ScaledLoop = void (*)(const SpanSource&, const ScaledQuad&);
using AffineRowsLoop = void (*)(const SpanSource&, const AffineSpanRows&);

struct QuadLoops {
    // Runs of rows of spans of a quad whose texel coordinates advance linearly
    // along a row (quad_span_rows.h).
    AffineRowsLoop (*affine_rows)(bool bilinear, bool keyed, bool own_alpha, Blend kind);
    // Spans of a quad seen in perspective.
    SpanLoop<PerspectiveCoords> (*perspective_span)(bool bilinear, bool keyed, bool own_alpha, Blend kind);
    // All rows of an unturned quad (quad_unturned.h).
    ScaledLoop (*unturned)(bool bilinear, bool keyed, bool own_alpha, Blend kind);
};

// The quad loops of each form this build has, each in its own file
// (quad_loops_portable.cpp, _sse2.cpp, _avx2.cpp), which CMake compiles for
// that form.
extern const QuadLoops quad_loops_portable;
#if defined(ATELIER_SSE2_LOOPS)
extern const QuadLoops quad_loops_sse2;
#endif
#if defined(ATELIER_AVX2_LOOPS)
extern const QuadLoops quad_loops_avx2;
#endif

// The quad loops of one form; the form must be one this build has.
QuadLoops quad_loops(LoopForm form);

} // namespace rt::display
