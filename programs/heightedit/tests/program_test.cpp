// heightedit run as a program, headless: its first frame and a failed start.
#include "fixture.h"
#include "runtime/failed_start.h"

#include <gtest/gtest.h>

namespace {

using rt::testing::Picture;

std::string workdir(const std::string& name)
{
    const auto dir = std::filesystem::path(ATELIER_TEST_OUTPUT_DIR) / "heightedit_program" / name;
    std::filesystem::create_directories(dir);
    return dir.string();
}

TEST(HeighteditProgram, RaisesTheSelectedPointAndEndsOnEscape)
{
    // Keypad plus held in frames 1 to 10: point (1, 1) rises by about 4 pixels.
    const auto result = rt::testing::run_program(ATELIER_BIN_DIR "/heightedit", workdir("raise"),
                                                 "1 key 78 down\n11 key 78 up\n12 key 1 down\n");
    ASSERT_EQ(result.exit_code, 0) << result.stderr_text;
    Picture last, beyond;
    ASSERT_TRUE(result.frame(12, last));
    EXPECT_FALSE(result.frame(13, beyond)) << "ends after presenting frame 12";
    ASSERT_EQ(last.width, 800);
    ASSERT_EQ(last.height, 600);
    EXPECT_EQ(last.at(384, 162), 0x0064FF50u) << "the bright square of point (1, 1), 4 pixels up";
    EXPECT_EQ(last.at(384, 454), 0x0064FF50u) << "point (10, 10) stays";
}

TEST(HeighteditProgram, FailedStartShowsTheErrorBoxOnly)
{
    EXPECT_TRUE(rt::testing::stops_at_failed_start(ATELIER_BIN_DIR "/heightedit", workdir("failed")));
}

} // namespace
