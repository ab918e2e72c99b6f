// The text example run headless: the three kinds of background, and lines
// measured and centred with the font's own sizes.
#include "runtime/runtime.h"
#include "runtime/testing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>

namespace {

using rt::testing::Picture;

// The program's clear colour, rgb(30, 30, 40), as a pixel: 30 is 0x1E and 40 is 0x28.
constexpr std::uint32_t CLEAR = 0x1E1E28;

Picture first_frame()
{
    // Key 1 is Escape. The loop tests it only after screen_flip, so holding it from frame 1 still
    // lets that frame be presented before the program ends.
    const auto result = rt::testing::run_program(ATELIER_PROGRAM_BIN, ATELIER_PROGRAM_DIR, "1 key 1 down\n");
    EXPECT_EQ(result.exit_code, 0) << result.stderr_text;
    Picture pic;
    EXPECT_TRUE(result.frame(1, pic));
    return pic;
}

// How many pixels of each colour lie in the box.
std::map<std::uint32_t, int> colours_in(const Picture& pic, int x, int y, int w, int h)
{
    std::map<std::uint32_t, int> count;
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i)
            ++count[pic.at(i, j)];
    return count;
}

TEST(TextExample, EachLineIsPenOnItsBackgroundBoxOrOnNothing)
{
    const Picture pic = first_frame();
    ASSERT_EQ(pic.width, 640);
    struct Line {
        const char* text;
        int y;
        std::uint32_t pen, background; // background CLEAR: transparent
    };
    const Line lines[] = {
        {"Black on the white box that draw_begin gives", 40, 0x000000, 0xFFFFFF},
        {"White on a background of your choice", 60, 0xFFFFFF, 0x285AC8},
        {"With DRAW_TRANSPARENT_TEXT, only the letters", 80, 0xFFC83C, CLEAR},
    };
    const int h = rt::text_height();
    for (const Line& line : lines) {
        SCOPED_TRACE(line.text);
        const int w = rt::text_width(line.text);
        const auto inside = colours_in(pic, 20, line.y, w, h);
        // Exactly two colours also means that no letter edge is blended. It must hold before the
        // lookups below, since map::at throws for a colour that was not counted.
        ASSERT_EQ(inside.size(), 2u) << "only pen and background inside the text's box";
        EXPECT_GT(inside.at(line.pen), w / 2);
        EXPECT_GT(inside.at(line.background), inside.at(line.pen));
        // Just outside the box, the screen.
        EXPECT_EQ(colours_in(pic, 20 + w, line.y, 1, h), (std::map<std::uint32_t, int>{{CLEAR, h}}));
        // The boxes start 20 pixels apart, so this needs a font lower than 20: at a height of 20,
        // the row under the line at 40 would be row 60, already blue.
        EXPECT_EQ(colours_in(pic, 20, line.y + h, w, 1), (std::map<std::uint32_t, int>{{CLEAR, w}}));
    }
}

TEST(TextExample, CentredLinesLieOneFontHeightApartInTheMiddle)
{
    const Picture pic = first_frame();
    const char* lines[] = {"Centred with text_width,", "one line every text_height pixels,",
                           "accents shown in Latin-1: « Échap pour quitter »"};
    int y = 140;
    for (const char* text : lines) {
        SCOPED_TRACE(text);
        const int w = rt::text_width(text);
        // Same whole-number division as write_centred, so an odd pixel falls on the right: a width
        // of 101 leaves 269 on the left and 270 on the right.
        const int left = (640 - w) / 2;
        const auto inside = colours_in(pic, left, y, w, rt::text_height());
        EXPECT_GT(inside.at(0x96E696), w / 2) << "ink of the line in its centred box";
        // One colour across the full strip means no ink there. The strip must not be empty, as
        // that would count zero colours and fail.
        EXPECT_EQ(colours_in(pic, 0, y, left, rt::text_height()).size(), 1u) << "nothing left of it";
        EXPECT_EQ(colours_in(pic, left + w, y, 640 - left - w, rt::text_height()).size(), 1u) << "nothing right of it";
        y += rt::text_height();
    }
}

// The scaled line: three times the width and height of the same text at
// scale 1, centred, and made of whole 3 x 3 blocks of pen or background.
TEST(TextExample, TheScaledLineIsMadeOfThreeByThreeBlocks)
{
    const Picture pic = first_frame();
    const char* text = "Three times the size";
    rt::testing::reset();
    const int w = 3 * rt::text_width(text), h = 3 * rt::text_height();
    const int left = (640 - w) / 2, top = 384;
    const auto inside = colours_in(pic, left, top, w, h);
    ASSERT_EQ(inside.size(), 2u);
    EXPECT_GT(inside.at(0xFFFFFF), w);
    EXPECT_GT(inside.at(0x8C285A), inside.at(0xFFFFFF));
    for (int y = top; y < top + h; y += 3)
        for (int x = left; x < left + w; x += 3)
            ASSERT_EQ(colours_in(pic, x, y, 3, 3).size(), 1u) << "the block at (" << x << ", " << y << ")";
    EXPECT_EQ(colours_in(pic, left - 1, top, 1, h), (std::map<std::uint32_t, int>{{CLEAR, h}}));
    EXPECT_EQ(colours_in(pic, left, top + h, w, 1), (std::map<std::uint32_t, int>{{CLEAR, w}}));
}

// The TrueType line: antialiased (many shades between the pen and the
// screen), centred by its width in that font, and within its line's rows.
TEST(TextExample, TheTrueTypeLineIsAntialiasedAndCentred)
{
    const Picture pic = first_frame();
    int left = 640, right = -1, top = 480, bottom = -1;
    std::map<std::uint32_t, int> shades;
    for (int y = 316; y < 380; ++y) // the scaled line starts at 384
        for (int x = 0; x < 640; ++x)
            if (pic.at(x, y) != CLEAR) {
                ++shades[pic.at(x, y)];
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    ASSERT_GT(shades.count(0xFFDC78), 0u) << "the pen where a glyph covers a pixel whole";
    EXPECT_GT(shades.size(), 40u) << "shades of coverage";
    EXPECT_LE(std::abs((left + right + 1) / 2 - 320), 3) << left << " to " << right;
    EXPECT_GE(top, 330);
    EXPECT_LE(bottom, 330 + 40);
    EXPECT_GT(right - left, 300);
}

} // namespace
