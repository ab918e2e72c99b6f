// The commonest quad, planned without the general planning of quad_raster.cpp:
// one unturned and unzoomed, at whole pixels, of a whole texture with neither
// key nor own alpha, in an opaque blend. It lands texel for texel on the
// screen, so it is a blit (a black fill when both blend factors are zero).
#pragma once

#include "display/pixels.h"
#include "display/quad_state.h"

namespace rt::display {

enum class QuadCopy { not_a_copy, nothing, blit };

// Plans quad q of the layer offset by (x, y) at the given opacity onto the
// display's screen as plan_quad would when it is such a quad; not_a_copy,
// with blit untouched, when it is not. Given the display and the layer, it
// calls nothing: the common case saves no registers around a call.
QuadCopy plan_quad_copy(State& display, const QuadLayer& layer, const Quad& q, double x, double y, int opacity,
                        BlitPlan& blit);

} // namespace rt::display
