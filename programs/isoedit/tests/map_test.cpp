// The map grid: where build_map places the cells and what it leaves alone.
#include <gtest/gtest.h>

#include "fixture.h"
#include "isoedit.h"

namespace {

using isoedit::map;

class EditorMapGrid : public ::testing::Test {
protected:
    void SetUp() override
    {
        isoedit_test::reset_globals();
        map.create(isoedit::MAP_COLUMNS, isoedit::MAP_ROWS);
        isoedit::build_map(isoedit::MAP_COLUMNS, isoedit::MAP_ROWS, 3);
    }
};

TEST_F(EditorMapGrid, PlacesTheCornersAndNeighboursOfTheDiamond)
{
    struct Case {
        int c, r, x, y;
    };
    const Case cases[] = {
        {1, 1, 32, 16},   {2, 1, 64, 32},      {1, 2, 0, 32},
        {256, 1, 8192, 4096}, {1, 128, -4032, 2048}, {256, 128, 4128, 6128},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message() << "cell (" << k.c << ", " << k.r << ")");
        EXPECT_EQ(map(k.c, k.r).x, k.x);
        EXPECT_EQ(map(k.c, k.r).y, k.y);
        EXPECT_EQ(map(k.c, k.r).sprite, 3);
    }
}

TEST_F(EditorMapGrid, EveryPlacedCellFollowsTheIsometricFormulaAndTheUnplacedStayZero)
{
    for (int c = 0; c <= 256; ++c) {
        for (int r = 0; r <= 128; ++r) {
            const isoedit::MapCell& cell = map(c, r);
            if (c == 0 || r == 0) {
                ASSERT_EQ(cell.x, 0) << c << "," << r;
                ASSERT_EQ(cell.y, 0) << c << "," << r;
                ASSERT_EQ(cell.sprite, 0) << c << "," << r;
            } else {
                ASSERT_EQ(cell.x, 32 * (c - r + 1)) << c << "," << r;
                ASSERT_EQ(cell.y, 16 * (c + r - 1)) << c << "," << r;
                ASSERT_EQ(cell.sprite, 3) << c << "," << r;
            }
        }
    }
}

TEST_F(EditorMapGrid, DiagonalNeighboursShareAnAxis)
{
    for (int c = 1; c < 256; ++c) {
        for (int r = 1; r < 128; ++r) {
            // One step down the screen: same x, 32 lower.
            ASSERT_EQ(map(c + 1, r + 1).x, map(c, r).x);
            ASSERT_EQ(map(c + 1, r + 1).y - map(c, r).y, 32);
            // One step across the screen: same y, 64 apart.
            ASSERT_EQ(map(c + 1, r).y, map(c, r + 1).y);
            ASSERT_EQ(map(c + 1, r).x - map(c, r + 1).x, 64);
        }
    }
}

TEST(EditorMapPen, ContinuesFromWhereTheLastBuildLeftIt)
{
    isoedit_test::reset_globals();
    map.create(isoedit::MAP_COLUMNS, isoedit::MAP_ROWS);
    isoedit::build_map(2, 1, 5);
    // One row finished: the pen is one step left of and below the start.
    EXPECT_EQ(isoedit::place_x, -32);
    EXPECT_EQ(isoedit::place_y, 16);
    isoedit::build_map(1, 1, 6);
    // Placed from the carried pen, so it lands where row 2's first cell lies.
    EXPECT_EQ(map(1, 1).x, 0);
    EXPECT_EQ(map(1, 1).y, 32);
    EXPECT_EQ(map(1, 1).sprite, 6);
    EXPECT_EQ(map(2, 1).sprite, 5);
}

} // namespace
