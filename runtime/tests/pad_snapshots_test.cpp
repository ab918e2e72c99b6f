// Game pad and typed-text snapshots driven by the headless input script,
// frame by frame in one process: held, pressed and let go once per press,
// pads coming and going and keeping their numbers, axes, and the text typed
// since the previous key snapshot.
#include "runtime/runtime.h"
#include "runtime/testing.h"
#include "backend/pad_input.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

class PadSnapshots : public ::testing::Test {
protected:
    // Starts a run with this script and the pads started; frame 1 is running, examined.
    void start(const std::string& script, bool init = true)
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::filesystem::path dir = std::filesystem::path(ATELIER_TEST_OUTPUT_DIR) / "pads" / info->name();
        std::filesystem::create_directories(dir);
        std::string path = (dir / "input.script").string();
        std::ofstream(path, std::ios::binary) << script;
        rt::testing::reset({{"ATELIER_SCRIPT", path}});
        ASSERT_NE(rt::screen_open(100, 50, 32, ""), 0);
        if (init)
            ASSERT_NE(rt::pad_init(), 0);
        examine();
    }
    void examine()
    {
        rt::key_examine();
        rt::pad_examine();
    }
    void next_frame()
    {
        rt::screen_flip();
        examine();
    }
};

TEST_F(PadSnapshots, ButtonsArePressedHeldAndLetGoOncePerPress)
{
    start("1 pad 0 connect\n"
          "2 pad 0 button a down\n"
          "4 pad 0 button a up\n"
          "5 pad 0 button a down\n5 pad 0 button a up\n"                         // shorter than a frame
          "7 pad 0 button a down\n7 pad 0 button a up\n7 pad 0 button a down\n" // up and down again
          "8 pad 0 button a up\n");
    struct Frame {
        int held, pressed, released;
    };
    const Frame frames[] = {
        {0, 0, 0}, // 1
        {1, 1, 0}, // 2
        {1, 0, 0}, // 3
        {0, 0, 1}, // 4
        {1, 1, 0}, // 5: down and up between two snapshots, seen once
        {0, 0, 1}, // 6
        {1, 1, 0}, // 7: held at its end
        {0, 0, 1}, // 8
        {0, 0, 0}, // 9
    };
    for (std::size_t f = 0; f < std::size(frames); ++f) {
        SCOPED_TRACE("frame " + std::to_string(f + 1));
        EXPECT_EQ(rt::pad_button(0, rt::PAD_A), frames[f].held);
        EXPECT_EQ(rt::pad_button_pressed(0, rt::PAD_A), frames[f].pressed);
        EXPECT_EQ(rt::pad_button_released(0, rt::PAD_A), frames[f].released);
        EXPECT_EQ(rt::pad_button(0, rt::PAD_B), 0);
        next_frame();
    }
}

// A press let go while no snapshot was taken still counts once at the next one,
// and a second snapshot in the same frame sees no change.
TEST_F(PadSnapshots, PressesCountBetweenSnapshotsNotFrames)
{
    start("1 pad 0 connect\n2 pad 0 button start down\n2 pad 0 button start up\n");
    rt::screen_flip();
    rt::screen_flip(); // frame 3, no snapshot in frame 2
    rt::pad_examine();
    EXPECT_EQ(rt::pad_button_pressed(0, rt::PAD_START), 1);
    EXPECT_EQ(rt::pad_button(0, rt::PAD_START), 1);
    rt::pad_examine();
    EXPECT_EQ(rt::pad_button_pressed(0, rt::PAD_START), 0);
    EXPECT_EQ(rt::pad_button_released(0, rt::PAD_START), 1);
    rt::pad_examine();
    EXPECT_EQ(rt::pad_button_released(0, rt::PAD_START), 0);
}

TEST_F(PadSnapshots, EveryButtonAndAxisReadsItsOwnName)
{
    const char* buttons[] = {"a", "b", "x", "y", "back", "guide", "start", "left_stick", "right_stick",
                             "left_shoulder", "right_shoulder", "up", "down", "left", "right"};
    const int button_codes[] = {rt::PAD_A, rt::PAD_B, rt::PAD_X, rt::PAD_Y, rt::PAD_BACK,
                                rt::PAD_GUIDE, rt::PAD_START, rt::PAD_LEFT_STICK, rt::PAD_RIGHT_STICK,
                                rt::PAD_LEFT_SHOULDER, rt::PAD_RIGHT_SHOULDER, rt::PAD_UP, rt::PAD_DOWN,
                                rt::PAD_LEFT, rt::PAD_RIGHT};
    std::string script = "1 pad 3 connect\n";
    for (int i = 0; i < 15; ++i)
        script += std::to_string(i + 2) + " pad 3 button " + buttons[i] + " down\n" + std::to_string(i + 2) +
                  " pad 3 button " + buttons[i] + " up\n";
    script += "20 pad 3 axis left_x -1000\n20 pad 3 axis left_y 1000\n20 pad 3 axis right_x 1\n"
              "20 pad 3 axis right_y -250\n20 pad 3 axis left_trigger 0\n20 pad 3 axis right_trigger 1000\n";
    start(script);
    for (int i = 0; i < 15; ++i) {
        next_frame();
        for (int b = 0; b < 15; ++b)
            EXPECT_EQ(rt::pad_button(3, button_codes[b]), b == i ? 1 : 0) << buttons[i] << " down, reading " << b;
    }
    while (rt::pad_axis(3, rt::PAD_LEFT_X) == 0)
        next_frame();
    EXPECT_EQ(rt::pad_axis(3, rt::PAD_LEFT_X), -1000);
    EXPECT_EQ(rt::pad_axis(3, rt::PAD_LEFT_Y), 1000);
    EXPECT_EQ(rt::pad_axis(3, rt::PAD_RIGHT_X), 1);
    EXPECT_EQ(rt::pad_axis(3, rt::PAD_RIGHT_Y), -250);
    EXPECT_EQ(rt::pad_axis(3, rt::PAD_LEFT_TRIGGER), 0);
    EXPECT_EQ(rt::pad_axis(3, rt::PAD_RIGHT_TRIGGER), 1000);
    for (int bad : {-1, 15, 100}) {
        EXPECT_EQ(rt::pad_button(3, bad), 0);
        EXPECT_EQ(rt::pad_button_pressed(3, bad), 0);
    }
    for (int bad : {-1, 6, 100})
        EXPECT_EQ(rt::pad_axis(3, bad), 0);
    for (int bad : {-1, rt::PAD_LIMIT, 1 << 30}) {
        EXPECT_EQ(rt::pad_connected(bad), 0);
        EXPECT_EQ(rt::pad_axis(bad, rt::PAD_LEFT_X), 0);
        EXPECT_EQ(rt::pad_button(bad, rt::PAD_A), 0);
    }
}

// Pads come and go between snapshots: a pad keeps its number while others
// go, one that goes reads nothing held (its held buttons let go once) and its
// axes at rest, and comes back with nothing held.
TEST_F(PadSnapshots, HotPluggingKeepsNumbersAndClearsAPadThatGoes)
{
    start("2 pad 0 connect\n2 pad 1 connect\n"
          "3 pad 1 button x down\n3 pad 1 axis left_x 600\n3 pad 0 button y down\n"
          "4 pad 0 disconnect\n"
          "5 pad 1 disconnect\n5 pad 0 connect\n"
          "6 pad 1 connect\n"
          "7 pad 7 connect\n7 pad 1 disconnect\n7 pad 1 button x down\n7 pad 1 axis left_x 300\n");
    struct Frame {
        int count, c0, c1, c7, x1, left_x1, released_x1, y0;
    };
    const Frame frames[] = {
        {0, 0, 0, 0, 0, 0, 0, 0},   // 1
        {2, 1, 1, 0, 0, 0, 0, 0},   // 2
        {2, 1, 1, 0, 1, 600, 0, 1}, // 3
        {1, 0, 1, 0, 1, 600, 0, 0}, // 4: pad 1 stays pad 1
        {1, 1, 0, 0, 0, 0, 1, 0},   // 5: pad 1 gone, its button let go; pad 0 back with nothing held
        {2, 1, 1, 0, 0, 0, 0, 0},   // 6
        {2, 1, 0, 1, 0, 0, 0, 0},   // 7: lines for a pad not connected change nothing
    };
    for (std::size_t f = 0; f < std::size(frames); ++f) {
        SCOPED_TRACE("frame " + std::to_string(f + 1));
        EXPECT_EQ(rt::pad_count(), frames[f].count);
        EXPECT_EQ(rt::pad_connected(0), frames[f].c0);
        EXPECT_EQ(rt::pad_connected(1), frames[f].c1);
        EXPECT_EQ(rt::pad_connected(7), frames[f].c7);
        EXPECT_EQ(rt::pad_button(1, rt::PAD_X), frames[f].x1);
        EXPECT_EQ(rt::pad_axis(1, rt::PAD_LEFT_X), frames[f].left_x1);
        EXPECT_EQ(rt::pad_button_released(1, rt::PAD_X), frames[f].released_x1);
        EXPECT_EQ(rt::pad_button(0, rt::PAD_Y), frames[f].y0);
        next_frame();
    }
}

TEST_F(PadSnapshots, NoPadIsSeenBeforePadInitOrWhenItFails)
{
    start("1 pad 0 connect\n1 pad 0 button a down\n", false);
    EXPECT_EQ(rt::pad_count(), 0);
    EXPECT_EQ(rt::pad_button(0, rt::PAD_A), 0);
    ASSERT_NE(rt::pad_init(), 0);
    rt::pad_examine();
    EXPECT_EQ(rt::pad_count(), 1);
    EXPECT_EQ(rt::pad_button_pressed(0, rt::PAD_A), 1);

    rt::testing::reset({{"ATELIER_FAIL", "pad"}});
    EXPECT_EQ(rt::pad_init(), 0);
    EXPECT_NE(rt::keyboard_init(), 0);
}

TEST_F(PadSnapshots, TextIsWhatWasTypedSinceThePreviousKeySnapshot)
{
    start("2 text \"h\\xc3\\xa9\"\n2 text \"\xe2\x82\xac \\\"#\\\\\"  # a comment after it\n"
          "3 text \"\xf0\x9f\x8e\xae\"\n"
          "5 text \"a\"\n6 text \"b\"\n");
    EXPECT_EQ(rt::key_text(), "");
    next_frame();
    EXPECT_EQ(rt::key_text(), "h\xc3\xa9\xe2\x82\xac \"#\\") << "lines of one frame join in file order";
    next_frame();
    EXPECT_EQ(rt::key_text(), "\xf0\x9f\x8e\xae");
    rt::key_examine();
    EXPECT_EQ(rt::key_text(), "") << "a second key snapshot in one frame reads nothing new";
    next_frame();
    EXPECT_EQ(rt::key_text(), "");
    rt::screen_flip();
    rt::screen_flip(); // frame 6, no key snapshot in frame 5
    rt::key_examine();
    EXPECT_EQ(rt::key_text(), "ab");
}

TEST(PadDeadZone, DeviceReadingsToProgramUnits)
{
    struct Stick {
        int dx, dy, x, y;
    };
    const Stick sticks[] = {
        {0, 0, 0, 0},
        {6553, 0, 0, 0},        // just inside a fifth of the travel
        {0, -6553, 0, 0},
        {4600, 4600, 0, 0},     // the dead zone is round: 0.198 of the travel on the diagonal
        {6600, 0, 2, 0},        // just past it
        {32767, 0, 1000, 0},
        {-32768, 0, -1000, 0},
        {16384, 0, 375, 0},     // half the travel: (0.5 - 0.2) / 0.8
        {0, 16384, 0, 375},
        {32767, 32767, 707, 707}, // a corner is capped at full travel, its direction kept
        {23170, -23170, 707, -707},
    };
    for (const Stick& s : sticks) {
        int x = -9, y = -9;
        rt::backend::pad_stick_from_device(s.dx, s.dy, x, y);
        EXPECT_EQ(x, s.x) << s.dx << ", " << s.dy;
        EXPECT_EQ(y, s.y) << s.dx << ", " << s.dy;
    }
    const int triggers[][2] = {{0, 0}, {3276, 0}, {3300, 1}, {32767, 1000}, {-5, 0}, {16384, 444}};
    for (const auto& t : triggers)
        EXPECT_EQ(rt::backend::pad_trigger_from_device(t[0]), t[1]) << t[0];
}

} // namespace
