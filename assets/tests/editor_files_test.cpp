// The editor's pictures: tiles 64 pixels wide whose lowest 32 rows hold the
// ground diamond, magenta wherever see-through, roads and coasts that meet
// their neighbours, and the minimap frame and command panel at their places.
#include "picture_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <vector>

using namespace assets_test;

namespace {

FilePicture load(const std::string& name)
{
    const std::string path = assets_dir("isoedit") + "/Gfx/" + name;
    FilePicture p = name.ends_with(".png") ? read_png(path) : read_bmp(path);
    EXPECT_TRUE(p.ok) << path << " is missing or not a plain 24-bit BMP / 8-bit PNG";
    return p;
}

// Ground row j (0 at the diamond's top) spans these columns: two pixels more
// on each side per row down to the middle, then two fewer.
bool in_diamond(int x, int j)
{
    const int k = j < 16 ? j : 31 - j;
    return x >= 31 - 2 * k && x <= 32 + 2 * k;
}

const std::vector<std::string> flat_tiles = {
    "Grass_1.png", "Grass_2.png", "Grass_3.png", "Grass_4.png", "Grass_5.png", "Grass_6.png",
    "Road1.bmp",   "Road2.bmp",   "Road3.bmp",   "Road4.bmp",   "Road5.bmp",   "Road6.bmp",
    "Road7.bmp",   "Road8.bmp",   "Road9.bmp",   "Road10.bmp",  "Road11.bmp",  "Water_0.png",
    "Coast_0.png", "Coast_1.png", "Coast_2.png", "Coast_3.png"};
const std::vector<std::string> tall_tiles = {"Petrol.bmp", "Building.bmp", "Forest1.bmp"};

enum Edge { up_left, down_right, up_right, down_left };
// A ground pixel just inside each edge's midpoint, in ground rows.
constexpr int mid_x[4] = {17, 46, 46, 17};
constexpr int mid_y[4] = {8, 23, 8, 23};

} // namespace

TEST(EditorTiles, FlatTilesAreExactlyTheirGroundDiamond)
{
    for (const std::string& name : flat_tiles) {
        const FilePicture p = load(name);
        ASSERT_EQ(p.width, 64) << name;
        ASSERT_EQ(p.height, 32) << name;
        int wrong = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 64; ++x) wrong += p.at(x, y).magenta() == in_diamond(x, y);
        EXPECT_EQ(wrong, 0) << name << ": pixels see-through inside the diamond or drawn outside it";
    }
}

TEST(EditorTiles, TallPiecesStandOnAFullDiamondAndRiseAboveIt)
{
    for (const std::string& name : tall_tiles) {
        const FilePicture p = load(name);
        ASSERT_EQ(p.width, 64) << name;
        ASSERT_GT(p.height, 48) << name;
        const int top = p.height - 32;
        int holes = 0, spill = 0, above = 0;
        for (int j = 0; j < 32; ++j)
            for (int x = 0; x < 64; ++x) {
                if (in_diamond(x, j)) holes += p.at(x, top + j).magenta();
                // Below the middle row, nearer cells cover everything outside.
                else if (j >= 16) spill += !p.at(x, top + j).magenta();
            }
        for (int y = 0; y < top; ++y)
            for (int x = 0; x < 64; ++x) above += !p.at(x, y).magenta();
        EXPECT_EQ(holes, 0) << name;
        EXPECT_EQ(spill, 0) << name;
        EXPECT_GT(above, 300) << name << " hardly rises above its cell";
    }
}

TEST(EditorTiles, NeighbouringCellsLeaveNoGap)
{
    // Nine cells of one tile laid on the editor's lattice: nothing of the
    // middle cell's diamond stays uncovered.
    for (const std::string& name : {std::string("Grass_1.png"), std::string("Water_0.png"), std::string("Road11.bmp")}) {
        const FilePicture p = load(name);
        std::vector<bool> covered(192 * 96, false);
        for (int dc = -1; dc <= 1; ++dc)
            for (int dr = -1; dr <= 1; ++dr) {
                const int ox = 64 + 32 * (dc - dr), oy = 32 + 16 * (dc + dr);
                for (int y = 0; y < 32; ++y)
                    for (int x = 0; x < 64; ++x)
                        if (!p.at(x, y).magenta() && ox + x >= 0 && ox + x < 192 && oy + y >= 0 && oy + y < 96)
                            covered[static_cast<std::size_t>(oy + y) * 192 + ox + x] = true;
            }
        int gaps = 0;
        for (int y = 32 - 4; y < 64 + 4; ++y)
            for (int x = 64 - 8; x < 128 + 8; ++x) gaps += !covered[static_cast<std::size_t>(y) * 192 + x];
        EXPECT_EQ(gaps, 0) << name;
    }
}

TEST(EditorTiles, GroundTexturesRunOnAcrossTheEdgesOfTheirCells)
{
    // Nine cells of one ground laid on the lattice and blurred, so that single
    // specks fade and only broader shading is left. Across the middle cell's
    // lower edges that shading steps no more than across lines of the same
    // shape inside the cell: the texture repeats with the cell lattice (32
    // across and 16 down), not merely every 64 x 32 pixels.
    const std::vector<std::string> grounds = {"Grass_1.png", "Grass_2.png", "Grass_3.png", "Grass_4.png",
                                              "Grass_5.png", "Grass_6.png", "Water_0.png"};
    constexpr int w = 192, h = 96, radius = 2;
    for (const std::string& name : grounds) {
        const FilePicture p = load(name);
        ASSERT_TRUE(p.ok);
        std::vector<double> plane(w * h, -1.0);
        for (int dc = -1; dc <= 1; ++dc)
            for (int dr = -1; dr <= 1; ++dr) {
                const int ox = 64 + 32 * (dc - dr), oy = 32 + 16 * (dc + dr);
                for (int y = 0; y < 32; ++y)
                    for (int x = 0; x < 64; ++x)
                        if (in_diamond(x, y) && ox + x >= 0 && ox + x < w && oy + y >= 0 && oy + y < h) {
                            const Rgba& c = p.at(x, y);
                            plane[static_cast<std::size_t>(oy + y) * w + ox + x] = c.r + c.g + c.b;
                        }
            }
        auto blurred = [&](int x, int y) {
            double sum = 0;
            for (int dy = -radius; dy <= radius; ++dy)
                for (int dx = -radius; dx <= radius; ++dx) sum += plane[static_cast<std::size_t>(y + dy) * w + x + dx];
            return sum / ((2 * radius + 1) * (2 * radius + 1));
        };
        for (const int side : {1, -1}) {
            // side 1: the edge to the next column (down-right), -1: to the next row.
            auto step_across = [&](int shift) {
                double total = 0;
                int n = 0;
                for (int j = 16; j < 28; ++j)
                    for (int x = 0; x < 64; ++x) {
                        const int nx = x + side;
                        if (!in_diamond(x, j) || (nx >= 0 && nx < 64 && in_diamond(nx, j))) continue;
                        const int px = 64 + x - shift * side, py = 32 + j;
                        total += std::abs(blurred(px - 2 * side, py) - blurred(px + 3 * side, py));
                        ++n;
                    }
                return total / n;
            };
            const double seam = step_across(0);
            const double inside = (step_across(8) + step_across(12) + step_across(16)) / 3.0;
            EXPECT_LT(seam, inside * 1.6 + 3.0) << name << (side > 0 ? ": next column" : ": next row");
        }
    }
}

TEST(EditorTiles, ElevenRoadPiecesCoverEveryJunctionOfTwoOrMoreEdges)
{
    std::set<std::array<bool, 4>> seen;
    for (int r = 1; r <= 11; ++r) {
        const FilePicture p = load("Road" + std::to_string(r) + ".bmp");
        ASSERT_TRUE(p.ok);
        std::array<bool, 4> exits{};
        int count = 0;
        for (int e = 0; e < 4; ++e) count += exits[e] = !p.at(mid_x[e], mid_y[e]).greenish();
        EXPECT_GE(count, 2) << "Road" << r;
        EXPECT_TRUE(seen.insert(exits).second) << "Road" << r << " repeats another piece";
    }
    EXPECT_EQ(seen.size(), 11u);
}

TEST(EditorTiles, RoadsMeetEdgeToEdgeAcrossEverySharedEdge)
{
    // For each pair of pieces that both reach a shared edge, the road band on
    // one side of the edge lines up pixel for pixel with the band on the
    // other: the next column lies 32 pixels right and 16 down, the next row
    // 32 left and 16 down.
    std::vector<FilePicture> roads;
    for (int r = 1; r <= 11; ++r) roads.push_back(load("Road" + std::to_string(r) + ".bmp"));
    auto reaches = [&](const FilePicture& p, Edge e) { return !p.at(mid_x[e], mid_y[e]).greenish(); };
    struct Crossing {
        Edge from, to;
        int step_x;   // +1: the neighbour lies across the right-hand edge, -1 the left
    };
    for (const Crossing c : {Crossing{down_right, up_left, 1}, Crossing{down_left, up_right, -1}})
        for (std::size_t i = 0; i < roads.size(); ++i)
            for (std::size_t k = 0; k < roads.size(); ++k) {
                const FilePicture& here = roads[i];
                const FilePicture& there = roads[k];
                if (!reaches(here, c.from) || !reaches(there, c.to)) continue;
                int mismatched = 0, road = 0;
                for (int j = 16; j < 32; ++j)
                    for (int x = 0; x < 64; ++x) {
                        const int nx = x + c.step_x;
                        if (!in_diamond(x, j) || (nx >= 0 && nx < 64 && in_diamond(nx, j))) continue;
                        // (nx, j) is the neighbour's pixel, in its own picture:
                        const int fx = nx - 32 * c.step_x, fj = j - 16;
                        ASSERT_TRUE(in_diamond(fx, fj));
                        const bool a = !here.at(x, j).greenish(), b = !there.at(fx, fj).greenish();
                        mismatched += a != b;
                        road += a;
                    }
                EXPECT_GT(road, 4);
                EXPECT_LE(mismatched, 1) << "Road" << i + 1 << " and Road" << k + 1 << " do not meet";
            }
}

TEST(EditorTiles, EachCoastHasItsShoreOnTheSideOfItsWater)
{
    // Coast_0 lies on the row - 1 side of water, so its water is on the next
    // row (down-left); Coast_1 on the column - 1 side (water down-right);
    // Coast_2 on the column + 1 side (water up-left); Coast_3 on the row + 1
    // side (water up-right).
    const Edge water_side[4] = {down_left, down_right, up_left, up_right};
    const Edge opposite[4] = {up_right, up_left, down_right, down_left};
    for (int k = 0; k < 4; ++k) {
        const FilePicture p = load("Coast_" + std::to_string(k) + ".png");
        ASSERT_TRUE(p.ok);
        const Rgba w = p.at(mid_x[water_side[k]], mid_y[water_side[k]]);
        EXPECT_TRUE(w.b > w.r + 40 && w.b > w.g) << "Coast_" << k << " has no water on its water side";
        EXPECT_TRUE(p.at(mid_x[opposite[k]], mid_y[opposite[k]]).greenish()) << "Coast_" << k << " far side is not grass";
        // Walking from the water's edge to the far edge crosses sand.
        bool sand = false;
        for (int s = 0; s <= 16; ++s) {
            const int x = mid_x[water_side[k]] + (mid_x[opposite[k]] - mid_x[water_side[k]]) * s / 16;
            const int y = mid_y[water_side[k]] + (mid_y[opposite[k]] - mid_y[water_side[k]]) * s / 16;
            const Rgba c = p.at(x, y);
            sand = sand || (c.r > 140 && c.g > 120 && c.b < c.g - 20 && c.r >= c.g);
        }
        EXPECT_TRUE(sand) << "Coast_" << k;
    }
}

TEST(EditorTiles, CursorPointsWithItsTopLeftPixel)
{
    const FilePicture p = load("Cursor.bmp");
    ASSERT_TRUE(p.ok);
    EXPECT_LE(p.width, 32);
    EXPECT_LE(p.height, 32);
    EXPECT_FALSE(p.at(0, 0).magenta());
    EXPECT_TRUE(p.at(p.width - 1, 0).magenta());
}

TEST(EditorPanels, MinimapFrameFitsAroundTheMinimap)
{
    // Drawn at (0, 450); the minimap covers (11, 461) to (138, 588).
    const FilePicture p = load("Gui/MiniMap_Support.bmp");
    ASSERT_TRUE(p.ok);
    ASSERT_GE(p.width, 140);
    ASSERT_GE(p.height, 140);
    EXPECT_LE(450 + p.height, 600);
    int covered = 0, open_border = 0;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const int sx = x, sy = 450 + y;
            const bool over_minimap = sx >= 11 && sx <= 138 && sy >= 461 && sy <= 588;
            const bool ring = !over_minimap && sx >= 10 && sx <= 139 && sy >= 460 && sy <= 589;
            covered += over_minimap && !p.at(x, y).magenta();
            open_border += ring && p.at(x, y).magenta();
        }
    EXPECT_EQ(covered, 0) << "the frame hides part of the minimap";
    EXPECT_EQ(open_border, 0) << "the frame does not close around the minimap";
}

TEST(EditorPanels, CommandPanelLiesUnderTheHelpLinesAndBesideTheMinimap)
{
    const FilePicture panel = load("Gui/Command.bmp");
    const FilePicture frame = load("Gui/MiniMap_Support.bmp");
    ASSERT_TRUE(panel.ok && frame.ok);
    EXPECT_EQ(panel.width, 800);
    const int top = 600 - panel.height;
    EXPECT_LE(top, 474);
    // Opaque behind the help lines at x 300, y 480 to about 523.
    int holes = 0;
    for (int sy = 480; sy < 524; ++sy)
        for (int sx = 300; sx < 660; ++sx) holes += panel.at(sx, sy - top).magenta();
    EXPECT_EQ(holes, 0);
    // See-through wherever the frame or the minimap is.
    int hidden = 0;
    for (int sy = std::max(450, top); sy < 600; ++sy)
        for (int sx = 0; sx < frame.width; ++sx) hidden += !panel.at(sx, sy - top).magenta();
    EXPECT_EQ(hidden, 0);
}
