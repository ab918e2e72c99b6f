// Text in the built-in font: UTF-8 strings shown as Latin-1 characters, one
// fixed cell each, the pen for the glyph and, unless DRAW_TRANSPARENT_TEXT,
// the background colour over the rest of the cell.
#include "display/figures.h"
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

// Rows [y0, y1) of the cell at (x, y), y0 and y1 within the target.
void draw_cell(Surface& t, long long x, long long y, unsigned code, const Figure& f, int y0, int y1)
{
    const std::uint8_t* rows = FONT_GLYPHS[code & 255u];
    const long long x0 = std::max(x, 0LL);
    const long long x1 = std::min(x + FONT_CELL_WIDTH, static_cast<long long>(t.width));
    const long long first = std::max(y, static_cast<long long>(y0));
    const long long end = std::min(y + FONT_CELL_HEIGHT, static_cast<long long>(y1));
    for (long long py = first; py < end; ++py) {
        const unsigned bits = rows[py - y];
        std::uint32_t* row = t.row(static_cast<int>(py));
        for (long long px = x0; px < x1; ++px) {
            if (bits & (0x80u >> (px - x)))
                row[px] = f.pen;
            else if (f.opaque)
                row[px] = f.background;
        }
    }
}

} // namespace

void text_rows(Surface& t, const Figure& f, int y0, int y1)
{
    if (f.font) {
        font_text_rows(t, f, y0, y1);
        return;
    }
    y0 = std::max(y0, 0);
    y1 = std::min(y1, t.height);
    const long long y = f.b;
    if (y + FONT_CELL_HEIGHT <= y0 || y >= y1)
        return;
    long long cx = f.a;
    for_each_latin1(std::string_view(f.chars, f.length), [&](unsigned code) {
        if (cx < t.width && cx + FONT_CELL_WIDTH > 0)
            draw_cell(t, cx, y, code, f, y0, y1);
        cx += FONT_CELL_WIDTH;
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
    display::draw_figure({.shape = display::Figure::Shape::text,
                          .opaque = (ds.mode & DRAW_TRANSPARENT_TEXT) == 0,
                          .a = x,
                          .b = y,
                          .pen = ds.pen,
                          .background = ds.background,
                          .chars = text.data(),
                          .length = text.size()});
}

int text_width(std::string_view text)
{
    if (display::Font* font = display::current_font())
        return display::font_text_width(*font, text);
    int count = 0;
    display::for_each_latin1(text, [&](unsigned) { ++count; });
    return count * display::FONT_CELL_WIDTH;
}

int text_height()
{
    const display::Font* font = display::current_font();
    return font ? font->height : display::FONT_CELL_HEIGHT;
}

} // namespace rt
