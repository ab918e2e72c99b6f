// Fonts loaded from TrueType and OpenType files (font_load) through
// FreeType. Each glyph is rasterised once, on the thread that draws the text
// or records it, and kept: the drawing threads only read what is kept.
#pragma once

#include "display/figures.h"
#include "display/surface.h"

#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

struct FT_FaceRec_;

namespace rt::display {

// A glyph's coverage, 0 (none) to 255 (whole), as FreeType rasterises it.
struct Glyph {
    int left = 0;          // columns from the pen position to the first of the coverage
    int top = 0;           // rows from the first row of the coverage down to the baseline
    int width = 0, rows = 0;
    long long advance = 0; // of the pen, in 1/64 pixel
    std::vector<std::uint8_t> coverage; // rows x width, the top row first
};

// Sizes font_load takes, in pixels to the em.
constexpr int MAX_FONT_PIXELS = 512;

struct Font {
    FT_FaceRec_* face = nullptr;
    int pixel_height = 0;
    std::vector<unsigned char> file; // FreeType reads the face from here
    int ascent = 0;                  // rows from a line's top to its baseline
    int height = 0;                  // of a line: ascent and descent
    std::unordered_map<unsigned, Glyph> glyphs; // by code point
    long long rasterised = 0;        // glyphs made so far; each code point once

    Font() = default;
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;
    ~Font();
};

// The font draw_font chose, null for the built-in one (also when that number
// holds no font).
Font* current_font();

// The glyph of a code point, rasterised the first time it is asked for.
const Glyph& font_glyph(Font& font, unsigned code);

// The width of a text: the pen's advance over it in whole pixels.
int font_text_width(Font& font, std::string_view text);

// A line of text in a loaded font from (x, y), the line's top; top and
// bottom are the first row its glyphs reach and the row past their last,
// from y. Its glyphs were made before it was drawn or recorded.
struct FontText {
    static constexpr Weighing weighing = Weighing::when_recorded;
    static constexpr bool small_at_once = true;
    int x = 0, y = 0;
    int top = 0, bottom = 0;
    bool opaque = false; // the background colour fills the line's box first
    std::uint32_t pen = 0, background = 0;
    unsigned opacity = 255; // draw_opacity, of glyphs and background alike
    const Font* font = nullptr;
    std::string_view bytes; // UTF-8, not owned
    void extent(const Surface& t, Extent& out) const;
    void rows(Surface& t, int y0, int y1, ColumnTable&) const;
};

// A text in a loaded font as a command in the current pen, background and
// mode, with the rows its glyphs reach; its glyphs are made first.
FontText font_text_command(Font& font, int x, int y, std::string_view text);

// draw_text in a loaded font: the command drawn, or recorded.
void draw_font_text(Font& font, int x, int y, std::string_view text);

} // namespace rt::display
