// The glyph cache of a loaded font: each code point's glyph rasterised by
// FreeType the first time a text needs it, then kept for the font's life.
#include "display/font_face.h"
#include "display/font_glyph_flags.h"

#include FT_OUTLINE_H

#include <cstring>

namespace rt::display {

namespace {

// A glyph whose outline reaches further than this from its origin, which
// only a damaged or hostile font has, is drawn empty rather than rasterised
// into a picture of that size.
long long widest_glyph(int pixel_height) { return 8LL * pixel_height + 64; }

// Rasterises the glyph in FreeType's slot into g; false leaves g empty.
bool rasterise(FT_Face face, int pixel_height, Glyph& g)
{
    FT_GlyphSlot slot = face->glyph;
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE)
        return false;
    FT_BBox box;
    FT_Outline_Get_CBox(&slot->outline, &box);
    const long long most = widest_glyph(pixel_height) * 64;
    if (box.xMax - box.xMin > most || box.yMax - box.yMin > most || box.xMin < -most || box.xMax > most ||
        box.yMin < -most || box.yMax > most)
        return false;
    if (FT_Render_Glyph(slot, GLYPH_RENDER_MODE) != 0)
        return false;
    const FT_Bitmap& b = slot->bitmap;
    if (b.pixel_mode != FT_PIXEL_MODE_GRAY || b.num_grays != 256)
        return false;
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    g.width = static_cast<int>(b.width);
    g.rows = static_cast<int>(b.rows);
    g.coverage.resize(static_cast<std::size_t>(g.width) * static_cast<std::size_t>(g.rows));
    for (int r = 0; r < g.rows; ++r) {
        // A negative pitch means the bitmap's rows run upwards in memory.
        const long long from = b.pitch >= 0 ? static_cast<long long>(r) * b.pitch
                                            : static_cast<long long>(g.rows - 1 - r) * -b.pitch;
        if (g.width > 0)
            std::memcpy(&g.coverage[static_cast<std::size_t>(r) * static_cast<std::size_t>(g.width)], b.buffer + from,
                        static_cast<std::size_t>(g.width));
    }
    return true;
}

} // namespace

const Glyph& font_glyph(Font& font, unsigned code)
{
    auto found = font.glyphs.find(code);
    if (found != font.glyphs.end())
        return found->second;
    Glyph& g = font.glyphs[code];
    ++font.rasterised;
    FT_Face face = font.face;
    if (FT_Load_Glyph(face, FT_Get_Char_Index(face, code), GLYPH_LOAD_FLAGS) != 0)
        return g;
    g.advance = face->glyph->advance.x;
    if (!rasterise(face, font.pixel_height, g)) {
        g.width = g.rows = 0;
        g.coverage.clear();
    }
    return g;
}

} // namespace rt::display
