// Lines, boxes, ellipses, circles and text: drawn whole, or a band of rows
// at a time with exactly the pixels the whole figure gives in those rows.
#pragma once

#include "display/surface.h"

#include <cstddef>
#include <cstdint>

namespace rt::display {

struct Font; // display/font_face.h

struct Figure {
    enum class Shape : std::uint8_t { line, box, ellipse, circle, text } shape = Shape::line;
    bool outline = false;  // box, ellipse, circle: only the edge (DRAW_OUTLINED)
    bool opaque = false;   // text: the background colour fills the rest of each cell
    // line: x1 y1 x2 y2; box: x y width height; ellipse: x y rx ry; circle: x y r; text: x y,
    // and in a loaded font the first row its glyphs reach and the row past their last, from y
    int a = 0, b = 0, c = 0, d = 0;
    std::uint32_t pen = 0, background = 0;
    const char* chars = nullptr; // text: its bytes (UTF-8), not owned
    std::size_t length = 0;
    Font* font = nullptr;        // text: a loaded font, null for the built-in one
};

// The rows [top, bottom) of t the figure may touch, empty when it misses t,
// and its work, in the units the drawing threads weigh commands by.
void figure_extent(const Figure& f, const Surface& t, int& top, int& bottom, long long& work);

// Draws the figure's pixels that lie in rows [y0, y1) of t.
void draw_figure_rows(Surface& t, const Figure& f, int y0, int y1);

// Row-limited forms of each figure, for draw_figure_rows.
void line_rows(Surface& t, const Figure& f, int y0, int y1);
void shape_rows(Surface& t, const Figure& f, int y0, int y1);
void text_rows(Surface& t, const Figure& f, int y0, int y1);

// Draws the figure on the current target: recorded when the target is the
// screen and drawing is banded, else at once.
void draw_figure(const Figure& f);

} // namespace rt::display
