// Figures drawn a band of rows at a time: every band gets exactly the pixels
// the whole figure gives in its rows, however the rows are cut.
#include "display/figures.h"
#include "display/surface.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using rt::display::Figure;
using Shape = Figure::Shape;

constexpr int W = 97, H = 83;

Figure figure(Shape shape, int a, int b, int c, int d, bool outline = false)
{
    Figure f;
    f.shape = shape;
    f.a = a;
    f.b = b;
    f.c = c;
    f.d = d;
    f.outline = outline;
    f.pen = 0x00C0FFEEu;
    f.background = 0x00102030u;
    return f;
}

Figure text(int x, int y, const char* chars, bool opaque)
{
    Figure f = figure(Shape::text, x, y, 0, 0);
    f.chars = chars;
    f.length = std::char_traits<char>::length(chars);
    f.opaque = opaque;
    return f;
}

std::vector<Figure> cases()
{
    std::vector<Figure> out = {
        // Lines: shallow, steep, both ways, points, and ends far past the surface.
        figure(Shape::line, 0, 0, W - 1, H - 1), figure(Shape::line, W - 1, 3, 0, 40),
        figure(Shape::line, 5, H - 1, 60, 0), figure(Shape::line, 10, -50, 30, H + 70),
        figure(Shape::line, -300, 20, W + 300, 27), figure(Shape::line, 40, 41, 40, 41),
        figure(Shape::line, 3, 60, 3, 10), figure(Shape::line, -5, 9, W + 5, 9),
        figure(Shape::line, INT_MIN, INT_MIN, INT_MAX, INT_MAX), figure(Shape::line, INT_MIN, 10, INT_MAX, 70),
        figure(Shape::line, 20, INT_MAX, 21, INT_MIN), figure(Shape::line, -1000, H + 1000, W + 1000, -1000),
        figure(Shape::line, 0, 0, 1, H - 1), figure(Shape::line, -40, 50, 12, -3),
        // Boxes, ellipses and circles, filled and outlined, in and across the edges.
        figure(Shape::box, 10, 10, 30, 50), figure(Shape::box, -10, -10, 200, 200),
        figure(Shape::box, 50, 70, 20, 40, true), figure(Shape::box, 5, 5, 1, 1, true),
        figure(Shape::box, 5, 5, 0, 9), figure(Shape::ellipse, 48, 41, 40, 30),
        figure(Shape::ellipse, 48, 41, 40, 30, true), figure(Shape::ellipse, 0, 80, 90, 9, true),
        figure(Shape::ellipse, 30, 30, 0, 0), figure(Shape::ellipse, 30, 30, 0, 20, true),
        figure(Shape::circle, 40, 40, 1, 0), figure(Shape::circle, 40, 40, 35, 0, true),
        figure(Shape::circle, 40, 40, 35, 0), figure(Shape::circle, -20, 90, 50, 0, true),
        figure(Shape::circle, 60, 2, 2, 0, true), figure(Shape::circle, 60, 2, 1, 0, true),
        // Text, opaque and not, cut by every edge.
        text(2, 3, "Mixed \xC3\xA9\xE2\x82\xAC text", true), text(-9, 76, "bottom edge", false),
        text(70, -4, "top", true), text(-1000000, 30, "far left", true),
    };
    return out;
}

rt::display::Surface blank()
{
    rt::display::Surface s;
    s.allocate(W, H);
    for (std::size_t i = 0; i < s.pixels.size(); ++i)
        s.pixels[i] = static_cast<std::uint32_t>(i * 2654435761u) & 0x00FFFFFFu;
    return s;
}

TEST(FigureRows, EveryCutOfTheRowsGivesTheWholeFiguresPixels)
{
    for (const Figure& f : cases()) {
        rt::display::Surface whole = blank();
        rt::display::draw_figure_rows(whole, f, 0, H);
        for (int band : {1, 2, 5, 13, 64}) {
            rt::display::Surface banded = blank();
            // Bands from above the surface to below it, cut at every band'th row.
            for (int y = -band; y < H + band; y += band)
                rt::display::draw_figure_rows(banded, f, y, y + band);
            std::size_t first = 0;
            while (first < whole.pixels.size() && whole.pixels[first] == banded.pixels[first])
                ++first;
            EXPECT_EQ(first, whole.pixels.size())
                << "shape " << static_cast<int>(f.shape) << " (" << f.a << ", " << f.b << ", " << f.c << ", " << f.d
                << ") in bands of " << band << ": pixel (" << first % W << ", " << first / W << ") differs";
        }
    }
}

// The rows a figure is recorded with hold every pixel it draws.
TEST(FigureRows, TheExtentHoldsEveryRowDrawn)
{
    for (const Figure& f : cases()) {
        rt::display::Surface s = blank();
        const rt::display::Surface before = s;
        rt::display::draw_figure_rows(s, f, 0, H);
        int top = 0, bottom = 0;
        long long work = 0;
        rt::display::figure_extent(f, s, top, bottom, work);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                if (s.row(y)[x] != before.row(y)[x]) {
                    ASSERT_TRUE(y >= top && y < bottom)
                        << "shape " << static_cast<int>(f.shape) << " (" << f.a << ", " << f.b << ", " << f.c
                        << ", " << f.d << ") draws row " << y << " outside [" << top << ", " << bottom << ")";
                }
    }
}

} // namespace
