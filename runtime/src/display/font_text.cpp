// Text in a loaded font: each glyph's coverage blends the pen over what is
// there. The pen starts at x and moves by each glyph's advance, kept in
// 1/64 pixel; a glyph is placed at the pen's whole pixel (to nearest, ties
// to even). Line top at y, baseline ascent rows below it. Unless
// DRAW_TRANSPARENT_TEXT, the line's box (text_width x text_height) is first
// filled with the background colour. A glyph pixel of coverage c mixes the
// pen in as draw_opacity's rule does (opacity.h) at c, scaled first by the
// opacity o below 255: (c x o + 127) / 255.
#include "display/font_face.h"
#include "display/opacity.h"
#include "display/pending_drawing.h"
#include "display/state.h"
#include "display/utf8.h"

#include <algorithm>
#include <climits>

namespace rt::display {

namespace {

long long whole_pixels(long long sixty_fourths)
{
    long long whole = sixty_fourths >> 6;
    const long long rest = sixty_fourths & 63;
    if (rest > 32 || (rest == 32 && (whole & 1) != 0))
        ++whole;
    return whole;
}

// The kept glyph of a code point; every glyph of a drawn text was made
// before it was drawn or recorded, so none is missing here.
const Glyph* kept_glyph(const Font& font, unsigned code)
{
    const auto found = font.glyphs.find(code);
    return found == font.glyphs.end() ? nullptr : &found->second;
}

long long kept_advance(const Font& font, std::string_view text)
{
    long long pen = 0;
    for_each_code_point(text, [&](unsigned code) {
        if (const Glyph* g = kept_glyph(font, code))
            pen += g->advance;
    });
    return pen;
}

// Rows [y0, y1) of glyph g with its top-left at (gx, gy) blended onto t.
void blend_glyph(Surface& t, const Glyph& g, long long gx, long long gy, std::uint32_t pen, unsigned opacity, int y0,
                 int y1)
{
    const long long first_row = std::max<long long>(gy, y0), end_row = std::min<long long>(gy + g.rows, y1);
    const long long first_col = std::max<long long>(gx, 0), end_col = std::min<long long>(gx + g.width, t.width);
    for (long long py = first_row; py < end_row; ++py) {
        const std::uint8_t* cover = g.coverage.data() + (py - gy) * g.width;
        std::uint32_t* row = t.row(static_cast<int>(py));
        for (long long px = first_col; px < end_col; ++px) {
            std::uint32_t a = cover[px - gx];
            if (opacity != OPAQUE)
                a = (a * opacity + 127u) / 255u;
            if (a == 255)
                row[px] = pen;
            else if (a != 0)
                row[px] = mix_pixel(row[px], pen, a);
        }
    }
}

} // namespace

int font_text_width(Font& font, std::string_view text)
{
    long long pen = 0;
    for_each_code_point(text, [&](unsigned code) { pen += font_glyph(font, code).advance; });
    return static_cast<int>(std::clamp<long long>(whole_pixels(pen), 0, INT_MAX));
}

FontText font_text_command(Font& font, int x, int y, std::string_view text)
{
    const DrawState& ds = draw_state();
    // The rows the glyphs reach, from the line's top: at least the line's box.
    int top = 0, bottom = font.height;
    for_each_code_point(text, [&](unsigned code) {
        const Glyph& g = font_glyph(font, code);
        if (g.rows > 0) {
            top = std::min(top, font.ascent - g.top);
            bottom = std::max(bottom, font.ascent - g.top + g.rows);
        }
    });
    return {.x = x,
            .y = y,
            .top = top,
            .bottom = bottom,
            .opaque = (ds.mode & DRAW_TRANSPARENT_TEXT) == 0,
            .pen = ds.pen,
            .background = ds.background,
            .opacity = ds.opacity,
            .font = &font,
            .bytes = text};
}

void draw_font_text(Font& font, int x, int y, std::string_view text)
{
    draw_command(*draw_state().target, font_text_command(font, x, y, text));
}

void FontText::extent(const Surface& t, Extent& out) const
{
    rows_on(t, static_cast<long long>(y) + top, static_cast<long long>(bottom) - top, out);
    // Bytes stand for at most that many glyphs; those past the screen are stepped over.
    const long long glyphs = static_cast<long long>(std::min<std::size_t>(bytes.size(), 1u << 20));
    out.work = (std::min(glyphs * font->height, static_cast<long long>(t.width)) * (out.bottom - out.top)) /
                   TEXT_PIXELS_PER_UNIT +
               glyphs / 8;
}

void FontText::rows(Surface& t, int y0, int y1, ColumnTable&) const
{
    y0 = std::max(y0, 0);
    y1 = std::min(y1, t.height);
    const long long lx = x, ly = y;
    if (ly + bottom <= y0 || ly + top >= y1)
        return;
    if (opaque) {
        const long long first_col = std::max(lx, 0LL);
        const long long end_col = std::min(lx + whole_pixels(kept_advance(*font, bytes)), static_cast<long long>(t.width));
        const long long end_row = std::min<long long>(ly + font->height, y1);
        for (long long py = std::max<long long>(ly, y0); py < end_row; ++py)
            for (long long px = first_col; px < end_col; ++px)
                put_pixel(t.row(static_cast<int>(py))[px], background, opacity);
    }
    long long advance = 0;
    for_each_code_point(bytes, [&](unsigned code) {
        const Glyph* g = kept_glyph(*font, code);
        if (!g)
            return;
        const long long gx = lx + whole_pixels(advance) + g->left;
        if (g->rows > 0 && gx < t.width && gx + g->width > 0)
            blend_glyph(t, *g, gx, ly + font->ascent - g->top, pen, opacity, y0, y1);
        advance += g->advance;
    });
}

} // namespace rt::display
