// Text in the built-in font: a glyph's pixels, the opaque and transparent
// background, cell advance, UTF-8 read as Latin-1, and clipping.
#include "display_fixture.h"

#include <gtest/gtest.h>

namespace {

using display_test::fresh_display;
using display_test::joined;
using display_test::pixels_of;

// Draws on a fresh screen over a grey backdrop with a white pen; the rows
// show '#' for pen pixels, 'o' for background pixels, '.' for the backdrop.
std::string text_picture(int w, int h, int mode, int x, int y, const std::string& s)
{
    fresh_display(w, h);
    rt::screen_clear(rt::rgb(50, 50, 50));
    rt::draw_begin(rt::screen_output());
    rt::draw_mode(mode);
    rt::draw_colour(rt::rgb(255, 255, 255));
    rt::draw_background(rt::rgb(0, 0, 200));
    rt::draw_text(x, y, s);
    rt::draw_end();
    std::vector<std::string> rows;
    for (int py = 0; py < h; ++py) {
        std::string r;
        for (int px = 0; px < w; ++px) {
            const std::uint32_t p = rt::display::state().screen.row(py)[px];
            r += p == 0xFFFFFFu ? '#' : p == 0x0000C8u ? 'o' : '.';
        }
        rows.push_back(r);
    }
    return joined(rows);
}

TEST(TextDraw, GlyphCellOpaqueAndTransparent)
{
    const std::string opaque = text_picture(8, 15, 0, 1, 1, "A");
    EXPECT_EQ(opaque, joined({"........",
                              ".oooooo.",
                              ".oooooo.",
                              ".oo#ooo.",
                              ".o#o#oo.",
                              ".#ooo#o.",
                              ".#ooo#o.",
                              ".#ooo#o.",
                              ".#####o.",
                              ".#ooo#o.",
                              ".#ooo#o.",
                              ".#ooo#o.",
                              ".oooooo.",
                              ".oooooo.",
                              "........"}));
    const std::string transparent = text_picture(8, 15, rt::DRAW_TRANSPARENT_TEXT, 1, 1, "A");
    std::string want = opaque;
    for (char& c : want)
        if (c == 'o')
            c = '.';
    EXPECT_EQ(transparent, want);
    // Mode 5 (outlines and transparent text) keeps the background transparent too.
    EXPECT_EQ(text_picture(8, 15, rt::DRAW_TRANSPARENT_TEXT | rt::DRAW_OUTLINED, 1, 1, "A"), want);
}

TEST(TextDraw, CellsAdvanceSixPixelsAndLinesAreThirteenHigh)
{
    EXPECT_EQ(rt::text_height(), 13);
    EXPECT_EQ(rt::text_width(""), 0);
    EXPECT_EQ(rt::text_width("FPS : 60"), 8 * 6);
    // Two characters side by side are the two single cells placed 6 apart.
    const std::string pair = text_picture(14, 13, 0, 1, 0, "AB");
    const std::string a = text_picture(14, 13, 0, 1, 0, "A");
    const std::string b = text_picture(14, 13, 0, 7, 0, "B");
    for (std::size_t i = 1; i < pair.size(); ++i) {
        const std::size_t column = (i - 1) % 15; // pictures start with a newline; 14 columns and a newline a row
        const char want = column >= 7 ? b[i] : a[i];
        ASSERT_EQ(pair[i], want) << "character " << i << pair;
    }
}

// Well-formed UTF-8 gives the Latin-1 character; any byte that does not start
// a well-formed sequence is that Latin-1 character itself; a character beyond
// Latin-1 shows as '?'.
TEST(TextDraw, Utf8IsShownAsLatin1)
{
    struct Case {
        const char* utf8;
        const char* latin1;
    };
    const Case cases[] = {
        {"\xC3\xA9t\xC3\xA9", "\xE9t\xE9"},        // été
        {"\xE9t\xE9", "\xE9t\xE9"},                // already Latin-1: not UTF-8, taken as it is
        {"\xC3", "\xC3"},                          // cut sequence
        {"\xC3(", "\xC3("},                        // bad continuation
        {"\xC0\xAF", "\xC0\xAF"},                  // overlong form
        {"\xE2\x82\xAC!", "?!"},                   // euro sign: beyond Latin-1
        {"\xF0\x9F\x98\x80", "?"},                 // four-byte form
        {"\xED\xA0\x80", "\xED\xA0\x80"},          // a surrogate is not well formed
        {"\xC2\xA0\xC2\xFF", "\xA0\xC2\xFF"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(text_picture(60, 13, 0, 0, 0, c.utf8), text_picture(60, 13, 0, 0, 0, c.latin1)) << c.latin1;
        EXPECT_EQ(rt::text_width(c.utf8), rt::text_width(c.latin1));
        EXPECT_EQ(rt::text_width(c.latin1), 6 * static_cast<int>(std::string(c.latin1).size()));
    }
    EXPECT_NE(text_picture(6, 13, 0, 0, 0, "\xE9"), text_picture(6, 13, 0, 0, 0, "e")) << "accents are drawn";
}

TEST(TextDraw, TextIsClippedAtEveryEdge)
{
    constexpr int W = 20, H = 16, M = 14;
    const std::string s = "W\xE9@#";
    fresh_display(W, H);
    rt::image_create(1, W + 2 * M, H + 2 * M);
    for (const auto& [x, y] : {std::pair{-9, 2}, {15, 2}, {2, -7}, {2, 12}, {-20, -10}, {17, 14}, {-30, 0}}) {
        std::fill(rt::display::state().screen.pixels.begin(), rt::display::state().screen.pixels.end(), 0u);
        std::fill(rt::display::state().images.get(1)->pixels.begin(), rt::display::state().images.get(1)->pixels.end(), 0u);
        rt::draw_begin(rt::screen_output());
        rt::draw_colour(rt::rgb(255, 255, 255));
        rt::draw_text(x, y, s);
        rt::draw_begin(rt::image_output(1));
        rt::draw_colour(rt::rgb(255, 255, 255));
        rt::draw_text(x + M, y + M, s);
        rt::draw_end();
        for (int py = 0; py < H; ++py)
            for (int px = 0; px < W; ++px)
                ASSERT_EQ(rt::display::state().screen.row(py)[px], rt::display::state().images.get(1)->row(py + M)[px + M])
                    << "text at " << x << "," << y << " pixel " << px << "," << py;
    }
}

} // namespace
