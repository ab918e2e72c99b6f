// Figures drawn a band of rows at a time: every band gets exactly the pixels
// the whole figure gives in its rows, however the rows are cut.
#include "display/figures.h"
#include "display/screen_commands.h"
#include "display/surface.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <typeinfo>
#include <variant>
#include <vector>

namespace {

namespace d = rt::display;
using Figure = std::variant<d::Line, d::Box, d::Ellipse, d::Circle, d::Text, d::Triangle>;

// 83 is prime, so none of the bands of 2, 5, 13 or 64 rows used below ends exactly at the bottom
// row.
constexpr int W = 97, H = 83;
constexpr std::uint32_t PEN = 0x00C0FFEEu, BACKGROUND = 0x00102030u;

// Members left out of the braces, here the opacity, keep the defaults their type gives them. The
// same holds for the helpers below.
Figure line(int x1, int y1, int x2, int y2) { return d::Line{.x1 = x1, .y1 = y1, .x2 = x2, .y2 = y2, .pen = PEN}; }
Figure box(int x, int y, int w, int h, bool outline = false)
{
    return d::Box{.x = x, .y = y, .width = w, .height = h, .outline = outline, .pen = PEN};
}
Figure ellipse(int x, int y, int rx, int ry, bool outline = false)
{
    return d::Ellipse{.x = x, .y = y, .rx = rx, .ry = ry, .outline = outline, .pen = PEN};
}
Figure circle(int x, int y, int r, bool outline = false)
{
    return d::Circle{.x = x, .y = y, .r = r, .outline = outline, .pen = PEN};
}
Figure text(int x, int y, const char* chars, bool opaque)
{
    return d::Text{.x = x, .y = y, .opaque = opaque, .pen = PEN, .background = BACKGROUND, .bytes = chars};
}

Figure triangle(int x1, int y1, int x2, int y2, int x3, int y3, bool outline = false, unsigned opacity = 255)
{
    return d::Triangle{.x1 = x1, .y1 = y1, .x2 = x2, .y2 = y2, .x3 = x3, .y3 = y3, .outline = outline, .pen = PEN,
                       .opacity = opacity};
}
Figure scaled_text(int x, int y, const char* chars, int scale, unsigned opacity = 255)
{
    return d::Text{.x = x, .y = y, .opaque = true, .pen = PEN, .background = BACKGROUND, .opacity = opacity,
                   .scale = scale, .bytes = chars};
}

std::vector<Figure> cases()
{
    // A case's place in this list, counted from 0, is the number failures report, so a case put in
    // the middle renumbers those after it.
    std::vector<Figure> out = {
        // Lines: shallow, steep, both ways, points, and ends far past the surface.
        line(0, 0, W - 1, H - 1), line(W - 1, 3, 0, 40), line(5, H - 1, 60, 0), line(10, -50, 30, H + 70),
        line(-300, 20, W + 300, 27), line(40, 41, 40, 41), line(3, 60, 3, 10), line(-5, 9, W + 5, 9),
        line(INT_MIN, INT_MIN, INT_MAX, INT_MAX), line(INT_MIN, 10, INT_MAX, 70), line(20, INT_MAX, 21, INT_MIN),
        line(-1000, H + 1000, W + 1000, -1000), line(0, 0, 1, H - 1), line(-40, 50, 12, -3),
        // Boxes, ellipses and circles, filled and outlined, in and across the edges.
        box(10, 10, 30, 50), box(-10, -10, 200, 200), box(50, 70, 20, 40, true), box(5, 5, 1, 1, true),
        box(5, 5, 0, 9), ellipse(48, 41, 40, 30), ellipse(48, 41, 40, 30, true), ellipse(0, 80, 90, 9, true),
        ellipse(30, 30, 0, 0), ellipse(30, 30, 0, 20, true), circle(40, 40, 1), circle(40, 40, 35, true),
        circle(40, 40, 35), circle(-20, 90, 50, true), circle(60, 2, 2, true), circle(60, 2, 1, true),
        // Text, opaque and not, cut by every edge.
        text(2, 3, "Mixed \xC3\xA9\xE2\x82\xAC text", true), text(-9, 76, "bottom edge", false),
        text(70, -4, "top", true), text(-1000000, 30, "far left", true),
        // Triangles of every shape and across every edge, filled and outlined.
        triangle(5, 5, 90, 20, 30, 80), triangle(5, 5, 90, 20, 30, 80, true), triangle(-40, 10, 140, 40, 48, -90),
        triangle(10, 70, 90, 70, 50, 10, true), triangle(48, 0, 49, H - 1, 47, 40), triangle(0, 0, 0, 0, 9, 9),
        triangle(INT_MIN, INT_MIN, INT_MAX, 30, 0, INT_MAX, true), triangle(20, 20, 60, 30, 25, 75, false, 100),
        // Scaled text, and figures at an opacity below 255.
        scaled_text(-7, 2, "Big", 3), scaled_text(30, 60, "cut", 8, 77), scaled_text(0, -20, "top", 2),
        d::Box{.x = 10, .y = 12, .width = 50, .height = 33, .outline = true, .pen = PEN, .opacity = 9},
        d::Line{.x1 = 0, .y1 = H - 1, .x2 = W - 1, .y2 = 0, .pen = PEN, .opacity = 130},
    };
    return out;
}

// Draws the figure's pixels in rows y0 up to but not including y1. The range may reach outside the
// surface, so cutting it to the surface is left to the figure's rows method.
void draw_rows(d::Surface& s, const Figure& f, int y0, int y1)
{
    // One table serves all calls, so each figure starts with whatever the previous one left in it
    // and must not depend on finding it empty.
    static d::ColumnTable scratch;
    std::visit([&](const auto& c) { c.rows(s, y0, y1, scratch); }, f);
}

std::string describe(const Figure& f)
{
    // What typeid names a type is up to the compiler, so the place in the variant is added: #0 is
    // a Line, #5 a Triangle.
    return std::visit([](const auto& c) { return std::string(typeid(c).name()); }, f) + " #" +
           std::to_string(f.index());
}

rt::display::Surface blank()
{
    rt::display::Surface s;
    s.allocate(W, H);
    // A scattered pattern rather than one colour, the same on every call: pixel 0 is 0 and pixel 1
    // is 0x003779B1. Figures at an opacity below 255 mix with it, so a pixel mixed twice or with
    // the wrong old value shows.
    for (std::size_t i = 0; i < s.pixels.size(); ++i)
        s.pixels[i] = static_cast<std::uint32_t>(i * 2654435761u) & 0x00FFFFFFu;
    return s;
}

TEST(FigureRows, EveryCutOfTheRowsGivesTheWholeFiguresPixels)
{
    const std::vector<Figure> all = cases();
    for (std::size_t i = 0; i < all.size(); ++i) {
        const Figure& f = all[i];
        rt::display::Surface whole = blank();
        draw_rows(whole, f, 0, H);
        // Bands of 64 rows start at -64, 0, 64 and 128: the first and last lie wholly outside the
        // surface and must draw nothing, and the third runs past its bottom.
        for (int band : {1, 2, 5, 13, 64}) {
            // A new surface for each band height, since drawing over an earlier result would mix
            // translucent figures a second time.
            rt::display::Surface banded = blank();
            // Bands from above the surface to below it, cut at every band'th row.
            for (int y = -band; y < H + band; y += band)
                draw_rows(banded, f, y, y + band);
            // With 97 pixels to a row, index 200 is reported as pixel (200 % 97, 200 / 97) = (6,
            // 2).
            std::size_t first = 0;
            while (first < whole.pixels.size() && whole.pixels[first] == banded.pixels[first])
                ++first;
            EXPECT_EQ(first, whole.pixels.size())
                << "case " << i << " (" << describe(f) << ") in bands of " << band << ": pixel (" << first % W << ", " << first / W << ") differs";
        }
    }
}

// The rows a figure is recorded with hold every pixel it draws.
TEST(FigureRows, TheExtentHoldsEveryRowDrawn)
{
    const std::vector<Figure> all = cases();
    for (std::size_t i = 0; i < all.size(); ++i) {
        const Figure& f = all[i];
        rt::display::Surface s = blank();
        // Taken before the figure is drawn, since a pixel counts as drawn below only if its word
        // differs from this copy.
        const rt::display::Surface before = s;
        draw_rows(s, f, 0, H);
        rt::display::Extent e;
        std::visit([&](const auto& c) { c.extent(s, e); }, f);
        // The rows run from top up to but not including bottom. Only rows missing from the extent
        // fail: one that holds more rows than the figure changes still passes.
        const int top = e.top, bottom = e.bottom;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                if (s.row(y)[x] != before.row(y)[x]) {
                    // ASSERT ends the whole test at the first pixel outside, so one wrong extent
                    // is reported once and the later cases are not run.
                    ASSERT_TRUE(y >= top && y < bottom)
                        << "case " << i << " (" << describe(f) << ") draws row " << y << " outside [" << top << ", " << bottom << ")";
                }
    }
}

} // namespace
