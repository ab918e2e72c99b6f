// isomap run as a program, headless: what its captures show and how it ends.
#include "fixture.h"
#include "runtime/failed_start.h"
#include "runtime/testing.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using rt::testing::Picture;

std::uint32_t as_pixel(rt::Colour c)
{
    return static_cast<std::uint32_t>(rt::colour_red(c) << 16 | rt::colour_green(c) << 8 | rt::colour_blue(c));
}

bool opaque(int x, int y) { return tile(x, y) != rt::rgb(255, 0, 255); }

std::string workdir(const char* name)
{
    const std::filesystem::path dir = std::filesystem::path(ATELIER_TEST_OUTPUT_DIR) / "isomap_program" / name;
    std::filesystem::create_directories(dir);
    return dir.string();
}

rt::testing::Run run(const char* name, const std::string& script, const std::map<std::string, std::string>& env = {})
{
    return rt::testing::run_program(ATELIER_BIN_DIR "/isomap", workdir(name), script, env);
}

TEST(IsomapProgram, FirstFrameShowsTheMapFromTheStartCamera)
{
    const auto result = run("first_frame", "1 key 1 down\n");
    ASSERT_EQ(result.exit_code, 0) << result.stderr_text;
    Picture pic;
    ASSERT_TRUE(result.frame(1, pic));
    ASSERT_EQ(pic.width, 800);
    ASSERT_EQ(pic.height, 600);

    // Cell (10, 10) is drawn last, at (32, 272): every opaque tile pixel shows as it is.
    for (int x = 0; x < 64; ++x)
        for (int y = 0; y < 64; ++y)
            if (opaque(x, y)) {
                ASSERT_EQ(pic.at(32 + x, 272 + y), as_pixel(tile(x, y))) << "tile pixel " << x << "," << y;
            }
    // Cell (10, 1) at (320, 128): its tip rows are not covered by later tiles.
    for (int y = 0; y <= 2; ++y)
        for (int x = 31 - 2 * y; x <= 32 + 2 * y; ++x)
            EXPECT_EQ(pic.at(320 + x, 128 + y), as_pixel(tile(x, y))) << "cell (10, 1) pixel " << x << "," << y;
    // Cell (1, 1) at (32, -16): its row 16 is the screen's top row.
    for (int x = 1; x <= 62; ++x)
        EXPECT_EQ(pic.at(32 + x, 0), as_pixel(tile(x, 16))) << "cell (1, 1) pixel " << x << ",16";
    // Below the map the clear colour shows.
    EXPECT_EQ(pic.at(10, 500), 0u);
    EXPECT_EQ(pic.at(799, 599), 0u);
}

TEST(IsomapProgram, ArrowTakesEffectFromTheNextFrameAndEscapeEndsAfterPresenting)
{
    // Right held in frames 1 to 5: the camera is at 100 when frame 6 is drawn.
    const auto result = run("scroll", "1 key 205 down\n6 key 205 up\n6 key 1 down\n",
                            {{"ATELIER_CAPTURE_FRAMES", "all"}});
    ASSERT_EQ(result.exit_code, 0) << result.stderr_text;
    Picture first, second, last, beyond;
    ASSERT_TRUE(result.frame(1, first));
    ASSERT_TRUE(result.frame(2, second));
    ASSERT_TRUE(result.frame(6, last));
    EXPECT_FALSE(result.frame(7, beyond));

    const auto tip_at = [](const Picture& pic, int left, int top) {
        for (int y = 0; y <= 2; ++y)
            for (int x = 31 - 2 * y; x <= 32 + 2 * y; ++x)
                if (pic.at(left + x, top + y) != as_pixel(tile(x, y)))
                    return false;
        return true;
    };
    EXPECT_TRUE(tip_at(first, 320, 128));
    EXPECT_TRUE(tip_at(second, 300, 128));
    EXPECT_TRUE(tip_at(last, 220, 128));
}

TEST(IsomapProgram, FailedStartShowsTheErrorBoxOnlyAndEndsWithZero)
{
    EXPECT_TRUE(rt::testing::stops_at_failed_start(ATELIER_BIN_DIR "/isomap", workdir("failed_start")));
}

} // namespace
