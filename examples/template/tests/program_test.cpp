// The program run headless from a script: where the ball is drawn, how it
// moves, and the two ways it ends.
#include "runtime/testing.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using rt::testing::Picture;

constexpr std::uint32_t BACKGROUND = rt::testing::pixel(rt::rgb(20, 30, 60)); // as main.cpp clears the screen
constexpr int START_X = (640 - 32) / 2;
constexpr int START_Y = (480 - 32) / 2;

rt::testing::Run run(const std::string& script, const std::map<std::string, std::string>& env = {})
{
    return rt::testing::run_program(ATELIER_PROGRAM_BIN, ATELIER_PROGRAM_DIR, script, env);
}

// The ball's centre pixel is drawn from the picture, its corner (magenta in the file) is not.
void expect_ball_at(const Picture& pic, int left, int top)
{
    EXPECT_NE(pic.at(left + 16, top + 16), BACKGROUND) << "no ball at " << left << "," << top;
    EXPECT_EQ(pic.at(left, top), BACKGROUND) << "key colour drawn at " << left << "," << top;
    EXPECT_EQ(pic.at(left + 31, top + 31), BACKGROUND);
}

TEST(Program, ArrowKeysMoveTheBallFourPixelsAFrame)
{
    const auto result = run("1 key 205 down\n1 key 208 down\n6 key 205 up\n6 key 208 up\n8 tap 1\n",
                            {{"ATELIER_CAPTURE_FRAMES", "1,8"}});
    ASSERT_EQ(result.exit_code, 0) << result.stderr_text;
    Picture first, last;
    ASSERT_TRUE(result.frame(1, first));
    ASSERT_TRUE(result.frame(8, last));
    ASSERT_EQ(first.width, 640);
    ASSERT_EQ(first.height, 480);
    expect_ball_at(first, START_X + 4, START_Y + 4);
    expect_ball_at(last, START_X + 20, START_Y + 20);
    EXPECT_EQ(last.at(START_X + 16, START_Y + 16), BACKGROUND) << "the ball left its start";
}

TEST(Program, EndsOnEscapeAfterPresentingAndOnTheCloseBoxBefore)
{
    struct Case {
        const char* script;
        int last_frame; // the last frame presented
    };
    const Case cases[] = {
        {"5 key 1 down\n", 5}, // Escape is read after the frame is shown
        {"5 close\n", 4},      // the close box is read before the frame is drawn
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const auto result = run(c.script, {{"ATELIER_CAPTURE_FRAMES", "all"}});
        ASSERT_EQ(result.exit_code, 0) << result.stderr_text;
        Picture pic;
        EXPECT_TRUE(result.frame(c.last_frame, pic));
        EXPECT_FALSE(result.frame(c.last_frame + 1, pic));
    }
}

} // namespace
