// Keyboard and mouse snapshots driven by the headless input script, the
// headless clock and window events, frame by frame in one process.
#include "runtime/runtime.h"
#include "runtime/testing.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

class Snapshots : public ::testing::Test {
protected:
    // Starts a run on a 100x50 screen with this script; frame 1 is running.
    void start(const std::string& script)
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::filesystem::path dir = std::filesystem::path(ATELIER_TEST_OUTPUT_DIR) / "snapshots" / info->name();
        std::filesystem::create_directories(dir);
        std::string path = (dir / "input.script").string();
        std::ofstream(path) << script;
        rt::testing::reset({{"ATELIER_SCRIPT", path}});
        ASSERT_NE(rt::screen_open(100, 50, 32, ""), 0);
        examine();
    }
    void examine()
    {
        rt::key_examine();
        rt::mouse_examine();
    }
    // Presents this frame and takes the next frame's snapshots.
    void next_frame()
    {
        rt::screen_flip();
        examine();
    }
};

TEST_F(Snapshots, KeyReleasedIsOneOnlyInTheFrameTheKeyIsLetGo)
{
    start("2 key 30 down\n4 key 30 up\n");
    const int expected_down[] = {0, 1, 1, 0, 0};
    const int expected_released[] = {0, 0, 0, 1, 0};
    for (int f = 0; f < 5; ++f) {
        SCOPED_TRACE("frame " + std::to_string(f + 1));
        EXPECT_EQ(rt::key_down(30) != 0, expected_down[f] != 0);
        EXPECT_EQ(rt::key_released(30), expected_released[f]);
        EXPECT_EQ(rt::key_down(rt::KEY_ANY) != 0, expected_down[f] != 0);
        next_frame();
    }
}

TEST_F(Snapshots, TapHoldsTheKeyForExactlyOneFrame)
{
    start("# a comment line\n\n3 tap 57   # and a trailing comment\n");
    next_frame(); // frame 2
    EXPECT_EQ(rt::key_down(57), 0);
    next_frame(); // frame 3
    EXPECT_NE(rt::key_down(57), 0);
    EXPECT_EQ(rt::key_released(57), 0);
    next_frame(); // frame 4
    EXPECT_EQ(rt::key_down(57), 0);
    EXPECT_EQ(rt::key_released(57), 1);
    next_frame();
    EXPECT_EQ(rt::key_released(57), 0);
}

// A press let go before the next snapshot still reads as held in that
// snapshot and as released in the one after; several in one frame read as one.
TEST_F(Snapshots, PressesShorterThanAFrameAreSeenOnce)
{
    struct Case {
        const char* script;
        bool button; // button 1 rather than key 57
    };
    const Case cases[] = {
        {"3 key 57 down\n3 key 57 up\n", false},
        {"3 key 57 down\n3 key 57 up\n3 key 57 down\n3 key 57 up\n", false},
        {"3 button 1 down\n3 button 1 up\n", true},
        {"3 button 1 down\n3 button 1 up\n3 button 1 down\n3 button 1 up\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        start(c.script);
        const bool held[] = {false, false, true, false, false};
        const int released[] = {0, 0, 0, 1, 0};
        for (int f = 0; f < 5; ++f) {
            SCOPED_TRACE("frame " + std::to_string(f + 1));
            if (c.button) {
                EXPECT_EQ(rt::mouse_button(1) != 0, held[f]);
            } else {
                EXPECT_EQ(rt::key_down(57) != 0, held[f]);
                EXPECT_EQ(rt::key_released(57), released[f]);
            }
            next_frame();
        }
    }
}

// Scan codes 0 and 255 are keys like any other for all three queries; the
// numbers just past them (but -1, any key) and far past them read as no key.
TEST_F(Snapshots, KeysOutOfRangeReadAsNotHeld)
{
    start("1 key 255 down\n1 key 0 down\n2 key 255 up\n2 key 0 up\n");
    for (int k : {0, 255}) {
        EXPECT_EQ(rt::key_down(k), 1) << k;
        EXPECT_EQ(rt::key_pressed(k), 1) << k;
        EXPECT_EQ(rt::key_released(k), 0) << k;
    }
    for (int k : {-2, 256, 100000, -100000}) {
        EXPECT_EQ(rt::key_down(k), 0) << k;
        EXPECT_EQ(rt::key_pressed(k), 0) << k;
        EXPECT_EQ(rt::key_released(k), 0) << k;
    }
    next_frame();
    for (int k : {0, 255}) {
        EXPECT_EQ(rt::key_down(k), 0) << k;
        EXPECT_EQ(rt::key_pressed(k), 0) << k;
        EXPECT_EQ(rt::key_released(k), 1) << k;
    }
    for (int k : {-2, 256, 100000, -100000})
        EXPECT_EQ(rt::key_released(k), 0) << k;
}

TEST_F(Snapshots, ReleaseIsSeenEvenWhenTheSnapshotIsTakenLate)
{
    // key_released compares snapshots, not frames: a key let go while no
    // snapshot was taken still counts once at the next snapshot.
    start("1 key 200 down\n2 key 200 up\n");
    rt::screen_flip();
    rt::screen_flip(); // frame 3, no snapshot taken in frame 2
    examine();
    EXPECT_EQ(rt::key_released(200), 1);
    examine();
    EXPECT_EQ(rt::key_released(200), 0);
}

TEST_F(Snapshots, MousePositionIsClampedAndItsMovementIsSinceTheLastSnapshot)
{
    start("1 mouse 10 20\n"
          "2 mouse 500 -30\n" // clamped to (99, 0): moved by the clamped amount
          "3 move -200 7\n"   // position clamped, movement counted whole
          "4 move 5 5\n"
          "4 move 5 5\n" // two lines of one frame add up
          "6 mouse 50 25\n");
    struct Expected {
        int x, y, dx, dy;
    };
    const Expected frames[] = {
        {10, 20, 10, 20}, {99, 0, 89, -20}, {0, 7, -200, 7}, {10, 17, 10, 10}, {10, 17, 0, 0}, {50, 25, 40, 8},
    };
    for (std::size_t f = 0; f < std::size(frames); ++f) {
        SCOPED_TRACE("frame " + std::to_string(f + 1));
        EXPECT_EQ(rt::mouse_x(), frames[f].x);
        EXPECT_EQ(rt::mouse_y(), frames[f].y);
        EXPECT_EQ(rt::mouse_dx(), frames[f].dx);
        EXPECT_EQ(rt::mouse_dy(), frames[f].dy);
        next_frame();
    }
}

// The clamp's limits on the 100x50 screen: the last pixel of each side is
// kept, one pixel past it is pulled back.
TEST_F(Snapshots, MousePositionKeepsTheEdgePixelsAndPullsBackThosePastThem)
{
    start("1 mouse 99 49\n2 mouse 100 50\n3 mouse 0 0\n4 mouse -1 -1\n5 mouse 98 48\n6 mouse 1 1\n");
    const int expected[][2] = {{99, 49}, {99, 49}, {0, 0}, {0, 0}, {98, 48}, {1, 1}};
    for (std::size_t f = 0; f < std::size(expected); ++f) {
        SCOPED_TRACE("frame " + std::to_string(f + 1));
        EXPECT_EQ(rt::mouse_x(), expected[f][0]);
        EXPECT_EQ(rt::mouse_y(), expected[f][1]);
        next_frame();
    }
}

// Start-up belongs to frame 1, before the screen exists: its pointer lines are
// still clamped to the screen, exactly as the same lines in a later frame.
TEST_F(Snapshots, FrameOnePointerLinesAreClampedLikeLaterOnes)
{
    struct Seen {
        int x, y, dx, dy;
        bool operator==(const Seen&) const = default;
    };
    auto seen = [] { return Seen{rt::mouse_x(), rt::mouse_y(), rt::mouse_dx(), rt::mouse_dy()}; };
    for (const char* lines : {"mouse 5000 5000", "mouse -30 40", "move 5000 -7", "mouse 5000 0\n{} move -10 3",
                              "move 150 0\n{} mouse 20 10"}) {
        SCOPED_TRACE(lines);
        auto in_frame = [&](int n) {
            std::string text = std::to_string(n) + " " + lines;
            for (std::size_t at; (at = text.find("{}")) != std::string::npos;)
                text.replace(at, 2, std::to_string(n));
            return text + "\n";
        };
        start(in_frame(1));
        const Seen first = seen();
        start(in_frame(2));
        next_frame();
        EXPECT_EQ(first, seen()) << "frame 1 gave (" << first.x << ", " << first.y << ") moved (" << first.dx << ", "
                                 << first.dy << ")";
    }
}

TEST_F(Snapshots, MovementAndWheelAccumulateUntilTheNextMouseSnapshot)
{
    start("2 move 3 -1\n2 wheel 2\n3 move 4 -1\n3 wheel -5\n");
    rt::screen_flip();
    rt::screen_flip(); // frame 3 without a mouse snapshot in frame 2
    rt::mouse_examine();
    EXPECT_EQ(rt::mouse_dx(), 7);
    EXPECT_EQ(rt::mouse_dy(), -2);
    EXPECT_EQ(rt::mouse_wheel(), -3);
    rt::mouse_examine(); // a second snapshot in the same frame sees no new movement
    EXPECT_EQ(rt::mouse_dx(), 0);
    EXPECT_EQ(rt::mouse_wheel(), 0);
}

TEST_F(Snapshots, PointerVerbPlacesThePointerWithoutMovement)
{
    start("1 mouse 10 20\n2 pointer 60 -5\n2 move 3 4\n3 pointer 500 30\n");
    struct Expected {
        int x, y, dx, dy;
    };
    const Expected frames[] = {{10, 20, 10, 20}, {63, 4, 3, 4}, {99, 30, 0, 0}};
    for (std::size_t f = 0; f < std::size(frames); ++f) {
        SCOPED_TRACE("frame " + std::to_string(f + 1));
        EXPECT_EQ(rt::mouse_x(), frames[f].x);
        EXPECT_EQ(rt::mouse_y(), frames[f].y);
        EXPECT_EQ(rt::mouse_dx(), frames[f].dx);
        EXPECT_EQ(rt::mouse_dy(), frames[f].dy);
        next_frame();
    }
}

TEST_F(Snapshots, ButtonsFollowTheScript)
{
    start("2 button 1 down\n2 button 3 down\n3 button 1 up\n3 button 2 down\n");
    const int held[][3] = {{0, 0, 0}, {1, 0, 1}, {0, 1, 1}};
    for (int f = 0; f < 3; ++f) {
        for (int b = 1; b <= 3; ++b)
            EXPECT_EQ(rt::mouse_button(b) != 0, held[f][b - 1] != 0) << "frame " << f + 1 << " button " << b;
        next_frame();
    }
    EXPECT_EQ(rt::mouse_button(0), 0);
    EXPECT_EQ(rt::mouse_button(4), 0);
}

TEST_F(Snapshots, PressedAndReleasedAreOneOnlyInTheSnapshotOfTheChange)
{
    start("2 key 30 down\n2 button 1 down\n"
          "3 key 48 down\n3 button 2 down\n"
          "4 key 30 up\n4 button 1 up\n"
          "5 tap 30\n");
    struct Frame {
        int key_pressed, any_pressed, key_released, left_pressed, left_released, right_pressed;
    };
    const Frame frames[] = {
        {0, 0, 0, 0, 0, 0}, // 1
        {1, 1, 0, 1, 0, 0}, // 2: A and the left button go down
        {0, 1, 0, 0, 0, 1}, // 3: B and the right button go down, A still held
        {0, 0, 1, 0, 1, 0}, // 4: A and the left button let go
        {1, 1, 0, 0, 0, 0}, // 5: A tapped
        {0, 0, 1, 0, 0, 0}, // 6
    };
    for (int f = 0; f < 6; ++f) {
        SCOPED_TRACE("frame " + std::to_string(f + 1));
        EXPECT_EQ(rt::key_pressed(30), frames[f].key_pressed);
        EXPECT_EQ(rt::key_pressed(rt::KEY_ANY), frames[f].any_pressed);
        EXPECT_EQ(rt::key_released(30), frames[f].key_released);
        EXPECT_EQ(rt::mouse_button_pressed(rt::MOUSE_LEFT), frames[f].left_pressed);
        EXPECT_EQ(rt::mouse_button_released(rt::MOUSE_LEFT), frames[f].left_released);
        EXPECT_EQ(rt::mouse_button_pressed(rt::MOUSE_RIGHT), frames[f].right_pressed);
        EXPECT_EQ(rt::mouse_button_released(rt::MOUSE_RIGHT), 0);
        next_frame();
    }
    for (int out_of_range : {-2, 0, 4, 256}) {
        EXPECT_EQ(rt::mouse_button_pressed(out_of_range), 0) << out_of_range;
        EXPECT_EQ(rt::mouse_button_released(out_of_range), 0) << out_of_range;
    }
    EXPECT_EQ(rt::key_pressed(256), 0);
    EXPECT_EQ(rt::key_pressed(-2), 0);
}

TEST_F(Snapshots, PressesAreCountedBetweenSnapshotsAndNotWhileTheMouseIsReleased)
{
    start("2 key 57 down\n2 button 1 down\n4 button 3 down\n");
    rt::screen_flip();
    rt::screen_flip(); // frame 3, no snapshot taken in frame 2
    examine();
    EXPECT_EQ(rt::key_pressed(57), 1);
    EXPECT_EQ(rt::mouse_button_pressed(rt::MOUSE_LEFT), 1);
    examine(); // a second snapshot in the same frame sees no change
    EXPECT_EQ(rt::key_pressed(57), 0);
    EXPECT_EQ(rt::mouse_button_pressed(rt::MOUSE_LEFT), 0);
    rt::mouse_release(1);
    next_frame(); // frame 4: the middle button goes down while the mouse is released
    EXPECT_EQ(rt::mouse_button_pressed(rt::MOUSE_MIDDLE), 0);
    rt::mouse_release(0);
    next_frame(); // taken back: the button is held now, and that counts once
    EXPECT_EQ(rt::mouse_button_pressed(rt::MOUSE_MIDDLE), 1);
    next_frame();
    EXPECT_EQ(rt::mouse_button_pressed(rt::MOUSE_MIDDLE), 0);
}

TEST_F(Snapshots, PointerStartsAtTheOrigin)
{
    start("");
    EXPECT_EQ(rt::mouse_x(), 0);
    EXPECT_EQ(rt::mouse_y(), 0);
    EXPECT_EQ(rt::mouse_dx(), 0);
}

TEST_F(Snapshots, WhileReleasedTheSnapshotKeepsItsLastPositionAndButtons)
{
    start("1 mouse 40 30\n1 button 1 down\n"
          "3 move 5 5\n3 button 1 up\n"
          "4 move 1 0\n"
          "5 move 2 0\n");
    rt::mouse_release(1);
    next_frame(); // frame 2
    next_frame(); // frame 3: moved and let go while released
    EXPECT_EQ(rt::mouse_x(), 40);
    EXPECT_EQ(rt::mouse_y(), 30);
    EXPECT_EQ(rt::mouse_dx(), 0);
    EXPECT_NE(rt::mouse_button(1), 0);
    rt::mouse_release(0); // taken back at the next snapshot
    next_frame(); // frame 4
    EXPECT_EQ(rt::mouse_x(), 46);
    EXPECT_EQ(rt::mouse_dx(), 1);
    EXPECT_EQ(rt::mouse_button(1), 0);
    next_frame();
    EXPECT_EQ(rt::mouse_dx(), 2);
}

TEST_F(Snapshots, HeadlessClockFollowsTheFrameNumber)
{
    start("");
    for (long long n = 1; n <= 130; ++n) {
        ASSERT_EQ(rt::time_ms(), 10000 + (n - 1) * 1000 / 60) << "frame " << n;
        next_frame();
    }
}

// A time line sets the clock of its frame, and it runs on at 60 frames a second from there.
TEST_F(Snapshots, TimeLinesSetTheClockWhichRunsOnFromThere)
{
    start("3 time 500\n6 time 2147483647\n7 time 40\n");
    const long long expected[] = {10000, 10016, 500, 516, 533, 2147483647, 40, 56};
    for (std::size_t f = 0; f < std::size(expected); ++f) {
        EXPECT_EQ(rt::time_ms(), expected[f]) << "frame " << f + 1;
        EXPECT_EQ(rt::time_ms(), expected[f]) << "frame " << f + 1 << ", read again";
        next_frame();
    }
}

TEST_F(Snapshots, CloseIsReportedOnlyInTheFrameThatAsksForIt)
{
    start("3 close\n");
    for (int frame = 1; frame <= 4; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        int code = rt::window_wait_event();
        EXPECT_NE(code, 0);
        EXPECT_EQ(code == rt::EVENT_CLOSE, frame == 3);
        EXPECT_EQ(rt::window_event(), frame == 3 ? rt::EVENT_CLOSE : 0);
        EXPECT_EQ(rt::window_event(), 0);
        next_frame();
    }
}

TEST(Initialisation, FailOnRequest)
{
    const std::string fail_lists[] = {"", "screen", "mouse", "keyboard", "quad", "keyboard,screen"};
    for (const std::string& list : fail_lists) {
        SCOPED_TRACE("ATELIER_FAIL=" + list);
        rt::testing::reset({{"ATELIER_FAIL", list}});
        EXPECT_EQ(rt::screen_init() == 0, list.find("screen") != std::string::npos);
        EXPECT_EQ(rt::mouse_init() == 0, list.find("mouse") != std::string::npos);
        EXPECT_EQ(rt::keyboard_init() == 0, list.find("keyboard") != std::string::npos);
    }
}

TEST(Random, StaysWithinZeroToMaxAndReachesBothEnds)
{
    rt::testing::reset();
    for (int max : {1, 2, 5, 255, 1000}) {
        std::vector<int> seen(static_cast<std::size_t>(max) + 1);
        for (int i = 0; i < 200 * (max + 1); ++i) {
            int r = rt::random(max);
            ASSERT_GE(r, 0);
            ASSERT_LE(r, max);
            ++seen[static_cast<std::size_t>(r)];
        }
        for (int v = 0; v <= max; ++v)
            EXPECT_GT(seen[static_cast<std::size_t>(v)], 0) << "max " << max << " never gave " << v;
    }
    for (int max : {0, -1, -1000})
        EXPECT_EQ(rt::random(max), 0);
    // The widest range, 2^31 values: draws fall in both of its halves, and
    // none outside it.
    int high = 0, low = 0;
    for (int i = 0; i < 64; ++i) {
        const int r = rt::random(2147483647);
        ASSERT_GE(r, 0);
        high += r >= 1073741824;
        low += r < 1073741824;
    }
    EXPECT_GT(high, 0);
    EXPECT_GT(low, 0);
}

TEST(Random, OneSeedGivesOneSequence)
{
    auto draw = [] {
        std::vector<int> v;
        for (int i = 0; i < 20; ++i)
            v.push_back(rt::random(1000000));
        return v;
    };
    rt::testing::reset();
    std::vector<int> default_run = draw();
    rt::testing::reset({{"ATELIER_SEED", "1"}});
    EXPECT_EQ(draw(), default_run) << "the headless default seed is 1";
    rt::random_seed(1);
    EXPECT_EQ(draw(), default_run);
    rt::random_seed(2);
    EXPECT_NE(draw(), default_run);
}

TEST(Random, SequenceIsTheSameOnEveryMachine)
{
    // The generator is our own, so a seed gives these numbers everywhere;
    // a change here changes every headless run that draws random numbers.
    rt::testing::reset();
    const int seed_one[] = {18, 34, 29, 74, 57, 20, 83, 39};
    for (int expected : seed_one)
        EXPECT_EQ(rt::random(99), expected);
    rt::random_seed(1234);
    const int seed_1234[] = {314923, 790692, 690888, 335760};
    for (int expected : seed_1234)
        EXPECT_EQ(rt::random(1000000), expected);
}

} // namespace

namespace {

TEST(TestingReset, ForgetsFramesInputAndOpenObjects)
{
    const std::string dir = std::string(ATELIER_TEST_OUTPUT_DIR) + "/reset";
    std::filesystem::create_directories(dir);
    std::ofstream(dir + "/lines.txt") << "a\nb\n";
    std::ofstream(dir + "/input.script") << "1 key 30 down\n1 mouse 5 5\n";
    rt::testing::reset({{"ATELIER_SCRIPT", dir + "/input.script"}});
    rt::screen_open(20, 10, 32, "");
    ASSERT_NE(rt::file_open_read(1, dir + "/lines.txt"), 0);
    ASSERT_NE(rt::dir_examine(1, dir, "*.*"), 0);
    rt::window_open(2, 0, 0, 20, 10, "w", 0);
    rt::key_examine();
    rt::mouse_examine();
    rt::screen_flip();
    rt::screen_flip();
    ASSERT_NE(rt::key_down(30), 0);

    rt::testing::reset();
    EXPECT_EQ(rt::time_ms(), 10000) << "frame 1 again";
    EXPECT_EQ(rt::screen_width(), 0);
    EXPECT_EQ(rt::window_handle(2), 0);
    EXPECT_EQ(rt::file_read_line(1), "");
    EXPECT_EQ(rt::dir_next(1), 0);
    rt::key_examine();
    rt::mouse_examine();
    EXPECT_EQ(rt::key_down(30), 0);
    EXPECT_EQ(rt::mouse_x(), 0);
}

} // namespace
