// The input example run headless: each key's cell, each button's box and
// each pad button's cell through a press, a hold and a let-go, the pads'
// sticks and triggers, the typed line's caret, and the pointer held still
// while Tab frees it.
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

namespace {

std::uint32_t pad_cell(const Picture& pic, int p, int b) { return pic.at(8 + p * 158 + 4 + b * 9 + 3, 392 + 64 + 3); }

// Pad 0's buttons through a press, a hold and a let-go, a press shorter than
// a frame, its left stick's dot and its right trigger's bar; pad 1 shown as
// absent until it is plugged in.
TEST(InputExample, PadsShowButtonsSticksAndTriggers)
{
    const auto pics = frames("1 pad 0 connect\n"
                             "2 pad 0 button a down\n2 pad 0 axis left_x 1000\n2 pad 0 axis left_y -1000\n"
                             "3 pad 0 button b down\n3 pad 0 button b up\n3 pad 0 axis right_trigger 1000\n"
                             "4 pad 0 button a up\n4 pad 1 connect\n"
                             "6 key 1 down\n",
                             5);
    struct Expected {
        std::uint32_t a, b;
    };
    const Expected expected[] = {{IDLE, IDLE}, {PRESSED, IDLE}, {HELD, PRESSED}, {RELEASED, RELEASED}, {IDLE, IDLE}};
    for (int f = 0; f < 5; ++f) {
        SCOPED_TRACE("frame " + std::to_string(f + 1));
        const Picture& pic = pics[static_cast<std::size_t>(f)];
        EXPECT_EQ(pad_cell(pic, 0, 0), expected[f].a);
        EXPECT_EQ(pad_cell(pic, 0, 1), expected[f].b);
        EXPECT_EQ(pad_cell(pic, 0, 2), IDLE);
        // Pad 1's cells are drawn only once it is there.
        EXPECT_EQ(pad_cell(pic, 1, 0) == IDLE, f >= 3);
    }
    // The left stick's box is 41 wide from (12, 410): its dot starts at the centre and goes to the top right.
    EXPECT_EQ(pics[0].at(12 + 20, 410 + 20), HELD);
    EXPECT_EQ(pics[1].at(12 + 20 + 17, 410 + 20 - 17), HELD);
    EXPECT_NE(pics[1].at(12 + 20, 410 + 20), HELD);
    // The right trigger's bar (x 128) fills from the bottom (y 450) to the top (y 410).
    EXPECT_EQ(pics[1].at(133, 449), IDLE);
    EXPECT_EQ(pics[2].at(133, 449), HELD);
    EXPECT_EQ(pics[2].at(133, 411), HELD);
}

// The caret follows the typed line: each character, however many bytes it
// takes, is one glyph of 6 pixels, and Backspace rubs out a whole character.
TEST(InputExample, TypedTextMovesTheCaretAndBackspaceRubsOutACharacter)
{
    const auto pics = frames("2 text \"h\\xc3\\xa9\"\n3 text \"\xe2\x82\xac!\"\n4 tap 14\n6 tap 14\n8 key 1 down\n", 7);
    const int length[] = {0, 2, 4, 3, 3, 2, 2};
    for (int f = 0; f < 7; ++f) {
        SCOPED_TRACE("frame " + std::to_string(f + 1));
        const int caret = 40 + (7 + length[f]) * 6 + 1;
        EXPECT_EQ(pics[static_cast<std::size_t>(f)].at(caret, 305), POINTER);
        EXPECT_NE(pics[static_cast<std::size_t>(f)].at(caret + 6, 305), POINTER);
    }
}

} // namespace
