// The sprites example's sheet: a figure walking to the right, in frames of
// equal size side by side on the see-through colour.
#pragma once

#include "picture.h"

namespace gen {

constexpr int WALK_FRAME_WIDTH = 32, WALK_FRAME_HEIGHT = 48, WALK_FRAMES = 8;

// WALK_FRAMES frames of WALK_FRAME_WIDTH x WALK_FRAME_HEIGHT, left to right.
Picture walk_sheet();

} // namespace gen
