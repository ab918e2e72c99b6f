// The minimap: its build, the re-plot of painted cells with the colour
// carried between plots, the view marker and the overlays.
#include <gtest/gtest.h>

#include "fixture.h"
#include "isoedit.h"

namespace {

using namespace isoedit_test;
using isoedit::map;

// Building and re-plotting look colours up in separate tables. The first grass, tile 3, differs
// between them only in its green, 150 at build and 118 on a re-plot, so a test can tell which of
// the two last coloured a grass pixel.
constexpr rt::Colour BUILD_GRASS = rt::rgb(55, 150, 62);
constexpr rt::Colour REPLOT_GRASS = rt::rgb(55, 118, 62);
constexpr rt::Colour MARKER = rt::rgb(255, 255, 100);
// The see-through key colour, which fills the marker sprite wherever the outline does not run.
constexpr rt::Colour MAGENTA = rt::rgb(255, 0, 255);

TEST(EditorMinimap, ColumnsAndRowsMapToNearestPixelsHalvesToEven)
{
    start_editor();
    // The column is halved and a tie goes to the even neighbour: 3 / 2 = 1.5 gives 2, and 5 / 2 =
    // 2.5 gives 2 as well. Column 255 (127.5) therefore lands on 128, one past the last pixel of
    // the 128-wide image.
    const int columns[][2] = {{0, 0}, {1, 0}, {2, 1}, {3, 2}, {4, 2}, {5, 2}, {6, 3},
                              {7, 4}, {9, 4}, {254, 127}, {255, 128}, {256, 128}};
    for (const auto& [c, mx] : columns)
        EXPECT_EQ(isoedit::minimap_x(c), mx) << "column " << c;
    // Rows map one to one, so row 128 falls just below the image, whose last row is 127.
    for (int r : {0, 1, 127, 128})
        EXPECT_EQ(isoedit::minimap_y(r), r);
}

TEST(EditorMinimap, BuildFillsRowsOneTo127WithTheFirstGrassAndLeavesRowZeroBlack)
{
    start_editor();
    EXPECT_EQ(rt::image_width(isoedit::MINIMAP_IMAGE), 128);
    EXPECT_EQ(rt::image_height(isoedit::MINIMAP_IMAGE), 128);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x)
            ASSERT_EQ(minimap_point(x, y), y == 0 ? 0 : BUILD_GRASS) << x << "," << y;
    EXPECT_EQ(isoedit::minimap_colour, BUILD_GRASS);
    EXPECT_EQ(isoedit::tiles_across, 11);
    EXPECT_EQ(isoedit::tiles_down, 7);
}

TEST(EditorMinimap, BuildPlotsTheHighestColumnLastAndCarriesColourOverTilesWithout)
{
    start_editor();
    // Pixel (2, 5) takes columns 3, 4, 5: the last one decides.
    map(3, 5).sprite = 4;
    map(4, 5).sprite = 5;
    map(5, 5).sprite = 6;
    // Pixel (4, 6) takes columns 7, 8, 9; a road has no colour of its own.
    map(7, 6).sprite = 3;
    map(8, 6).sprite = 4;
    map(9, 6).sprite = 9;
    // Column 256 is never plotted, yet its colour carries to the next row's start.
    map(256, 7).sprite = 5;
    // Water has no colour at build, so row 8 opens with the colour row 7 ended on. Column 1 alone
    // decides pixel 0, since 1 / 2 rounds to 0 while 2 / 2 is already 1.
    map(1, 8).sprite = 21;
    // At build the petrol station has no colour either; pixel 10 takes
    // columns 19 to 21, pixel 11 column 22 alone.
    map(20, 9).sprite = 8;
    map(21, 9).sprite = 20;
    // The edits above touch only the map; the image takes them up when it is built again.
    isoedit::build_minimap();
    EXPECT_EQ(minimap_point(2, 5), rt::rgb(76, 162, 86));
    EXPECT_EQ(minimap_point(4, 6), rt::rgb(46, 98, 52));
    EXPECT_EQ(minimap_point(0, 8), rt::rgb(43, 91, 48));
    EXPECT_EQ(minimap_point(10, 9), rt::rgb(77, 164, 87));
    EXPECT_EQ(minimap_point(11, 9), BUILD_GRASS);
}

TEST(EditorMinimap, ReplotUsesItsOwnTableAndCarriesTheLastColour)
{
    start_editor();
    struct Step {
        int c, r, tile;
        rt::Colour pixel;
        const char* why;
    };
    // The steps share one carried colour, so their order matters: the road shows the grass
    // re-plotted just before it, and the water shows the petrol station's yellow. Moving either
    // one changes the pixel it must expect.
    const Step steps[] = {
        {10, 20, 3, REPLOT_GRASS, "repainted first grass is darker than at build"},
        {30, 20, 9, REPLOT_GRASS, "a road carries the last colour"},
        {31, 21, 20, rt::rgb(255, 255, 10), "petrol station"},
        {33, 22, 21, rt::rgb(255, 255, 10), "water carries it on"},
        {40, 22, 22, rt::rgb(48, 93, 45), "forest"},
        {42, 23, 27, rt::rgb(0, 255, 87), "building"},
        {44, 23, 6, rt::rgb(76, 162, 86), "grass 4, the same in both tables"},
        {0, 30, 20, rt::rgb(255, 255, 10), "column 0 plots minimap x 0"},
        {50, 0, 22, rt::rgb(48, 93, 45), "row 0 plots minimap y 0"},
    };
    for (const Step& k : steps) {
        SCOPED_TRACE(k.why);
        map(k.c, k.r).sprite = k.tile;
        isoedit::update_minimap_cell(k.c, k.r);
        EXPECT_EQ(minimap_point(isoedit::minimap_x(k.c), isoedit::minimap_y(k.r)), k.pixel);
    }
}

TEST(EditorMinimap, FirstRoadAfterStartUpTakesTheBuildsLastColour)
{
    start_editor();
    // Nothing has been re-plotted yet, so the carried colour is still the build's grass with green
    // 150, not the 118 a re-plotted grass would have left.
    map(60, 40).sprite = 12;
    isoedit::update_minimap_cell(60, 40);
    EXPECT_EQ(minimap_point(30, 40), BUILD_GRASS);
    EXPECT_EQ(isoedit::minimap_colour, BUILD_GRASS);
}

TEST(EditorMinimap, CellsOutsideTheImageChangeNothingButTheirColourCarries)
{
    start_editor();
    // Columns 255 and 256 both map to x 128, and row 128 maps to y 128, each one past the edge.
    // Tile 20 is yellow, so a plot that wrapped or was clamped onto the image would stand out
    // against the grass.
    for (auto [c, r] : {std::pair{255, 10}, std::pair{256, 10}, std::pair{100, 128}}) {
        map(c, r).sprite = 20;
        isoedit::update_minimap_cell(c, r);
    }
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x)
            ASSERT_EQ(minimap_point(x, y), y == 0 ? 0 : BUILD_GRASS) << x << "," << y;
    EXPECT_EQ(isoedit::minimap_colour, rt::rgb(255, 255, 10));
}

TEST(EditorMinimap, PaintingWaterReplotsOnlyThePaintedCells)
{
    start_editor("1 button 1 down\n");
    examine();
    isoedit::picked_column = 40;
    isoedit::picked_row = 40;
    isoedit::brush_size = 1;
    // The petrol station goes down first to load yellow into the carried colour. Water painted
    // alone would carry the build's grass, and its pixel would look the same as an untouched one.
    isoedit::brush_tile = 20;
    isoedit::paint_brush();
    isoedit::brush_tile = 21;
    isoedit::paint_brush();
    EXPECT_EQ(minimap_point(20, 40), rt::rgb(255, 255, 10));
    // The coast around it is not re-plotted.
    EXPECT_EQ(map(40, 41).sprite, 26);
    EXPECT_EQ(minimap_point(20, 41), BUILD_GRASS);
    EXPECT_EQ(map(40, 39).sprite, 23);
    EXPECT_EQ(minimap_point(20, 39), BUILD_GRASS);
}

TEST(ViewMarker, OutlinesTheScreenBetweenItsFourCorners)
{
    start_editor();
    ASSERT_EQ(rt::sprite_width(isoedit::VIEW_MARKER_SPRITE), 128);
    ASSERT_EQ(rt::sprite_height(isoedit::VIEW_MARKER_SPRITE), 128);
    rt::draw_begin(rt::sprite_output(isoedit::VIEW_MARKER_SPRITE));
    for (auto [x, y] : {std::pair{64, 64}, std::pair{73, 82}, std::pair{78, 73}, std::pair{68, 55}})
        EXPECT_EQ(rt::draw_point(x, y), MARKER) << x << "," << y;
    // An outline, not filled, and nothing else drawn.
    int yellow = 0;
    for (int y = 0; y < 128; ++y) {
        for (int x = 0; x < 128; ++x) {
            const rt::Colour c = rt::draw_point(x, y);
            if (c == MARKER) {
                ++yellow;
                EXPECT_TRUE(x >= 64 && x <= 78 && y >= 55 && y <= 82) << x << "," << y;
            } else {
                EXPECT_EQ(c, MAGENTA) << x << "," << y;
            }
        }
    }
    rt::draw_end();
    // More than 4 means the edges are drawn and not just the corners. Lines one pixel thick take
    // about 18 + 9 + 18 + 9 = 54 pixels, while a filled shape would cover roughly 167, so 80
    // separates the two.
    EXPECT_GT(yellow, 4);
    EXPECT_LT(yellow, 80);
}

TEST(ViewMarker, PutsItsReferencePointOnTheViewCellsMinimapPixel)
{
    for (auto [vx, vy] : {std::pair{0, 0}, std::pair{2, 3}, std::pair{100, 120}}) {
        SCOPED_TRACE(::testing::Message() << vx << "," << vy);
        start_editor();
        isoedit::view_map_x = vx;
        isoedit::view_map_y = vy;
        rt::screen_clear(0);
        isoedit::draw_minimap_overlays();
        // The reference point is the corner at sprite pixel (64, 64), and the minimap starts at
        // screen (11, 461). View cell (2, 3) thus puts the sprite's top-left at (-51, 400).
        EXPECT_EQ(screen_point(11 + vx, 461 + vy), MARKER);
        // Sprite pixel (100, 10) is transparent and leaves the screen black.
        EXPECT_EQ(screen_point(vx + 47, vy + 407), 0);
    }
}

TEST(EditorTab, HeldReleasesTheMouseAndLetGoTakesItBack)
{
    // Headless, a released mouse keeps its snapshot: the move of frame 2
    // is not seen until the release has ended.
    start_editor("1 key 15 down\n2 mouse 300 200\n2 key 15 up\n");
    examine();
    isoedit::release_mouse_on_tab();
    next_frame();
    EXPECT_EQ(rt::mouse_x(), 0);
    // This call sees Tab up and takes the mouse back, but the position is refreshed only by the
    // next frame's input, hence one more next_frame before the checks.
    isoedit::release_mouse_on_tab();
    next_frame();
    EXPECT_EQ(rt::mouse_x(), 300);
    EXPECT_EQ(rt::mouse_y(), 200);
}

} // namespace
