// Puts the runtime and wavegrid's globals back to their start values.
#pragma once

#include "wavegrid.h"
#include "runtime/testing.h"

inline void reset_wavegrid()
{
    rt::testing::reset();
    wavegrid::grid = {};
    wavegrid::phase = 10.0f;
    wavegrid::lines_drawn = 0;
    wavegrid::place_x = wavegrid::place_y = wavegrid::rows_placed = 0;
}
