// Lines: the pixels of each octant, both ends drawn, and clipping that never
// moves a pixel.
#include "display_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <set>
#include <utility>

namespace {

using display_test::fresh_display;
using display_test::WHITE;
using Points = std::set<std::pair<int, int>>;

// Lines are drawn on small surfaces and judged by the pixels they leave. The shape cases draw each
// table entry from both ends and compare the set of white coordinates with the stored one, so
// drawing order plays no part. The clipping tests need no stored shapes: they compare with an
// unclipped line on a larger image, or work out the visible pixels from the slope. Since
// draw_begin resets the pen, a colour is either set after it or passed with the line.
Points white_pixels(const rt::display::Surface& s)
{
    Points p;
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x)
            if (s.row(y)[x] == 0x00FFFFFFu)
                p.insert({x, y});
    return p;
}

struct LineCase {
    // Becomes the suffix of the generated test name, so it must be unique in the table and use
    // only letters, digits and underscores.
    const char* name;
    int x1, y1, x2, y2;
    // Both ends are included. From (5, 5) to (9, 6) the exact y at x = 7 is 5.5, and the tie goes
    // to 6, away from the left end; from (5, 5) to (1, 6) the left end is (1, 6), so the tie at x
    // = 3 goes to 5.
    Points expected;
};

// Each case on an 11 x 11 screen. Where the exact position lies halfway
// between two pixels, the one further from the end with the smaller major
// coordinate is taken.
const LineCase LINE_CASES[] = {
    {"east_south_east", 5, 5, 9, 6, {{5, 5}, {6, 5}, {7, 6}, {8, 6}, {9, 6}}},
    {"east_north_east", 5, 5, 9, 4, {{5, 5}, {6, 5}, {7, 4}, {8, 4}, {9, 4}}},
    {"west_south_west", 5, 5, 1, 6, {{1, 6}, {2, 6}, {3, 5}, {4, 5}, {5, 5}}},
    {"west_north_west", 5, 5, 1, 4, {{1, 4}, {2, 4}, {3, 5}, {4, 5}, {5, 5}}},
    {"south_south_east", 5, 5, 6, 9, {{5, 5}, {5, 6}, {6, 7}, {6, 8}, {6, 9}}},
    {"south_south_west", 5, 5, 4, 9, {{5, 5}, {5, 6}, {4, 7}, {4, 8}, {4, 9}}},
    {"north_north_east", 5, 5, 6, 1, {{6, 1}, {6, 2}, {5, 3}, {5, 4}, {5, 5}}},
    {"north_north_west", 5, 5, 4, 1, {{4, 1}, {4, 2}, {5, 3}, {5, 4}, {5, 5}}},
    {"shallow_no_tie", 5, 5, 8, 7, {{5, 5}, {6, 6}, {7, 6}, {8, 7}}},
    {"steep_no_tie", 2, 1, 4, 4, {{2, 1}, {3, 2}, {3, 3}, {4, 4}}},
    {"diagonal_down", 5, 5, 9, 9, {{5, 5}, {6, 6}, {7, 7}, {8, 8}, {9, 9}}},
    {"diagonal_up", 5, 5, 1, 9, {{1, 9}, {2, 8}, {3, 7}, {4, 6}, {5, 5}}},
    {"horizontal", 8, 3, 2, 3, {{2, 3}, {3, 3}, {4, 3}, {5, 3}, {6, 3}, {7, 3}, {8, 3}}},
    {"vertical", 7, 8, 7, 4, {{7, 4}, {7, 5}, {7, 6}, {7, 7}, {7, 8}}},
    {"single_point", 4, 4, 4, 4, {{4, 4}}},
};

// GoogleTest finds this through the argument's namespace and prints the name instead of the raw
// bytes.
void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class LineShape : public ::testing::TestWithParam<LineCase> {};

TEST_P(LineShape, DrawsTheExpectedPixelsInEitherDirection)
{
    const LineCase& c = GetParam();
    // Swapping the ends must not move a tie, since the rule looks at coordinates and not at the
    // direction of drawing.
    for (const bool reversed : {false, true}) {
        // Without a new screen, pixels from the first direction would hide gaps in the second.
        fresh_display(11, 11);
        ASSERT_NE(rt::draw_begin(rt::screen_output()), 0);
        rt::draw_colour(WHITE);
        if (reversed)
            rt::draw_line(c.x2, c.y2, c.x1, c.y1);
        else
            rt::draw_line(c.x1, c.y1, c.x2, c.y2);
        rt::draw_end();
        EXPECT_EQ(white_pixels(rt::display::state().screen), c.expected)
            << (reversed ? "reversed" : "as given") << display_test::screen_picture();
    }
}

INSTANTIATE_TEST_SUITE_P(Octants, LineShape, ::testing::ValuesIn(LINE_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// A line drawn on a small target shows exactly the pixels that the same line
// drawn on a larger target has in that window: ends off every edge and corner.
TEST(LineClipping, ClippedLinesKeepTheirPixels)
{
    // The shifted coordinates run from 3 to 53 on a side of 60, so the reference line is never
    // clipped.
    constexpr int SIZE = 20, MARGIN = 20, BIG = SIZE + 2 * MARGIN;
    // Pairs such as -1 and 0, or 19 and 20, sit on either side of an edge. All combinations of
    // ends give 8 to the fourth power, 4096 lines.
    const int coords[] = {-17, -3, -1, 0, 9, 19, 20, 33};
    fresh_display(SIZE, SIZE);
    ASSERT_NE(rt::image_create(1, BIG, BIG), 0);
    rt::display::Surface& small = rt::display::state().screen;
    rt::display::Surface& big = *rt::display::state().images.get(1);
    int checked = 0;
    for (int x1 : coords)
        for (int y1 : coords)
            for (int x2 : coords)
                for (int y2 : coords) {
                    std::fill(small.pixels.begin(), small.pixels.end(), 0u);
                    std::fill(big.pixels.begin(), big.pixels.end(), 0u);
                    rt::draw_begin(rt::screen_output());
                    rt::draw_line(x1, y1, x2, y2, WHITE);
                    // Beginning on the image switches targets without a draw_end in between.
                    rt::draw_begin(rt::image_output(1));
                    rt::draw_line(x1 + MARGIN, y1 + MARGIN, x2 + MARGIN, y2 + MARGIN, WHITE);
                    rt::draw_end();
                    bool same = true;
                    for (int y = 0; y < SIZE && same; ++y)
                        for (int x = 0; x < SIZE && same; ++x)
                            same = small.row(y)[x] == big.row(y + MARGIN)[x + MARGIN];
                    ASSERT_TRUE(same) << "line (" << x1 << "," << y1 << ")-(" << x2 << "," << y2 << ")";
                    ++checked;
                }
    EXPECT_GT(checked, 0);
}

TEST(LineClipping, FarEndsDrawOnlyTheVisibleStretch)
{
    fresh_display(16, 12);
    rt::draw_begin(rt::screen_output());
    // The ends are 4294967295 rows apart, more than an int can hold, so the clipping needs wider
    // arithmetic.
    rt::draw_line(3, INT_MIN, 3, INT_MAX, rt::rgb(1, 2, 3));
    rt::draw_line(INT_MIN, INT_MIN, INT_MAX, INT_MIN, rt::rgb(1, 2, 3)); // far above the target
    // Slope 1 / 2e9: the exact row is 6.0 +- tiny across the target, so one full row.
    rt::draw_line(-2000000000, 5, 2000000000, 7, WHITE);
    Points expected;
    for (int x = 0; x < 16; ++x)
        expected.insert({x, 6});
    EXPECT_EQ(white_pixels(rt::display::state().screen), expected) << display_test::screen_picture();
    for (int y = 0; y < 12; ++y) {
        // Column 3 is white in this row, as the set above already checked.
        if (y == 6)
            continue;
        EXPECT_EQ(rt::draw_point(3, y), rt::rgb(1, 2, 3)) << "row " << y;
    }
    rt::draw_end();
}

TEST(LineColour, TheColourOverloadLeavesThePenAlone)
{
    fresh_display(8, 3);
    rt::draw_begin(rt::screen_output());
    rt::draw_colour(rt::rgb(10, 20, 30));
    rt::draw_line(0, 0, 7, 0, rt::rgb(200, 0, 0));
    // Uses the pen: had the overload stored its colour, this line would come out red.
    rt::draw_line(0, 2, 7, 2);
    EXPECT_EQ(rt::draw_point(3, 0), rt::rgb(200, 0, 0));
    EXPECT_EQ(rt::draw_point(3, 2), rt::rgb(10, 20, 30));
    EXPECT_EQ(rt::draw_point(3, 1), 0);
    rt::draw_end();
}

} // namespace
