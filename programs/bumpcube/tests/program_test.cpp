// The program run headless as a child process, looked at through its captures.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "fixture.h"
#include "runtime/testing.h"

namespace fs = std::filesystem;
using rt::testing::Picture;

namespace {

// Both directory macros must expand to string literals, because adjacent literals are joined here
// at compile time.
const std::string BIN = ATELIER_BIN_DIR "/bumpcube";
const std::string ASSETS = ATELIER_ASSETS_DIR "/bumpcube";


// What fills a box well inside the cube's outline in the first frames.
struct Inside {
    int black = 0, edge = 0, wave = 0, texture = 0;
};

// Sorts each of the box's 160 x 170 = 27200 pixels into exactly one counter, so the four always
// add up to 27200. Whatever matches none of the first three tests counts as texture.
Inside look_inside(const Picture& p)
{
    Inside in;
    for (int y = 300; y < 470; ++y)
        for (int x = 430; x < 590; ++x) {
            const std::uint32_t c = p.at(x, y);
            // The order matters only for what falls through: the wave test looks at green alone,
            // so a lit face pixel whose green happens to be 250 is counted as wave.
            if (c == 0) ++in.black;
            else if (c == EDGE) ++in.edge;
            else if (((c >> 8) & 255) == 250) ++in.wave;  // wave lines are rgb(255 - k, 250, k)
            else ++in.texture;
        }
    return in;
}

int white_in_counter_corner(const Picture& p)
{
    int n = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 80; ++x) n += p.at(x, y) == 0x00FFFFFF;
    return n;
}

} // namespace

TEST(Program, FirstFrameShowsOnlyEdgesThenTheLitFaces)
{
    ASSERT_TRUE(fs::exists(ASSETS + "/Bump.png")) << "assets not built";
    const rt::testing::Run run =
        rt::testing::run_program(BIN, ASSETS, "", {{"ATELIER_FRAMES", "3"}, {"ATELIER_CAPTURE_FRAMES", "1-3"}});
    ASSERT_EQ(run.exit_code, 0) << run.stderr_text;

    Picture first, third;
    ASSERT_TRUE(run.frame(1, first));
    ASSERT_TRUE(run.frame(3, third));
    ASSERT_EQ(first.width, 1024);
    ASSERT_EQ(first.height, 768);

    // Screen positions of the eight corners after one pass. The first pair is the rounded
    // cube_screen[0] that the FramePass test expects, so a change to the rotation or projection
    // breaks both.
    const int corners[8][2] = {{396, 270}, {624, 272}, {621, 500}, {394, 497},
                               {609, 291}, {423, 289}, {421, 475}, {607, 477}};
    for (const auto& c : corners) EXPECT_EQ(first.at(c[0], c[1]), EDGE) << c[0] << "," << c[1];

    const Inside in1 = look_inside(first);
    // The faces are drawn before the pass projects the corners, so the first frame has no
    // projected corners to draw them with.
    EXPECT_EQ(in1.texture, 0);
    EXPECT_GT(in1.wave, 0);  // the grid shows through where no face is drawn yet

    const Inside in3 = look_inside(third);
    // A tenth of the box, 2720 pixels, is enough.
    EXPECT_GT(in3.texture, 160 * 170 / 10);
    EXPECT_GT(white_in_counter_corner(first), 0);  // "FPS : 0"
}

TEST(Program, WithoutBumpPngTheCubeRunsWithBlackFaces)
{
    ASSERT_TRUE(fs::exists(ASSETS + "/Diffuse.png")) << "assets not built";
    const fs::path dir = fs::path(ATELIER_TEST_OUTPUT_DIR) / "bumpcube_without_bump";
    // Emptied first, so that a file left by an earlier run can't stand in for the absent image or
    // make copy_file fail on an existing target.
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::copy_file(ASSETS + "/Diffuse.png", dir / "Diffuse.png");

    const rt::testing::Run run =
        rt::testing::run_program(BIN, dir.string(), "", {{"ATELIER_FRAMES", "3"}, {"ATELIER_CAPTURE_FRAMES", "3"}});
    ASSERT_EQ(run.exit_code, 0) << run.stderr_text;
    Picture third;
    ASSERT_TRUE(run.frame(3, third));
    const Inside in = look_inside(third);
    // Without a height map light_texture writes no pixel, so the texture sprite stays black.
    EXPECT_EQ(in.texture, 0);
    EXPECT_EQ(in.wave, 0);  // opaque black faces hide the grid
    EXPECT_GT(in.black, 160 * 170 / 2);
    EXPECT_GT(in.edge, 0);
    int wave_left_of_cube = 0;  // the grid still moves beside the cube
    for (int y = 300; y < 500; ++y)
        for (int x = 40; x < 300; ++x) wave_left_of_cube += ((third.at(x, y) >> 8) & 255) == 250;
    EXPECT_GT(wave_left_of_cube, 0);
    EXPECT_GT(white_in_counter_corner(third), 0);
}

TEST(Program, EscapeEndsAfterTheFrameInProgressIsPresented)
{
    // The key goes down in frame 3 of at most 20, so a missing frame 4 means the key ended the
    // run, not the frame limit.
    const rt::testing::Run run = rt::testing::run_program(BIN, ASSETS, "3 key 1 down\n",
                                             {{"ATELIER_FRAMES", "20"}, {"ATELIER_CAPTURE_FRAMES", "all"}});
    ASSERT_EQ(run.exit_code, 0) << run.stderr_text;
    Picture p;
    EXPECT_TRUE(run.frame(3, p));
    EXPECT_FALSE(run.frame(4, p));
}

TEST(Program, RunsOnWhenInitialisationFails)
{
    // Fails each start-up step alone, then all four together. EXPECT lets the remaining cases run
    // after a failure.
    for (const char* failing : {"screen", "quad", "keyboard", "mouse", "screen,quad,keyboard,mouse"}) {
        const rt::testing::Run run = rt::testing::run_program(
            BIN, ASSETS, "", {{"ATELIER_FRAMES", "3"}, {"ATELIER_FAIL", failing}, {"ATELIER_CAPTURE_FRAMES", "3"}});
        EXPECT_EQ(run.exit_code, 0) << failing << ": " << run.stderr_text;
    }
}
