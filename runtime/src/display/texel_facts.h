// What a texture's texels hold, so that a quad can take a cheaper loop with
// the same pixels: a keyed texture without key texels draws as unkeyed, an
// own-alpha texture whose alpha is 255 throughout as opaque, and a keyed quad
// visits only the pixels that reach the box of its non-key texels.
#pragma once

#include "display/state.h"

namespace rt::display {

// The facts of s for its current key, found anew when not known. A surface
// still being drawn on is looked at every time, never remembered.
TexelFacts texel_facts(Surface& s);

// The surface's pixels may change from now on.
inline void forget_texel_facts(Surface& s) { s.facts.known = false; }

} // namespace rt::display
