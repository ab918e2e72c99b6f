// The sprites example run headless: which pixels each way of drawing keeps.
#include "runtime/runtime.h"
#include "runtime/testing.h"

#include <gtest/gtest.h>

namespace {

using rt::testing::Picture;

constexpr std::uint32_t MAGENTA = 0xFF00FF;
constexpr std::uint32_t RING_BLUE = 0x28C8FF;

// The checkerboard behind everything, as a pixel.
std::uint32_t board(int x, int y) { return (x / 16 + y / 16) % 2 ? 0x3C3C50u : 0x5A5A6Eu; }

Picture frame_shown(int n)
{
    const auto result =
        rt::testing::run_program(ATELIER_PROGRAM_BIN, ATELIER_PROGRAM_DIR, std::to_string(n) + " key 1 down\n");
    EXPECT_EQ(result.exit_code, 0) << result.stderr_text;
    Picture pic;
    EXPECT_TRUE(result.frame(n, pic));
    return pic;
}

Picture first_frame() { return frame_shown(1); }

TEST(SpritesExample, KeyColourIsSkippedOnlyWhereAKeyWasGiven)
{
    const Picture pic = first_frame();
    ASSERT_EQ(pic.width, 640);
    // Each panel is 160 wide with a 48x48 sprite centred at the top 120.
    const std::uint32_t star_centre = pic.at(56 + 24, 144);
    ASSERT_NE(star_centre, MAGENTA);
    ASSERT_NE(star_centre, board(80, 144));
    struct Panel {
        int left;
        bool corner_is_magenta; // the star file's background drawn
    };
    const Panel panels[] = {{56, true}, {216, true}, {376, false}};
    for (const Panel& p : panels) {
        SCOPED_TRACE("panel at " + std::to_string(p.left));
        EXPECT_EQ(pic.at(p.left + 24, 144), star_centre);
        EXPECT_EQ(pic.at(p.left + 1, 121), p.corner_is_magenta ? MAGENTA : board(p.left + 1, 121));
        EXPECT_EQ(pic.at(p.left + 46, 166), p.corner_is_magenta ? MAGENTA : board(p.left + 46, 166));
    }
    // The ring made in code took the default key: its corner and its hole show the board.
    EXPECT_EQ(pic.at(536 + 1, 121), board(537, 121));
    EXPECT_EQ(pic.at(536 + 24, 144), board(560, 144));
    EXPECT_EQ(pic.at(536 + 24 + 17, 144), RING_BLUE);
    // The sliding star, loaded after the default key was set, starts at the left edge.
    EXPECT_EQ(pic.at(24, 384), star_centre);
    EXPECT_EQ(pic.at(1, 361), board(1, 361));
}

// Shown frame 60 has the walker 59 pixels on from x = -32, in the sheet's
// frame 59 / 6 % 8 = 1: its non-key pixels, the board elsewhere in its box.
TEST(SpritesExample, TheWalkerShowsOneFrameOfTheSheet)
{
    const Picture pic = frame_shown(60);
    rt::testing::reset();
    ASSERT_NE(rt::sprite_load(1, std::string(ATELIER_PROGRAM_DIR) + "/walk.bmp"), 0);
    ASSERT_EQ(rt::sprite_width(1), 8 * 32);
    ASSERT_NE(rt::draw_begin(rt::sprite_output(1)), 0);
    int figure_pixels = 0;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 32; ++x) {
            const rt::Colour c = rt::draw_point(32 + x, y);
            const std::uint32_t texel = static_cast<std::uint32_t>((c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF));
            const int sx = 27 + x, sy = 420 + y;
            figure_pixels += texel != MAGENTA;
            EXPECT_EQ(pic.at(sx, sy), texel == MAGENTA ? board(sx, sy) : texel) << x << ", " << y;
        }
    rt::draw_end();
    EXPECT_GT(figure_pixels, 200);
}

} // namespace
