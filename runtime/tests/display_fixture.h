// Small helpers for the display tests: a fresh display with a screen of a
// chosen size, and pictures written as text ('#' a pixel of the ink colour,
// '.' anything else) so that expected shapes read as what they draw.
#pragma once

#include "display/screen_commands.h"
#include "display/state.h"
#include "runtime/runtime.h"
#include "runtime/testing.h"

#include <string>
#include <vector>

namespace display_test {

// Puts the display back to its start state with a screen of w x h, all black.
inline void fresh_display(int w, int h)
{
    rt::testing::reset();
    rt::display::state().screen.allocate(w, h);
    rt::display::state().screen_open = true;
}

// The rows of a surface as text: '#' where the pixel equals ink, '.' elsewhere.
inline std::vector<std::string> picture(const rt::display::Surface& s, std::uint32_t ink)
{
    rt::display::finish_drawing();
    std::vector<std::string> rows;
    for (int y = 0; y < s.height; ++y) {
        std::string row;
        for (int x = 0; x < s.width; ++x)
            row += s.row(y)[x] == ink ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

// Joins rows with newlines, so that a failing comparison prints a picture.
inline std::string joined(const std::vector<std::string>& rows)
{
    std::string out = "\n";
    for (const std::string& r : rows)
        out += r + "\n";
    return out;
}

// The screen's pixels as text for a pen of rgb(255, 255, 255).
inline std::string screen_picture()
{
    return joined(picture(rt::display::state().screen, 0x00FFFFFFu));
}

// Every pixel of a surface in order, for comparing two surfaces exactly.
inline std::vector<std::uint32_t> pixels_of(const rt::display::Surface& s)
{
    rt::display::finish_drawing();
    std::vector<std::uint32_t> out;
    for (int y = 0; y < s.height; ++y)
        out.insert(out.end(), s.row(y), s.row(y) + s.width);
    return out;
}

constexpr rt::Colour WHITE = rt::rgb(255, 255, 255);

} // namespace display_test
