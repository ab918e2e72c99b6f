// heightwire run as a program, headless: the boxes, the requester and the first frame.
#include "fixture.h"
#include "runtime/failed_start.h"

#include <gtest/gtest.h>

namespace {

using rt::testing::Picture;

constexpr std::uint32_t SCREEN_WHITE = 0x00FFFFFF;
const std::string ERREUR = rt::testing::FAILED_START_BOX;

// The default script holds Escape from frame 1. The program tests Escape only after presenting, so
// such a run still leaves one frame to inspect.
rt::testing::Run run(const std::string& name, const std::map<std::string, std::string>& env,
                     const std::string& script = "1 key 1 down\n")
{
    return rt::testing::run_program(ATELIER_BIN_DIR "/heightwire", scratch_dir(name).string(), script, env);
}

TEST(HeightwireProgram, ShowsTheChosenBitmapAsAMesh)
{
    const auto dir = scratch_dir("chosen");
    // Black but for pixel (1, 1), which lifts point (1, 1) off the top of the screen.
    write_bmp(dir / "Sample.BMP", 128, 128, [](int x, int y) { return x == 1 && y == 1 ? 0x00FFFFFFu : 0u; });
    // A backslash and another letter case than on disk find the file all the same.
    const auto result = run("chosen", {{"ATELIER_OPEN_FILE", dir.string() + "\\sample.bmp"}});
    ASSERT_EQ(result.exit_code, 0) << result.stderr_text;
    // Position 0 means the output begins with the opening box; other text may follow it, but the
    // next check rules out the error box.
    EXPECT_EQ(result.stderr_text.find(ATTENTION), 0u) << result.stderr_text;
    EXPECT_EQ(result.stderr_text.find(ERREUR), std::string::npos);

    Picture pic;
    ASSERT_TRUE(result.frame(1, pic));
    ASSERT_EQ(pic.width, 800);
    ASSERT_EQ(pic.height, 600);
    // Pixel (1, 1) is the last one read in its 2x2 block, so its grey of 255 decides the height:
    // 210 - 255 = -45, above the screen. The point then starts no lines, which leaves (430, 215)
    // dark as well.
    EXPECT_NE(pic.at(420, 210), SCREEN_WHITE) << "point (1, 1) is lifted away";
    EXPECT_NE(pic.at(430, 215), SCREEN_WHITE);
    EXPECT_EQ(pic.at(440, 220), SCREEN_WHITE) << "point (2, 1) is flat";
    EXPECT_EQ(pic.at(430, 225), SCREEN_WHITE);
    EXPECT_EQ(pic.at(400, 220), SCREEN_WHITE) << "point (1, 2) is flat";
    EXPECT_EQ(pic.at(420, 230), SCREEN_WHITE) << "point (2, 2) is flat";
}

TEST(HeightwireProgram, CancelledRequesterEndsAtOnceWithoutAScreen)
{
    // With no file named, the requester returns an empty path and start_up gives up before it
    // starts the screen. The exact match on the output also shows that no error box follows.
    const auto result = run("cancelled", {{"ATELIER_FRAMES", "5"}});
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.stderr_text, ATTENTION);
    Picture pic;
    EXPECT_FALSE(result.frame(1, pic));
}

TEST(HeightwireProgram, FailedStartShowsTheErrorBoxAfterTheRequester)
{
    const auto dir = scratch_dir("failed_start");
    // A file has to be chosen here: an empty path would end start_up before it reaches the
    // initialisation that is meant to fail.
    write_bmp(dir / "flat.bmp", 128, 128, [](int, int) { return 0u; });
    EXPECT_TRUE(rt::testing::stops_at_failed_start(ATELIER_BIN_DIR "/heightwire", dir.string(), ATTENTION,
                                                   {{"ATELIER_OPEN_FILE", (dir / "flat.bmp").string()}}));
}

TEST(HeightwireProgram, AMissingFileLiftsTheWholeMesh)
{
    // The path is not empty, so start_up goes on although nothing loads. Each pixel read then
    // gives -1, whose three channels are 255, and so is their mean.
    const auto result = run("missing", {{"ATELIER_OPEN_FILE", (scratch_dir("missing") / "none.bmp").string()}});
    ASSERT_EQ(result.exit_code, 0) << result.stderr_text;
    Picture pic;
    ASSERT_TRUE(result.frame(1, pic));
    // Every point 255 higher: (10, 20) moves from (220, 490) to (220, 235).
    EXPECT_EQ(pic.at(220, 235), SCREEN_WHITE);
    EXPECT_NE(pic.at(220, 490), SCREEN_WHITE);
}

} // namespace
