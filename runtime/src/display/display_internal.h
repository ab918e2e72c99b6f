// Declarations shared by the display's source files only.
#pragma once

#include "core.h"

namespace rt::display_detail {

// Called before a sprite or image surface is replaced or freed: a drawing
// pass on it ends, so no draw call reaches freed memory.
void forget_surface(const core::Surface* s);

// Makes object n of a registry from a decoded or new surface, replacing any
// object of that number; null when n is out of range.
core::Surface* replace_object(common::Registry<core::Surface>& registry, int n, core::Surface&& content);

// Removes object n of a registry (the number then names nothing).
void remove_object(common::Registry<core::Surface>& registry, int n);

// True for a side a surface may have.
constexpr bool valid_side(int side) { return side > 0 && side <= core::MAX_SURFACE_SIDE; }

} // namespace rt::display_detail
