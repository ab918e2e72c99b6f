// The names the pixel loops still use for the display's state, until they
// are in rt::display like the rest of the display.
#pragma once

#include "display/state.h"

namespace rt::core {
using display::Surface;
using Display = display::State;
inline Display& display() { return display::state(); }
} // namespace rt::core

namespace rt::display_detail {
using namespace rt::display;
}
namespace rt::quad_detail {
using namespace rt::display;
}
namespace rt::display {
using namespace rt::display_detail;
using namespace rt::quad_detail;
}
