// The runtime's built-in bitmap font: fixed cells of 6 x 13 pixels, one per
// Latin-1 character code.
#pragma once

#include <cstdint>

namespace rt::display {

constexpr int FONT_CELL_WIDTH = 6;
constexpr int FONT_CELL_HEIGHT = 13;

// Row r of character code c: bit 0x80 >> x set where pixel x is inked.
extern const std::uint8_t FONT_GLYPHS[256][FONT_CELL_HEIGHT];

} // namespace rt::display
