// wavegrid run as a program, headless: keys other than Escape change nothing; a failed start.
#include "fixture.h"
#include "runtime/failed_start.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using rt::testing::Picture;

// Runs the wavegrid program headless and judges it by its captured frames and exit code. Each run
// gets its own output folder from workdir, so the captures of two runs do not mix.
std::string workdir(const std::string& name)
{
    const auto dir = std::filesystem::path(ATELIER_TEST_OUTPUT_DIR) / "wavegrid_program" / name;
    std::filesystem::create_directories(dir);
    return dir.string();
}

// Two runs end with Escape in frame 4, one of them with other keys pressed before it. Equal pixels
// in all four frames show that those keys have no effect.
TEST(WavegridProgram, OnlyEscapeIsHeardAndEndsAfterPresenting)
{
    const auto quiet = rt::testing::run_program(ATELIER_BIN_DIR "/wavegrid", workdir("quiet"), "4 key 1 down\n",
                                                {{"ATELIER_CAPTURE_FRAMES", "all"}});
    const auto busy = rt::testing::run_program(
        ATELIER_BIN_DIR "/wavegrid", workdir("busy"),
        "1 key 203 down\n1 key 78 down\n2 key 57 down\n2 key 200 down\n3 tap 205\n4 key 1 down\n",
        {{"ATELIER_CAPTURE_FRAMES", "all"}});
    ASSERT_EQ(quiet.exit_code, 0) << quiet.stderr_text;
    ASSERT_EQ(busy.exit_code, 0) << busy.stderr_text;
    for (int n = 1; n <= 4; ++n) {
        Picture a, b;
        ASSERT_TRUE(quiet.frame(n, a)) << n;
        ASSERT_TRUE(busy.frame(n, b)) << n;
        EXPECT_TRUE(a.pixels == b.pixels) << "frame " << n;
    }
    Picture first, beyond;
    ASSERT_TRUE(quiet.frame(1, first));
    // Node (1, 1) lands here in the first frame, so the equal pictures are not merely blank.
    EXPECT_EQ(first.at(360, 155), 0x00FFFFFFu);
    // No frame limit is set, so the missing fifth frame is the work of Escape.
    EXPECT_FALSE(quiet.frame(5, beyond));
}

TEST(WavegridProgram, FailedStartShowsTheErrorBoxOnly)
{
    EXPECT_TRUE(rt::testing::stops_at_failed_start(ATELIER_BIN_DIR "/wavegrid", workdir("failed")));
}

} // namespace
