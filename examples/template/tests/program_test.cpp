// The program run headless from a script: where the ball is drawn, how it
// moves, and the two ways it ends.
#include "runtime/testing.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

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

// The ball stops at the edge it is pushed into, and the bounce sounds once,
// from the first sample of that frame.
TEST(Program, TheBallStopsAtAnEdgeWithABounce)
{
    const rt::testing::ScratchFolder scratch("template-sound");
    const std::string wav = std::filesystem::path(scratch.path()).append("out.wav").string();
    // Up from y 224, 4 pixels a frame: at the top edge in frame 56, and held against it after.
    const auto result = run("1 key 200 down\n90 key 1 down\n",
                            {{"ATELIER_CAPTURE_FRAMES", "90"}, {"ATELIER_CAPTURE_AUDIO", wav}});
    ASSERT_EQ(result.exit_code, 0) << result.stderr_text;
    Picture last;
    ASSERT_TRUE(result.frame(90, last));
    expect_ball_at(last, START_X, 0);
    std::ifstream in(wav, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_EQ(bytes.size(), 44u + 90 * 3200);
    auto first_sound = [&bytes](std::size_t from) {
        for (std::size_t i = from; i < bytes.size(); ++i)
            if (bytes[i] != 0)
                return (i - 44) / 3200 + 1; // the frame it lies in
        return std::size_t{0};
    };
    EXPECT_EQ(first_sound(44), 56u);
    EXPECT_NE(bytes[44 + 55 * 3200] | bytes[44 + 55 * 3200 + 1], 0) << "the first sample of frame 56";
    // A quarter of a second (15 frames), heard once although Up stays held.
    EXPECT_EQ(first_sound(44 + 71 * 3200), 0u);
}

} // namespace
