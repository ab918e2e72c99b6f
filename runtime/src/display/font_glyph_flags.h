// How FreeType makes every glyph: from its outline alone (never an embedded
// bitmap), unhinted, antialiased to 256 levels. No hinter runs, so the
// coverage depends on FreeType's version alone, not on how it was built.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

namespace rt::display {

constexpr FT_Int32 GLYPH_LOAD_FLAGS = FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP;
constexpr FT_Render_Mode GLYPH_RENDER_MODE = FT_RENDER_MODE_NORMAL;

} // namespace rt::display
