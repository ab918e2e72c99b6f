// A small 5 x 7 capital font for lettering engraved in pictures.
#pragma once

#include <string>

namespace gen {

// True when dot (col 0..4, row 0..6) of the glyph of c is set; unknown
// characters are blank.
bool glyph_dot(char c, int col, int row);
// Width in dots of a text at one dot per pixel, one dot between letters.
int glyph_text_width(const std::string& text);

} // namespace gen
