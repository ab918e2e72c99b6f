// The headless backend on its own, through the backend interface alone: it
// plays its script into the raw input it is handed, keeps its clock and close
// flags by the frame it is told, holds pointer lines back until there is a
// screen, and answers from its configuration, with no runtime started around it.
#include "backend/backend.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using rt::backend::RawInput;

std::unique_ptr<rt::backend::Backend> headless_with_script(const std::string& script)
{
    // One folder a test: CTest runs this file's tests side by side.
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const auto dir = std::filesystem::path(ATELIER_TEST_OUTPUT_DIR) / "backend_headless" / test->name();
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "input.script").string();
    std::ofstream(path) << script;
    rt::backend::Config config;
    config.script = path;
    config.open_file = "maps\\first.map";
    rt::backend::Choice choice = rt::backend::choose("headless", config);
    EXPECT_FALSE(choice.fell_back);
    return std::move(choice.backend);
}

TEST(HeadlessBackend, DefaultsAreAFixedLengthAndSeed)
{
    auto backend = headless_with_script("");
    ASSERT_TRUE(backend);
    EXPECT_STREQ(backend->name(), "headless");
    EXPECT_TRUE(backend->headless());
    EXPECT_EQ(backend->default_frame_limit(), 600);
    EXPECT_EQ(backend->default_seed(), 1u);
    EXPECT_EQ(backend->open_file("Open", "", "", 0), "maps\\first.map");
}

TEST(HeadlessBackend, PlaysItsScriptFrameByFrameIntoTheInputItIsHanded)
{
    auto backend = headless_with_script("1 key 30 down\n"
                                        "1 mouse 500 7\n"      // before the screen: waits for it
                                        "2 mouse 500 -3\n"     // on the 100 x 50 screen
                                        "2 close\n"
                                        "3 move 5 60\n"
                                        "3 wheel -2\n");
    ASSERT_TRUE(backend);
    RawInput in;

    backend->begin_frame(1, in);
    EXPECT_EQ(in.keys[30], 1);
    EXPECT_EQ(in.mouse_x, 0);
    backend->screen_opened(100, 50, in);
    EXPECT_EQ(in.mouse_x, 99);
    EXPECT_EQ(in.mouse_y, 7);
    EXPECT_EQ(backend->time_ms(), 10000);
    EXPECT_EQ(backend->poll_event(in), 0);
    EXPECT_NE(backend->wait_event(in), rt::EVENT_CLOSE);

    in.moved_x = in.moved_y = 0;
    backend->begin_frame(2, in);
    EXPECT_EQ(in.mouse_x, 99);
    EXPECT_EQ(in.mouse_y, 0);
    EXPECT_EQ(in.moved_x, 0);
    EXPECT_EQ(in.moved_y, -7);
    EXPECT_EQ(backend->time_ms(), 10016);
    // The close is given once by window_event, and every time by window_wait_event.
    EXPECT_EQ(backend->poll_event(in), rt::EVENT_CLOSE);
    EXPECT_EQ(backend->poll_event(in), 0);
    EXPECT_EQ(backend->wait_event(in), rt::EVENT_CLOSE);

    in.moved_x = in.moved_y = 0;
    backend->begin_frame(3, in);
    EXPECT_EQ(in.mouse_x, 99);
    EXPECT_EQ(in.mouse_y, 49);
    EXPECT_EQ(in.moved_x, 5); // the movement counts whole
    EXPECT_EQ(in.moved_y, 60);
    EXPECT_EQ(in.wheel, -2);
    EXPECT_EQ(in.keys[30], 1);
    EXPECT_EQ(backend->poll_event(in), 0);
    EXPECT_EQ(backend->time_ms(), 10033);
}

// Pointer lines of a frame without a screen wait: for the screen, for the
// frame's first mouse snapshot, or for the frame's end, whichever comes first.
TEST(HeadlessBackend, PointerLinesWithoutAScreenWaitForWhatComesFirst)
{
    struct Case {
        const char* first;
        int x, y;
    };
    for (const Case& c : {Case{"screen", 39, 7}, Case{"snapshot", 500, 7}, Case{"end of frame", 500, 7}}) {
        auto backend = headless_with_script("1 mouse 500 7\n");
        ASSERT_TRUE(backend);
        RawInput in;
        backend->begin_frame(1, in);
        EXPECT_EQ(in.mouse_x, 0) << c.first;
        if (std::string(c.first) == "screen")
            backend->screen_opened(40, 30, in);
        else if (std::string(c.first) == "snapshot")
            backend->mouse_examined(false, in);
        else
            backend->begin_frame(2, in);
        EXPECT_EQ(in.mouse_x, c.x) << c.first;
        EXPECT_EQ(in.mouse_y, c.y) << c.first;
        // Applied once only.
        backend->mouse_examined(false, in);
        backend->screen_opened(40, 30, in);
        EXPECT_EQ(in.moved_x, c.x) << c.first;
    }
}

} // namespace
