// Puts the runtime and isomap's globals back to their start values.
#pragma once

#include "isomap.h"
#include "runtime/testing.h"

#include <map>
#include <string>

// The tile picture's texel at column x, row y, as the program holds it.
inline rt::Colour tile(int x, int y) { return isomap::tile_data[x * 64 + y]; }

inline void reset_isomap(const std::map<std::string, std::string>& settings = {})
{
    rt::testing::reset(settings);
    isomap::screen_width = isomap::screen_height = 0;
    isomap::camera_x = isomap::camera_y = 0;
    isomap::place_x = isomap::place_y = isomap::rows_placed = 0;
    isomap::map = {};
}
