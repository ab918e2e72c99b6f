// The editor run headless as its own process, with a script and captures.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>

#include "fixture.h"
#include "runtime/failed_start.h"
#include "runtime/testing.h"

namespace {

using rt::testing::Picture;


const std::string editor_bin = std::string(ATELIER_BIN_DIR) + "/isoedit";
const std::string assets_dir = std::string(ATELIER_ASSETS_DIR) + "/isoedit";

std::string empty_folder()
{
    // The folder is named after the running test, and whatever an earlier run left in it is
    // removed, so the editor finds no images there.
    const std::string dir = isoedit_test::scratch_dir(isoedit_test::test_name() + "/work");
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        std::filesystem::remove_all(entry.path());
    return dir;
}

TEST(EditorRun, WithEveryImageMissingShowsOnlyOutlineMinimapMarkerAndHelp)
{
    const rt::testing::Run run = rt::testing::run_program(editor_bin, empty_folder(), "", {{"ATELIER_FRAMES", "2"}});
    ASSERT_EQ(run.exit_code, 0) << run.stderr_text;
    Picture pic;
    ASSERT_TRUE(run.frame(2, pic));
    ASSERT_EQ(pic.width, 800);
    ASSERT_EQ(pic.height, 600);

    // Captured pixels compare as 0xRRGGBB. The grass is the build colour (55, 150, 62), not the
    // darker re-plot one, because nothing is painted in this run.
    const std::uint32_t black = 0x000000, white = 0xFFFFFF, outer_ring = 0x7F7FFF, grass = 0x37963E,
                        marker = 0xFFFF64, help = 0x04D3FB;
    const std::set<std::uint32_t> allowed = {black, white, outer_ring, grass, marker, help};
    std::set<std::uint32_t> seen;
    for (int y = 0; y < pic.height; ++y) {
        for (int x = 0; x < pic.width; ++x) {
            const std::uint32_t p = pic.at(x, y);
            ASSERT_TRUE(allowed.count(p)) << std::hex << p << std::dec << " at " << x << "," << y;
            seen.insert(p);
            if (p == help) {
                ASSERT_TRUE(x >= 300 && y >= 480 && y < 530) << x << "," << y;
            }
        }
    }
    // The loop has shown that no other colour appears; equality adds the reverse, that each of the
    // six is really on the screen.
    EXPECT_EQ(seen, allowed);
    // The minimap: its row 0 black, the rest grass; with no sprite the
    // view cell is (2, 2), so the marker's corner lies on minimap pixel (1, 2).
    EXPECT_EQ(pic.at(11 + 64, 461), black);
    EXPECT_EQ(pic.at(11 + 100, 461 + 100), grass);
    EXPECT_EQ(pic.at(11 + 127, 461 + 127), grass);
    EXPECT_EQ(pic.at(11 + 1, 461 + 2), marker);
    // The minimap is 128 wide from x 11, so it covers x 11 to 138; 10 and 139 are the pixels just
    // outside it.
    EXPECT_EQ(pic.at(10, 500), black);
    EXPECT_EQ(pic.at(139, 500), black);
}

TEST(EditorRun, EndsWithExitCodeZeroAfterPresentingTheFrameThatAsks)
{
    for (const char* script : {"3 close\n", "3 key 1 down\n"}) {
        SCOPED_TRACE(script);
        // The limit of 20 frames lies well beyond frame 3, so an ignored request would let the run
        // go on. Capturing all frames makes the absence of frame 4 mean that it was never
        // presented, not merely that it was not saved.
        const rt::testing::Run run = rt::testing::run_program(editor_bin, empty_folder(), script,
                                                 {{"ATELIER_FRAMES", "20"}, {"ATELIER_CAPTURE_FRAMES", "all"}});
        EXPECT_EQ(run.exit_code, 0) << run.stderr_text;
        Picture pic;
        EXPECT_TRUE(run.frame(3, pic));
        EXPECT_FALSE(run.frame(4, pic));
    }
}

TEST(EditorRun, FailedInitialisationShowsTheErrorBoxAndEnds)
{
    EXPECT_TRUE(rt::testing::stops_at_failed_start(editor_bin, empty_folder()));
}

// Whether the screen shows the sprite file's pixels over the middle of a
// cell's ground (the part no neighbouring ground covers).
::testing::AssertionResult cell_shows(const Picture& screen, int c, int r, const std::string& file)
{
    Picture tile;
    if (!rt::testing::read_png(assets_dir + "/Gfx/" + file, tile))
        return ::testing::AssertionFailure() << "cannot read " << file;
    // The cell's map position serves directly as its screen position, which holds only while the
    // camera is at (0, 0); a script that scrolls would need the offset taken off here.
    const int sx = 32 * (c - r + 1);
    // The picture's bottom edge lies 32 above the cell's y. Cell (12, 8) has y 304, so its picture
    // ends at 272, and one 32 high starts at 240.
    const int sy = 16 * (c + r - 1) - tile.height - 32;
    int compared = 0;
    // This is the same open rectangle that map_pass uses for picking: 31 columns by 15 rows in the
    // middle of the ground diamond.
    for (int v = tile.height - 23; v < tile.height - 8; ++v) {
        for (int u = 17; u < 48; ++u) {
            const std::uint32_t want = tile.at(u, v) & 0xFFFFFF;
            // Key-coloured pixels are not drawn, so the screen shows whatever lies beneath and
            // there is nothing to compare.
            if (want == 0xFF00FF)
                continue;
            ++compared;
            const std::uint32_t got = screen.at(sx + u, sy + v);
            if (got != want)
                return ::testing::AssertionFailure() << file << " at cell (" << c << ", " << r << ") pixel " << u
                                                     << "," << v << ": screen " << std::hex << got << " file "
                                                     << want;
        }
    }
    // Without this, a picture that is all key colour in the rectangle would match any screen.
    if (compared == 0)
        return ::testing::AssertionFailure() << file << " is see-through there";
    return ::testing::AssertionSuccess();
}

TEST(EditorRun, PaintedWaterThenMovingOnShowsCoastAroundIt)
{
    // Frame 1: the mouse over cell (12, 8), the brush down to size 1;
    // frame 2: Page Down turns forest into water; frame 3 paints.
    const std::string script =
        "1 mouse 192 256\n"
        "1 wheel -1\n"
        "1 tap 209\n"
        "3 button 1 down\n"
        "4 button 1 up\n"
        "4 mouse 700 100\n";
    // Mouse (192, 256) is the centre of cell (12, 8)'s pick rectangle, 176 < x < 208 and 248 < y <
    // 264. The move in frame 4 takes the cursor off the painted cells before frame 5 is compared.
    const rt::testing::Run run = rt::testing::run_program(editor_bin, assets_dir, script, {{"ATELIER_FRAMES", "5"}});
    ASSERT_EQ(run.exit_code, 0) << run.stderr_text;
    Picture pic;
    ASSERT_TRUE(run.frame(5, pic));
    EXPECT_TRUE(cell_shows(pic, 12, 8, "Water_0.png"));
    // One column more lies to the lower right on the screen and one row more to the lower left, so
    // the four coasts here are the lower right, upper left, lower left and upper right neighbours.
    EXPECT_TRUE(cell_shows(pic, 13, 8, "Coast_2.png"));
    EXPECT_TRUE(cell_shows(pic, 11, 8, "Coast_1.png"));
    EXPECT_TRUE(cell_shows(pic, 12, 9, "Coast_3.png"));
    EXPECT_TRUE(cell_shows(pic, 12, 7, "Coast_0.png"));
    // Diagonal neighbours and the rest stay the first grass.
    EXPECT_TRUE(cell_shows(pic, 13, 9, "Grass_1.png"));
    EXPECT_TRUE(cell_shows(pic, 11, 7, "Grass_1.png"));
    EXPECT_TRUE(cell_shows(pic, 14, 8, "Grass_1.png"));
}

TEST(EditorRun, PaintingFollowsOnTheMinimap)
{
    // Page Down twice from forest gives the petrol station; the 3x3 block
    // around cell (20, 5) covers columns 19 to 21, minimap x 10, rows 4 to 6.
    const std::string script =
        "1 mouse 544 336\n"
        "1 tap 209\n"
        "3 tap 209\n"
        "5 button 1 down\n"
        "6 button 1 up\n";
    // The wheel is left alone, so the brush keeps its 3x3 size.
    const rt::testing::Run run = rt::testing::run_program(editor_bin, assets_dir, script, {{"ATELIER_FRAMES", "6"}});
    ASSERT_EQ(run.exit_code, 0) << run.stderr_text;
    Picture pic;
    ASSERT_TRUE(run.frame(6, pic));
    // All three painted columns share one pixel: 19 / 2 = 9.5 and 21 / 2 = 10.5 both round to the
    // even 10.
    for (int my = 4; my <= 6; ++my)
        EXPECT_EQ(pic.at(11 + 10, 461 + my), 0xFFFF0Au) << "minimap row " << my;
    // Column 22 and row 7 border the block unpainted, so they keep the build's grass. Had they
    // been re-plotted as grass, their green would be 0x76 instead of 0x96.
    EXPECT_EQ(pic.at(11 + 11, 461 + 5), 0x37963Eu);
    EXPECT_EQ(pic.at(11 + 10, 461 + 7), 0x37963Eu);
}

} // namespace
