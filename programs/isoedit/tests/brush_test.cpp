// The brush: tile choice, size, painting the block and coast fitting.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>

#include "fixture.h"
#include "isoedit.h"

namespace {

using namespace isoedit_test;
using isoedit::map;

// The start value 0 of brush_tile lies below FIRST_BRUSH_TILE, so with no key touched the lower
// wrap in choose_tile turns it into 22.
TEST(BrushTileChoice, FirstFrameLandsOnForest)
{
    start_editor();
    examine();
    isoedit::choose_tile();
    EXPECT_EQ(isoedit::brush_tile, 22);
}

// Each step is followed by the wrap test: 22 + 1 = 23 exceeds 22 and becomes 3, while 3 - 1 = 2
// falls below 3 and becomes 22. Both keys let go in the same frame add and subtract one, so 10
// stays 10.
TEST(BrushTileChoice, PageUpAndDownCountOnceWhenLetGoAndWrap)
{
    struct Case {
        const char* keys;
        int from, to;
    };
    const Case cases[] = {
        {"1 tap 201\n", 22, 3},  {"1 tap 209\n", 3, 22},  {"1 tap 201\n", 20, 21},
        {"1 tap 209\n", 22, 21}, {"1 tap 201\n1 tap 209\n", 10, 10},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message() << k.keys << "from " << k.from);
        start_editor(k.keys);
        // Set after start_editor, which puts brush_tile back to 0.
        isoedit::brush_tile = k.from;
        examine();
        isoedit::choose_tile();
        EXPECT_EQ(isoedit::brush_tile, k.from) << "the press itself changes nothing";
        // The new snapshot is the one that reports the tap as a release; choose_tile reads
        // releases and ignores presses.
        next_frame();
        isoedit::choose_tile();
        EXPECT_EQ(isoedit::brush_tile, k.to);
        next_frame();
        isoedit::choose_tile();
        EXPECT_EQ(isoedit::brush_tile, k.to) << "a release counts once";
    }
}

// change_brush_size looks only at the sign of the wheel movement, so a movement of 3 takes size 2
// to 3, not to 5. The limits are applied after the step: 1 - 1 = 0 is raised to 1 and 15 + 1 = 16
// is lowered to 15.
TEST(BrushSize, WheelStepsOnceAFrameWithinOneToFifteen)
{
    struct Case {
        int from, wheel, to;
    };
    const Case cases[] = {
        {2, 1, 3}, {2, 3, 3}, {5, -2, 4}, {5, 0, 5}, {1, -1, 1}, {15, 1, 15}, {14, 1, 15},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message() << k.from << " wheel " << k.wheel);
        start_editor(k.wheel != 0 ? "1 wheel " + std::to_string(k.wheel) + "\n" : "");
        // start_up sets the size to 2, so the case's own size has to be written after it.
        isoedit::brush_size = k.from;
        examine();
        isoedit::change_brush_size();
        EXPECT_EQ(isoedit::brush_size, k.to);
    }
}

// Paints with the left button held on the given pick.
void paint_at(int column, int row, int size, int tile)
{
    // Writing the pick directly stands in for map_pass, so no drawing is needed. paint_brush still
    // reads the mouse snapshot, so a test must call examine() first or the button is not seen as
    // held.
    isoedit::picked_column = column;
    isoedit::picked_row = row;
    isoedit::brush_size = size;
    isoedit::brush_tile = tile;
    isoedit::paint_brush();
}

// The cells, placed or not, that hold the tile.
int count_tile(int tile)
{
    int n = 0;
    // Column 0 and row 0 are counted too, because painting can write them although build_map does
    // not place them.
    for (int c = 0; c <= 256; ++c)
        for (int r = 0; r <= 128; ++r)
            n += map(c, r).sprite == tile;
    return n;
}

// The half size is an integer division, so an even size and the odd one after it paint the same
// block: 2 and 3 both give 1 and 3 x 3 = 9 cells, 14 and 15 both give 7 and 15 x 15 = 225.
TEST(BrushPainting, WritesASquareOfTwiceHalfTheSizePlusOneCells)
{
    const std::pair<int, int> size_half[] = {{1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}, {14, 7}, {15, 7}};
    for (const auto& [size, half] : size_half) {
        SCOPED_TRACE(::testing::Message() << "size " << size);
        start_editor("1 button 1 down\n");
        examine();
        // A fresh map is filled with tile 3, so each 9 found afterwards comes from the brush. Even
        // half size 7 keeps the block within columns 93 to 107 and rows 53 to 67, away from the
        // edges.
        paint_at(100, 60, size, 9);
        const int side = 2 * half + 1;
        EXPECT_EQ(count_tile(9), side * side);
        for (int c = 100 - half; c <= 100 + half; ++c)
            for (int r = 60 - half; r <= 60 + half; ++r)
                ASSERT_EQ(map(c, r).sprite, 9) << c << "," << r;
    }
}

TEST(BrushPainting, NothingWithoutTheLeftButton)
{
    start_editor("1 button 2 down\n");
    examine();
    paint_at(100, 60, 5, 9);
    EXPECT_EQ(count_tile(9), 0);
}

TEST(BrushPainting, ReachesColumnAndRowZeroAndSkipsWhatLiesOutside)
{
    start_editor("1 button 1 down\n");
    examine();
    // Offsets -2..2 around (1, 1): -1 is skipped, 0 is written.
    paint_at(1, 1, 4, 9);
    // Columns and rows 0 to 3 remain of -1 to 3, which makes 4 x 4 cells.
    EXPECT_EQ(count_tile(9), 16);
    for (int c = 0; c <= 3; ++c)
        for (int r = 0; r <= 3; ++r)
            EXPECT_EQ(map(c, r).sprite, 9) << c << "," << r;
    // Around the far corner the block stops at column 256 and row 128.
    paint_at(256, 128, 4, 10);
    // Offsets reach 258 and 130, but only columns 254 to 256 and rows 126 to 128 are inside, so 3
    // x 3 cells are written.
    EXPECT_EQ(count_tile(10), 9);
    for (int c = 254; c <= 256; ++c)
        for (int r = 126; r <= 128; ++r)
            EXPECT_EQ(map(c, r).sprite, 10) << c << "," << r;
}

// Coast is fitted after each single cell, so (50, 49) is briefly coast beside (49, 49) until the
// brush reaches it and writes water. Cells that are already water are skipped by make_coast, which
// leaves coast only around the finished block. The corners, such as (48, 48), touch no water side
// on and stay grass.
TEST(BrushPainting, WaterBlockGetsOneRingOfCoastWithoutCorners)
{
    start_editor("1 button 1 down\n");
    examine();
    paint_at(50, 50, 3, 21);
    for (int c = 47; c <= 53; ++c) {
        for (int r = 47; r <= 53; ++r) {
            int expected = 3;
            const bool in_rows = r >= 49 && r <= 51;
            const bool in_columns = c >= 49 && c <= 51;
            if (in_rows && in_columns)
                expected = 21;
            else if (in_rows && c == 48)
                expected = 24;
            else if (in_rows && c == 52)
                expected = 25;
            else if (in_columns && r == 48)
                expected = 23;
            else if (in_columns && r == 52)
                expected = 26;
            EXPECT_EQ(map(c, r).sprite, expected) << c << "," << r;
        }
    }
}

// paint_brush calls fit_coast only when the brush tile is water, so replacing the water does not
// turn its coast back into grass.
TEST(BrushPainting, OtherTilesOverWaterLeaveTheCoast)
{
    start_editor("1 button 1 down\n");
    examine();
    paint_at(50, 50, 1, 21);
    paint_at(50, 50, 1, 5);
    EXPECT_EQ(map(50, 50).sprite, 5);
    EXPECT_EQ(map(51, 50).sprite, 25);
    EXPECT_EQ(map(49, 50).sprite, 24);
    EXPECT_EQ(map(50, 51).sprite, 26);
    EXPECT_EQ(map(50, 49).sprite, 23);
}

// Water at one cell of a grass map; the cells fit_coast may change.
struct CoastCase {
    int c, r;
    // Holds only cells inside the grid: water at column 256 has no entry for column 257.
    std::map<std::pair<int, int>, int> expected;  // cell -> tile afterwards
    const char* why;
};

// The far limits are strict: for water at column 255, 255 + 1 < 256 is false, so column 256 keeps
// tile 3. The near limits differ: row 1 leaves row 0 alone because 1 - 1 > 0 is false, but column
// 1 passes column > 0 and writes column 0.
TEST(FitCoast, SetsTheFourSidesWithinTheEdgeRules)
{
    const CoastCase cases[] = {
        {100, 60, {{{101, 60}, 25}, {{99, 60}, 24}, {{100, 61}, 26}, {{100, 59}, 23}}, "a lone cell"},
        {255, 60, {{{256, 60}, 3}, {{254, 60}, 24}, {{255, 61}, 26}, {{255, 59}, 23}}, "column 256 never coast"},
        {256, 60, {{{255, 60}, 24}, {{256, 61}, 26}, {{256, 59}, 23}}, "the last column"},
        {100, 127, {{{100, 128}, 3}, {{100, 126}, 23}, {{101, 127}, 25}}, "row 128 never coast"},
        {100, 128, {{{100, 127}, 23}, {{101, 128}, 25}, {{99, 128}, 24}}, "the last row"},
        {100, 1, {{{100, 0}, 0}, {{100, 2}, 26}, {{101, 1}, 25}}, "row 0 never written"},
        {1, 60, {{{0, 60}, 24}, {{2, 60}, 25}}, "column 0 written"},
        {0, 60, {{{1, 60}, 25}, {{0, 61}, 26}, {{0, 59}, 23}}, "from column 0"},
    };
    for (const CoastCase& k : cases) {
        SCOPED_TRACE(k.why);
        start_editor();
        map(k.c, k.r).sprite = 21;
        isoedit::fit_coast(k.c, k.r);
        for (const auto& [cell, tile] : k.expected)
            EXPECT_EQ(map(cell.first, cell.second).sprite, tile) << cell.first << "," << cell.second;
        // Diagonal neighbours are never changed.
        for (int dc : {-1, 1})
            for (int dr : {-1, 1})
                if (map.contains(k.c + dc, k.r + dr) && k.c + dc > 0 && k.r + dr > 0) {
                    // Column 0 and row 0 are left out of this check because build_map starts at 1
                    // and never gives them tile 3.
                    EXPECT_EQ(map(k.c + dc, k.r + dr).sprite, 3);
                }
    }
}

TEST(FitCoast, LeavesWaterAndNonWaterAlone)
{
    start_editor();
    map(100, 60).sprite = 21;
    map(101, 60).sprite = 21;
    isoedit::fit_coast(100, 60);
    EXPECT_EQ(map(101, 60).sprite, 21);
    EXPECT_EQ(map(99, 60).sprite, 24);
    // A cell that is not water changes nothing around it.
    isoedit::fit_coast(50, 50);
    EXPECT_EQ(map(51, 50).sprite, 3);
    EXPECT_EQ(map(49, 50).sprite, 3);
}

// Cell (11, 10) first becomes 25 as the column after water at 10, then 24 as the column before
// water at 12. Only water is protected from being overwritten, not earlier coast.
TEST(FitCoast, ACellBetweenTwoWatersKeepsThePieceOfTheLast)
{
    start_editor();
    map(10, 10).sprite = 21;
    isoedit::fit_coast(10, 10);
    map(12, 10).sprite = 21;
    isoedit::fit_coast(12, 10);
    EXPECT_EQ(map(11, 10).sprite, 24);
}

} // namespace
