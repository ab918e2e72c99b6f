// What a pad snapshot holds of one pad, for the queries and the recorder.
#pragma once

#include "backend/pad_input.h"

#include <array>

namespace rt::system {

struct PadSnapshot {
    bool connected = false;
    std::array<bool, backend::PAD_BUTTONS> buttons{};
    std::array<int, backend::PAD_AXES> axes{};
};
using PadSnapshots = std::array<PadSnapshot, PAD_LIMIT>;

} // namespace rt::system
