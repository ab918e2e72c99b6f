// Lines, boxes, ellipses, circles and text: each a drawing command
// (command.h), drawn whole or a band of rows at a time with exactly the
// pixels the whole figure gives in those rows. Their extents are in
// figures.cpp, their rows beside each operation (lines.cpp, shapes.cpp,
// text.cpp).
#pragma once

#include "display/command.h"
#include "display/surface.h"

#include <cstdint>
#include <string_view>

namespace rt::display {

// Both ends included.
struct Line {
    static constexpr Weighing weighing = Weighing::when_recorded;
    static constexpr bool small_at_once = true;
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    std::uint32_t pen = 0;
    unsigned opacity = 255; // draw_opacity
    void extent(const Surface& t, Extent& out) const;
    void rows(Surface& t, int y0, int y1, ColumnTable&) const;
};

// Filled, or only the edge (DRAW_OUTLINED).
struct Box {
    static constexpr Weighing weighing = Weighing::when_recorded;
    static constexpr bool small_at_once = true;
    int x = 0, y = 0, width = 0, height = 0;
    bool outline = false;
    std::uint32_t pen = 0;
    unsigned opacity = 255; // draw_opacity
    void extent(const Surface& t, Extent& out) const;
    void rows(Surface& t, int y0, int y1, ColumnTable&) const;
};

struct Ellipse {
    static constexpr Weighing weighing = Weighing::when_recorded;
    static constexpr bool small_at_once = true;
    int x = 0, y = 0, rx = 0, ry = 0;
    bool outline = false;
    std::uint32_t pen = 0;
    unsigned opacity = 255; // draw_opacity
    void extent(const Surface& t, Extent& out) const;
    void rows(Surface& t, int y0, int y1, ColumnTable&) const;
};

struct Circle {
    static constexpr Weighing weighing = Weighing::when_recorded;
    static constexpr bool small_at_once = true;
    int x = 0, y = 0, r = 0;
    bool outline = false;
    std::uint32_t pen = 0;
    unsigned opacity = 255; // draw_opacity
    void extent(const Surface& t, Extent& out) const;
    void rows(Surface& t, int y0, int y1, ColumnTable&) const;
};

// The built-in font's cells from (x, y); opaque: the background colour fills
// the rest of each cell.
struct Text {
    static constexpr Weighing weighing = Weighing::when_recorded;
    static constexpr bool small_at_once = true;
    int x = 0, y = 0;
    bool opaque = false;
    std::uint32_t pen = 0, background = 0;
    unsigned opacity = 255; // draw_opacity, of pen and background alike
    int scale = 1;          // each font pixel a scale x scale block
    std::string_view bytes; // UTF-8, not owned
    void extent(const Surface& t, Extent& out) const;
    void rows(Surface& t, int y0, int y1, ColumnTable&) const;
};

// Work per pixel or row of each kind, beside a filtered quad pixel as one:
// a span pixel is a store in a run, a text pixel a bit test; a row of an
// ellipse or circle takes a square root.
constexpr long long SPAN_PIXELS_PER_UNIT = 32;
constexpr long long TEXT_PIXELS_PER_UNIT = 4;
constexpr long long ROUND_ROW_WORK = 8;

// Filled, or only the edge (DRAW_OUTLINED): the pixels whose centres lie
// inside, those on an edge taken by the top-left rule (triangles.cpp).
struct Triangle {
    static constexpr Weighing weighing = Weighing::when_recorded;
    static constexpr bool small_at_once = true;
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0, x3 = 0, y3 = 0;
    bool outline = false;
    std::uint32_t pen = 0;
    unsigned opacity = 255;
    void extent(const Surface& t, Extent& out) const;
    void rows(Surface& t, int y0, int y1, ColumnTable&) const;
};

// Rows [top, top + rows) clipped to t's height, as an extent's rows.
void rows_on(const Surface& t, long long top, long long rows, Extent& out);

} // namespace rt::display
