// The input example run headless: each key's cell and each button's box
// through a press, a hold and a let-go, and the pointer held still while Tab
// frees it.
#include "runtime/testing.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using rt::testing::Picture;

// These repeat the program's own state colours as 0xRRGGBB and must change with them: rgb(60, 60,
// 70) is 0x3C3C46.
constexpr std::uint32_t IDLE = 0x3C3C46, HELD = 0x3CA0FF, PRESSED = 0xFFFFFF, RELEASED = 0xFF3C3C;
constexpr std::uint32_t POINTER = 0xFFFF00;

// Reads 5 pixels inside the 14-pixel cell, clear of the gap between cells: key 30 is column 14,
// row 1, so (589, 141).
std::uint32_t key_cell(const Picture& pic, int k) { return pic.at(360 + k % 16 * 16 + 5, 120 + k / 16 * 16 + 5); }
// Buttons count from 1; button 3's box starts at x = 180 and is read at its centre, (210, 140).
std::uint32_t button_box(const Picture& pic, int b) { return pic.at(40 + (b - 1) * 70 + 30, 140); }

std::vector<Picture> frames(const std::string& script, int count)
{
    const auto result = rt::testing::run_program(ATELIER_PROGRAM_BIN, ATELIER_PROGRAM_DIR, script,
                                                 {{"ATELIER_CAPTURE_FRAMES", "all"}});
    // EXPECT rather than ASSERT, because gtest's ASSERT macros need a function returning void.
    EXPECT_EQ(result.exit_code, 0) << result.stderr_text;
    std::vector<Picture> pictures(static_cast<std::size_t>(count));
    for (int n = 1; n <= count; ++n)
        EXPECT_TRUE(result.frame(n, pictures[static_cast<std::size_t>(n - 1)])) << "frame " << n;
    return pictures;
}

TEST(InputExample, CellsShowPressedHeldAndLetGoFrameByFrame)
{
    // Escape goes down in frame 6, which is still drawn before the loop ends, so six pictures
    // exist.
    const auto pics = frames("2 key 30 down\n3 key 30 up\n"
                             "2 button 1 down\n4 button 1 up\n"
                             "3 key 200 down\n3 button 3 down\n"
                             "6 key 1 down\n",
                             6);
    struct Expected {
        std::uint32_t a, up, left, middle;
    };
    // Going down or up outranks held, so key 200, down from frame 3, is white there and blue only
    // from frame 4.
    const Expected expected[] = {
        {IDLE, IDLE, IDLE, IDLE},            // 1
        {PRESSED, IDLE, PRESSED, IDLE},      // 2
        {RELEASED, PRESSED, HELD, PRESSED},  // 3
        {IDLE, HELD, RELEASED, HELD},        // 4
        {IDLE, HELD, IDLE, HELD},            // 5
    };
    for (int f = 0; f < 5; ++f) {
        SCOPED_TRACE("frame " + std::to_string(f + 1));
        const Picture& pic = pics[static_cast<std::size_t>(f)];
        EXPECT_EQ(key_cell(pic, 30), expected[f].a);
        EXPECT_EQ(key_cell(pic, 200), expected[f].up);
        EXPECT_EQ(button_box(pic, 1), expected[f].left);
        // No event names button 2, so its box must stay idle throughout.
        EXPECT_EQ(button_box(pic, 2), IDLE);
        EXPECT_EQ(button_box(pic, 3), expected[f].middle);
    }
}

TEST(InputExample, WhileTabIsHeldThePointerIsFreeAndItsDrawnCrossStaysPut)
{
    const auto pics = frames("1 mouse 300 300\n3 key 15 down\n4 mouse 100 100\n5 key 15 up\n6 key 1 down\n", 5);
    // The move to (100, 100) comes in frame 4 while Tab is held, so it shows only in frame 5, when
    // Tab is let go before the mouse snapshot.
    const int at[][2] = {{300, 300}, {300, 300}, {300, 300}, {300, 300}, {100, 100}};
    for (int f = 0; f < 5; ++f) {
        SCOPED_TRACE("frame " + std::to_string(f + 1));
        const Picture& pic = pics[static_cast<std::size_t>(f)];
        // The cross's arms reach 6 pixels from the pointer; the right and top tips together fix
        // its position.
        EXPECT_EQ(pic.at(at[f][0] + 6, at[f][1]), POINTER);
        EXPECT_EQ(pic.at(at[f][0], at[f][1] - 6), POINTER);
    }
    EXPECT_NE(pics[4].at(306, 300), POINTER) << "the cross left its old place once the pointer was taken back";
}

} // namespace
