// draw_opacity: every byte of a pixel drawn becomes
// round((new x a + old x (255 - a)) / 255), each pixel of a figure mixed once,
// and 255 draws exactly as drawing without it.
#include "display/opacity.h"
#include "forms_and_threads_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using forms_and_threads_test::H;
using forms_and_threads_test::on_every_form_and_thread_count;
using forms_and_threads_test::screen_pixel;
using forms_and_threads_test::W;

// Worked by hand: exact quotient, rounded up, rounded down, and the two
// sides of one half.
TEST(DrawOpacity, EachByteIsTheMixRoundedToTheNearest)
{
    struct Case {
        unsigned old_byte, new_byte, a, expected;
    };
    const Case cases[] = {
        {0, 255, 128, 128},   // 32640 / 255 = 128 exactly
        {255, 0, 128, 127},   // 32385 / 255 = 127 exactly
        {10, 200, 100, 85},   // 21550 / 255 = 84.51
        {200, 10, 100, 125},  // 32000 / 255 = 125.49
        {0, 1, 127, 0},       // 0.498
        {0, 1, 128, 1},       // 0.502
        {77, 33, 0, 77},      // a = 0 keeps the old byte
        {77, 33, 255, 33},    // a = 255 takes the new
        {255, 255, 3, 255},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rt::display::mix_byte(c.old_byte, c.new_byte, c.a), c.expected)
            << c.old_byte << " under " << c.new_byte << " at " << c.a;
}

// Each drawing call at opacity 128 in white over rgb(10, 20, 200): every pixel
// it touches becomes the mix, once, and no other changes.
TEST(DrawOpacity, EveryFigureMixesEachOfItsPixelsOnce)
{
    const rt::Colour under = rt::rgb(10, 20, 200);
    const std::uint32_t old_pixel = 0x000A14C8u;
    const std::uint32_t mixed = rt::display::mix_pixel(old_pixel, 0x00FFFFFFu, 128);
    ASSERT_EQ(mixed, 0x00858AE4u); // (255 x 128 + b x 127) / 255 for b = 10, 20, 200
    struct Case {
        const char* name;
        std::function<void()> draw;
    };
    const Case cases[] = {
        {"line", [] { rt::draw_line(3, 4, 300, 190); }},
        {"steep line", [] { rt::draw_line(40, 230, 45, 2); }},
        {"box", [] { rt::draw_box(20, 30, 90, 50); }},
        {"outlined box", [] { rt::draw_mode(rt::DRAW_OUTLINED); rt::draw_box(20, 30, 90, 50); }},
        {"ellipse", [] { rt::draw_ellipse(160, 120, 70, 40); }},
        {"outlined circle", [] { rt::draw_mode(rt::DRAW_OUTLINED); rt::draw_circle(100, 100, 60); }},
        {"circle", [] { rt::draw_circle(250, 60, 1); }},
        {"triangle", [] { rt::draw_triangle(10, 10, 300, 40, 90, 220); }},
        {"outlined triangle", [] { rt::draw_mode(rt::DRAW_OUTLINED); rt::draw_triangle(10, 10, 300, 40, 90, 220); }},
        {"plot", [] { rt::draw_plot(7, 9, rt::rgb(255, 255, 255)); }},
        {"transparent text", [] { rt::draw_mode(rt::DRAW_TRANSPARENT_TEXT); rt::draw_text(5, 100, "Mixed #@"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Where the figure draws: drawn once opaque in white over black.
        std::vector<bool> drawn;
        rt::testing::reset();
        ASSERT_NE(rt::screen_open(W, H, 32, ""), 0);
        rt::draw_begin(rt::screen_output());
        rt::draw_colour(rt::rgb(255, 255, 255));
        c.draw();
        rt::draw_end();
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                drawn.push_back(screen_pixel(x, y) == 0x00FFFFFFu);
        on_every_form_and_thread_count(under, [&] {
            rt::draw_begin(rt::screen_output());
            rt::draw_colour(rt::rgb(255, 255, 255));
            rt::draw_opacity(128);
            c.draw();
            rt::draw_end();
            int wrong = 0;
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x) {
                    const std::uint32_t want = drawn[static_cast<std::size_t>(y * W + x)] ? mixed : old_pixel;
                    if (screen_pixel(x, y) != want && wrong++ < 3)
                        ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << std::hex << screen_pixel(x, y)
                                      << ", not " << want;
                }
        });
    }
}

TEST(DrawOpacity, OpaqueTextMixesPenAndBackgroundAlike)
{
    on_every_form_and_thread_count(rt::rgb(0, 0, 0), [] {
        rt::draw_begin(rt::screen_output());
        rt::draw_colour(rt::rgb(255, 0, 0));
        rt::draw_background(rt::rgb(0, 0, 255));
        rt::draw_opacity(51); // a fifth: 255 x 51 / 255 = 51 exactly
        rt::draw_text(0, 0, "|");
        rt::draw_end();
        // The bar of '|' runs down the middle of its cell; the cell's corner is background.
        EXPECT_EQ(screen_pixel(0, 0), 0x00000033u);
        bool pen_seen = false;
        for (int y = 0; y < rt::text_height(); ++y)
            pen_seen = pen_seen || screen_pixel(2, y) == 0x00330000u || screen_pixel(3, y) == 0x00330000u;
        EXPECT_TRUE(pen_seen);
    });
}

TEST(DrawOpacity, DrawBeginPutsItBackTo255AndItIsClamped)
{
    on_every_form_and_thread_count(rt::rgb(0, 0, 0), [] {
        rt::draw_begin(rt::screen_output());
        rt::draw_opacity(10);
        rt::draw_end();
        rt::draw_begin(rt::screen_output());
        rt::draw_box(0, 0, 4, 4, rt::rgb(200, 100, 50));
        rt::draw_opacity(-7);
        rt::draw_box(0, 0, 2, 2, rt::rgb(255, 255, 255)); // 0: nothing changes
        rt::draw_opacity(1000);
        rt::draw_box(2, 2, 2, 2, rt::rgb(9, 9, 9));       // 255
        rt::draw_end();
        EXPECT_EQ(screen_pixel(0, 0), 0x00C86432u);
        EXPECT_EQ(screen_pixel(3, 3), 0x00090909u);
    });
}

} // namespace
