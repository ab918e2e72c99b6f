// Placing the points and drawing the grid: lines, open far edges, markers.
#include "fixture.h"

#include <gtest/gtest.h>

namespace {

using heightedit::Map;

// Each column step moves a point 32 right and 16 down, each row step 32 left and 16 down. The
// expected values put the screen offset at 352 and 150: point (10, 1) has x = 32 * 10 = 320 and y
// = 16 * 10 = 160, hence 672 and 310.
TEST(BuildPointGrid, PlacesThePointsIsometrically)
{
    reset_heightedit();
    Map.create(10, 10);
    heightedit::build_point_grid();
    struct Expected {
        int c, r, x, y;
    };
    for (const Expected& e : {Expected{1, 1, 384, 166}, Expected{10, 1, 672, 310}, Expected{1, 10, 96, 310},
                              Expected{10, 10, 384, 454}}) {
        EXPECT_EQ(heightedit::point_screen_x(e.c, e.r), e.x) << e.c << "," << e.r;
        EXPECT_EQ(heightedit::point_screen_y(e.c, e.r), e.y) << e.c << "," << e.r;
    }
    for (int r = 1; r <= 10; ++r)
        for (int c = 1; c <= 10; ++c) {
            EXPECT_EQ(Map(c, r).x, 32.0f * (c - r + 1));
            EXPECT_EQ(Map(c, r).y, 16.0f * (c + r - 1));
            EXPECT_EQ(Map(c, r).z, 0.0f);
        }
}

TEST(PointScreenPosition, HeightLiftsThePointToTheNearestPixelHalvesToEven)
{
    reset_heightedit();
    Map.create(10, 10);
    heightedit::build_point_grid();
    struct Case {
        float z;
        int y;
    };
    // The screen row is 166 - z, rounded. The ties show the rule: 0.5 gives 165.5 and goes up to
    // 166, while 1.5 gives 164.5 and goes down to 164. A negative z sinks the point: -2.5 gives
    // 168.5, which rounds to 168.
    for (const Case& k : {Case{1.2f, 165}, Case{0.5f, 166}, Case{1.5f, 164}, Case{-0.5f, 166}, Case{-0.6f, 167},
                          Case{-2.5f, 168}}) {
        Map(1, 1).z = k.z;
        EXPECT_EQ(heightedit::point_screen_y(1, 1), k.y) << "z " << k.z;
    }
}

class DrawnGrid : public testing::Test {
protected:
    void SetUp() override
    {
        reset_heightedit();
        // A fatal failure here keeps the test body from running, so no test reads a screen that
        // never started. Clearing to 0 afterwards lets the tests take 0 to mean that nothing was
        // drawn.
        ASSERT_TRUE(heightedit::start_up());
        rt::screen_clear(0);
        heightedit::render_point_grid();
    }
    rt::Colour at(int x, int y) { return grab(rt::screen_output(), x, y, 1, 1)[0]; }
};

TEST_F(DrawnGrid, LinesJoinNeighboursButTheFarEdgesStayOpen)
{
    constexpr rt::Colour WHITE = rt::rgb(255, 255, 255);
    // Neighbours lie 32 pixels apart across and 16 down, so the halving is exact and the midpoint
    // is 16 and 8 pixels from either end, outside the markers' radius of 4.
    const auto mid_x = [](int c1, int r1, int c2, int r2) {
        return (heightedit::point_screen_x(c1, r1) + heightedit::point_screen_x(c2, r2)) / 2;
    };
    const auto mid_y = [](int c1, int r1, int c2, int r2) {
        return (heightedit::point_screen_y(c1, r1) + heightedit::point_screen_y(c2, r2)) / 2;
    };
    // Stops at 9 because the edge checks use k + 1 as the second point, and 10 is the last index.
    for (int k = 1; k <= 9; ++k) {
        // Inner lines, up to the last column and row.
        EXPECT_EQ(at(mid_x(9, k, 10, k), mid_y(9, k, 10, k)), WHITE) << "(9, " << k << ") to (10, " << k << ")";
        EXPECT_EQ(at(mid_x(k, 9, k, 10), mid_y(k, 9, k, 10)), WHITE) << "(" << k << ", 9) to (" << k << ", 10)";
        // Nothing along the last column or the last row.
        EXPECT_EQ(at(mid_x(10, k, 10, k + 1), mid_y(10, k, 10, k + 1)), 0) << "column 10, row " << k;
        EXPECT_EQ(at(mid_x(k, 10, k + 1, 10), mid_y(k, 10, k + 1, 10)), 0) << "row 10, column " << k;
    }
}

TEST_F(DrawnGrid, MarkersAreThreeRingsAndASquareDarkerOutside)
{
    // Point (10, 10) at (384, 454) starts no line and no line reaches it: only its marker is there.
    ASSERT_NE(rt::image_create(1, 20, 20), 0);
    rt::draw_begin(rt::image_output(1));
    rt::draw_mode(rt::DRAW_OUTLINED);
    rt::draw_circle(10, 10, 4, rt::rgb(25, 63, 80));
    rt::draw_circle(10, 10, 3, rt::rgb(33, 85, 80));
    rt::draw_circle(10, 10, 2, rt::rgb(50, 127, 80));
    rt::draw_circle(10, 10, 1, rt::rgb(100, 255, 80));
    rt::draw_end();
    // The grab starts 10 pixels left of and above (384, 454), so the marker's centre falls on (10,
    // 10), as in the image. The whole 20x20 area must match, so a stray line near the point would
    // fail here too.
    EXPECT_EQ(grab(rt::screen_output(), 374, 444, 20, 20), grab(rt::image_output(1), 0, 0, 20, 20));

    // The bright 2x2 square has its top-left on the point.
    for (int dy = 0; dy < 2; ++dy)
        for (int dx = 0; dx < 2; ++dx)
            EXPECT_EQ(at(384 + dx, 454 + dy), rt::rgb(100, 255, 80));
    // Two lines start at this point, yet the pixel has the marker's colour and not white: the
    // marker must end up on top of the lines.
    EXPECT_EQ(at(384, 166), rt::rgb(100, 255, 80)) << "point (1, 1)";
}

} // namespace
