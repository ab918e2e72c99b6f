// Text in the built-in font: UTF-8 strings shown as Latin-1 characters, one
// fixed cell each, the pen for the glyph and, unless DRAW_TRANSPARENT_TEXT,
// the background colour over the rest of the cell.
#include "display/figures.h"
#include "display/opacity.h"
#include "display/pending_drawing.h"
#include "display/state.h"
#include "display/font.h"
#include "display/font_face.h"
#include "display/pixels.h"
#include "display/utf8.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace rt::display {

namespace {

// Calls f(code) for each character of s: code points past Latin-1 show as '?'.
template <class F>
void for_each_latin1(std::string_view s, F f)
{
    for_each_code_point(s, [&](unsigned code) { f(code < 256 ? code : static_cast<unsigned>('?')); });
}

// Rows [y0, y1) of the cell at (x, y), y0 and y1 within the target; each
// font pixel a scale x scale block (Scaled: f's scale, else 1, without dividing).
template <bool Scaled>
void draw_cell(Surface& t, long long x, long long y, unsigned code, const Text& f, int y0, int y1)
{
    const std::uint8_t* rows = FONT_GLYPHS[code & 255u];
    const long long scale = Scaled ? f.scale : 1;
    const long long x0 = std::max(x, 0LL);
    const long long x1 = std::min(x + FONT_CELL_WIDTH * scale, static_cast<long long>(t.width));
    const long long first = std::max(y, static_cast<long long>(y0));
    const long long end = std::min(y + FONT_CELL_HEIGHT * scale, static_cast<long long>(y1));
    for (long long py = first; py < end; ++py) {
        const unsigned bits = rows[(py - y) / scale];
        std::uint32_t* row = t.row(static_cast<int>(py));
        for (long long px = x0; px < x1; ++px) {
            if (bits & (0x80u >> ((px - x) / scale)))
                put_pixel(row[px], f.pen, f.opacity);
            else if (f.opaque)
                put_pixel(row[px], f.background, f.opacity);
        }
    }
}

} // namespace

void Text::rows(Surface& t, int y0, int y1, ColumnTable&) const
{
    y0 = std::max(y0, 0);
    y1 = std::min(y1, t.height);
    const long long top = y, width = FONT_CELL_WIDTH * scale;
    if (top + FONT_CELL_HEIGHT * scale <= y0 || top >= y1)
        return;
    long long cx = x;
    for_each_latin1(bytes, [&](unsigned code) {
        if (cx < t.width && cx + width > 0)
            (scale == 1 ? draw_cell<false> : draw_cell<true>)(t, cx, top, code, *this, y0, y1);
        cx += width;
    });
}

} // namespace rt::display

namespace rt {

void draw_text(int x, int y, std::string_view text)
{
    const display::DrawState& ds = display::draw_state();
    if (ds.target == nullptr || text.empty())
        return;
    if (display::Font* font = display::current_font()) {
        display::draw_font_text(*font, x, y, text);
        return;
    }
    display::draw_command(*ds.target, display::Text{.x = x,
                                                    .y = y,
                                                    .opaque = (ds.mode & DRAW_TRANSPARENT_TEXT) == 0,
                                                    .pen = ds.pen,
                                                    .background = ds.background,
                                                    .opacity = ds.opacity,
                                                    .scale = display::state().text_scale,
                                                    .bytes = text});
}

int text_width(std::string_view text)
{
    if (display::Font* font = display::current_font())
        return display::font_text_width(*font, text);
    int count = 0;
    display::for_each_latin1(text, [&](unsigned) { ++count; });
    return count * display::FONT_CELL_WIDTH * display::state().text_scale;
}

int text_height()
{
    const display::Font* font = display::current_font();
    return font ? font->height : display::FONT_CELL_HEIGHT * display::state().text_scale;
}

void draw_text_scale(int scale) { display::state().text_scale = std::clamp(scale, 1, 8); }

} // namespace rt
