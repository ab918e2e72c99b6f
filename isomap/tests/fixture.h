// Puts the runtime and isomap's globals back to their start values.
#pragma once

#include "isomap.h"
#include "runtime/testing.h"

#include <map>
#include <string>

inline void reset_isomap(const std::map<std::string, std::string>& settings = {})
{
    rt::testing::reset(settings);
    isomap::screen_width = isomap::screen_height = 0;
    isomap::camera_x = isomap::camera_y = 0;
    isomap::place_x = isomap::place_y = isomap::rows_placed = 0;
    isomap::map = {};
}
