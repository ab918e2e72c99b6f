// The drawing pass: targets, the state draw_begin starts with, single pixels
// (-1 where there is none), the target's memory and whole-image copies.
#include "display_fixture.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>

namespace {

using display_test::fresh_display;
using display_test::pixels_of;

// The drawing calls run on small surfaces, and the results are read back as single pixels through
// draw_point or as whole surfaces through pixels_of, which finishes pending drawing before it
// reads. Targets and source images travel as handles, with 0 for one that could not be had. The
// current target, mode, pen and background are shared state: draw_begin picks the target and
// resets the rest, and draw_end closes the pass. Settings therefore have to follow draw_begin, and
// nothing may be drawn or read through the pass before it.
TEST(DrawTarget, NoTargetMeansNothingIsDrawn)
{
    fresh_display(4, 4);
    rt::image_create(1, 4, 4);
    // A pass on image 1 has to be open here, or the first failed begin in the loop would have
    // nothing to end.
    ASSERT_NE(rt::draw_begin(rt::image_output(1)), 0);
    // A failed begin ends the pass on the previous target too.
    for (const rt::Handle h : {rt::Handle{0}, rt::image_output(2), rt::sprite_output(0), rt::Handle{12345}}) {
        EXPECT_EQ(rt::draw_begin(h), 0);
        rt::draw_plot(1, 1, rt::rgb(255, 255, 255));
        rt::draw_line(0, 0, 3, 3, rt::rgb(255, 255, 255));
        rt::draw_box(0, 0, 4, 4, rt::rgb(255, 255, 255));
        rt::draw_ellipse(2, 2, 1, 1, rt::rgb(255, 255, 255));
        rt::draw_circle(2, 2, 2, rt::rgb(255, 255, 255));
        rt::draw_text(0, 0, "x");
        rt::draw_image(rt::image_handle(1), 0, 0);
        EXPECT_EQ(rt::draw_point(1, 1), -1);
        EXPECT_EQ(rt::draw_buffer(), nullptr);
        EXPECT_EQ(rt::draw_buffer_pitch(), 0);
    }
    // Image 1 was the last good target, so a begin that failed but left it bound would show up
    // here as white pixels.
    EXPECT_EQ(pixels_of(*rt::display::state().images.get(1)), std::vector<std::uint32_t>(16, 0u));
    EXPECT_EQ(pixels_of(rt::display::state().screen), std::vector<std::uint32_t>(16, 0u));
}

TEST(DrawTarget, TheScreenIsNoTargetBeforeItIsOpen)
{
    // Only the reset is done, because fresh_display would also mark the screen as open.
    rt::testing::reset();
    EXPECT_EQ(rt::draw_begin(rt::screen_output()), 0);
    EXPECT_EQ(rt::draw_point(0, 0), -1);
    // Nothing is compared after these calls: they only have to return while there is no screen.
    rt::screen_clear(rt::rgb(1, 1, 1));
    rt::sprite_create(1, 2, 2);
    rt::sprite_display_keyed(1, 0, 0);
}

TEST(DrawTarget, EachPassStartsInModeZeroWithBlackOnWhite)
{
    fresh_display(12, 13);
    rt::draw_begin(rt::screen_output());
    // All three settings are moved off their start values, so that the second begin has something
    // to undo.
    rt::draw_mode(rt::DRAW_OUTLINED | rt::DRAW_TRANSPARENT_TEXT);
    rt::draw_colour(rt::rgb(200, 0, 0));
    rt::draw_background(rt::rgb(0, 0, 200));
    rt::draw_end();
    rt::screen_clear(rt::rgb(9, 9, 9));
    ASSERT_NE(rt::draw_begin(rt::screen_output()), 0);
    // The box takes columns 6 to 11 and the text cell columns 0 to 5, both 13 rows high, so
    // together they cover the screen. A leftover outline mode would leave grey inside the box, and
    // leftover transparent text would leave grey on the left.
    rt::draw_box(6, 0, 6, 13); // filled, black
    rt::draw_text(0, 0, " ");  // opaque white cell
    rt::draw_end();
    for (int y = 0; y < 13; ++y)
        for (int x = 0; x < 12; ++x)
            ASSERT_EQ(rt::display::state().screen.row(y)[x], x < 6 ? 0x00FFFFFFu : 0u) << x << "," << y;
}

TEST(DrawPixels, PointGivesTheColourInsideAndMinusOneOutside)
{
    fresh_display(5, 3);
    rt::draw_begin(rt::screen_output());
    rt::draw_plot(4, 2, rt::rgb(255, 255, 255));
    // Three different bytes, so that swapped channels cannot pass unnoticed.
    rt::draw_plot(0, 0, rt::rgb(0x11, 0x22, 0x33));
    EXPECT_EQ(rt::draw_point(4, 2), 0x00FFFFFF);
    EXPECT_EQ(rt::draw_point(0, 0), rt::rgb(0x11, 0x22, 0x33));
    EXPECT_EQ(rt::draw_point(1, 1), 0);
    // The first four lie one step past each edge; the extreme values catch bounds checks that
    // overflow.
    for (const auto& [x, y] : {std::pair{-1, 0}, {5, 0}, {0, -1}, {0, 3}, {INT_MIN, 0}, {0, INT_MAX}})
        EXPECT_EQ(rt::draw_point(x, y), -1) << x << "," << y;
    rt::draw_end();
    EXPECT_EQ(rt::draw_point(0, 0), -1) << "after draw_end";
}

TEST(DrawPixels, PlotsOutsideTheTargetAreIgnored)
{
    // The screen is larger than the 3 x 2 image, so clipping against the wrong surface would let
    // (3, 0) through.
    fresh_display(6, 6);
    rt::image_create(1, 3, 2);
    rt::draw_begin(rt::image_output(1));
    for (const auto& [x, y] : {std::pair{-1, 0}, {3, 0}, {0, -1}, {0, 2}, {3, 1}, {-1, 1}, {INT_MIN, INT_MIN},
                               {INT_MAX, 0}, {2, INT_MAX}})
        rt::draw_plot(x, y, rt::rgb(255, 255, 255));
    rt::draw_end();
    EXPECT_EQ(pixels_of(*rt::display::state().images.get(1)), std::vector<std::uint32_t>(6, 0u));
    EXPECT_EQ(pixels_of(rt::display::state().screen), std::vector<std::uint32_t>(36, 0u));
}

// The memory draw_buffer hands out holds one word 0x00RRGGBB per pixel, rows
// draw_buffer_pitch bytes apart, and writes through it are what draw_point reads.
TEST(DrawPixels, BufferLayoutIsRowsOfRgbWords)
{
    fresh_display(4, 4);
    rt::sprite_create(0, 3, 2, rt::SPRITE_TEXTURE);
    ASSERT_NE(rt::draw_begin(rt::sprite_output(0)), 0);
    std::uint8_t* base = rt::draw_buffer();
    const int pitch = rt::draw_buffer_pitch();
    ASSERT_NE(base, nullptr);
    // Rows may be padded, so the pitch is only required to hold 3 pixels of 4 bytes.
    ASSERT_GE(pitch, 3 * 4);
    rt::draw_plot(2, 1, rt::rgb(0x11, 0x22, 0x33));
    std::uint32_t word = 0;
    // Row 1, column 2 starts at pitch + 8 bytes. Copying the bytes avoids reading a word through a
    // byte pointer.
    std::memcpy(&word, base + pitch + 2 * 4, 4);
    EXPECT_EQ(word, 0x00112233u);
    const std::uint32_t written = rt::rgb(0xAA, 0xBB, 0xCC); // stored as is: shows as 0xCC, 0xBB, 0xAA
    std::memcpy(base + 1 * 4, &written, 4);
    // A Colour has red in its low byte and a pixel word has blue there, so the value stored above
    // is the word 0x00CCBBAA, whose red is 0xCC.
    EXPECT_EQ(rt::draw_point(1, 0), rt::rgb(0xCC, 0xBB, 0xAA));
    rt::draw_end();
}

TEST(DrawImage, CopiesTheWholeImageOpaqueAndClipped)
{
    fresh_display(6, 5);
    ASSERT_NE(rt::image_create(2, 3, 2), 0);
    rt::draw_begin(rt::image_output(2));
    rt::draw_plot(0, 0, rt::rgb(10, 0, 0));
    rt::draw_plot(2, 1, rt::rgb(0, 10, 0)); // the rest stays black and is copied too
    rt::draw_end();
    const std::uint32_t R = 0x0A0000u, G = 0x000A00u, Q = 0x090909u;
    struct Case {
        int x, y;
        std::vector<std::uint32_t> want;
    };
    // The wanted screens are 6 x 5 words in row order. At (1, 1) the image rows start at indices 7
    // and 13; at (-2, -1) only image pixel (2, 1) is left, at index 0; at (5, 4) only pixel (0,
    // 0), at index 29.
    const Case cases[] = {
        {1, 1, {Q, Q, Q, Q, Q, Q, Q, R, 0, 0, Q, Q, Q, 0, 0, G, Q, Q, Q, Q, Q, Q, Q, Q, Q, Q, Q, Q, Q, Q}},
        {-2, -1, {G, Q, Q, Q, Q, Q, Q, Q, Q, Q, Q, Q, Q, Q, Q, Q, Q, Q, Q, Q, Q, Q, Q, Q, Q, Q, Q, Q, Q, Q}},
        {5, 4, {Q, Q, Q, Q, Q, Q, Q, Q, Q, Q, Q, Q, Q, Q, Q, Q, Q, Q, Q, Q, Q, Q, Q, Q, Q, Q, Q, Q, Q, R}},
        {6, 0, std::vector<std::uint32_t>(30, Q)},
    };
    for (const Case& c : cases) {
        rt::screen_clear(rt::rgb(9, 9, 9));
        rt::draw_begin(rt::screen_output());
        rt::draw_image(rt::image_handle(2), c.x, c.y);
        rt::draw_end();
        EXPECT_EQ(pixels_of(rt::display::state().screen), c.want) << "at " << c.x << "," << c.y;
    }
    // Handles that name no image draw nothing.
    rt::screen_clear(rt::rgb(9, 9, 9));
    rt::draw_begin(rt::screen_output());
    rt::draw_image(rt::image_handle(7), 0, 0);
    rt::draw_image(rt::screen_output(), 0, 0);
    rt::draw_image(0, 0, 0);
    rt::draw_end();
    EXPECT_EQ(pixels_of(rt::display::state().screen), std::vector<std::uint32_t>(30, Q));
}

TEST(DrawImage, ImagesAreNumberedObjects)
{
    fresh_display(2, 2);
    ASSERT_NE(rt::image_create(4, 7, 3), 0);
    EXPECT_EQ(rt::image_width(4), 7);
    EXPECT_EQ(rt::image_height(4), 3);
    EXPECT_NE(rt::image_handle(4), 0);
    // A failed create also drops the image that the number held before.
    EXPECT_EQ(rt::image_create(4, -1, 3), 0);
    EXPECT_EQ(rt::image_width(4), 0);
    EXPECT_EQ(rt::image_handle(4), 0);
    EXPECT_EQ(rt::image_output(4), 0);
    rt::image_create(5, 1, 1);
    rt::image_free(5);
    EXPECT_EQ(rt::image_height(5), 0);
    // Freeing a number that is already empty, or a negative one, must be harmless.
    rt::image_free(5);
    rt::image_free(-3);
}

} // namespace
