// draw_text_scale: each pixel of the built-in font a scale x scale block,
// for drawing, text_width and text_height alike.
#include "forms_and_threads_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using forms_and_threads_test::on_every_form_and_thread_count;
using forms_and_threads_test::screen_pixel;

// These must match the rgb() calls below: pixels are 0x00RRGGBB, so rgb(0x80, 0, 0) reads back as
// 0x00800000. UNDER is the backdrop given to the fixture.
constexpr std::uint32_t PEN = 0x0000FFFFu, BACK = 0x00800000u, UNDER = 0x00302010u; // as pixels
// Five bytes but four cells, as the two-byte é is one character; hence the width of 4 * 6 = 24
// expected below.
const char* const LINE = "Ag\xC3\xA9|";

TEST(TextScale, EachFontPixelIsAScaleByScaleBlock)
{
    // The line at scale 1, opaque, as the reference.
    std::vector<std::uint32_t> cells;
    int cell_w = 0, cell_h = 0;
    on_every_form_and_thread_count(rt::rgb(0x30, 0x20, 0x10), [&] {
        rt::draw_begin(rt::screen_output());
        rt::draw_colour(rt::rgb(0, 255, 255));
        rt::draw_background(rt::rgb(0x80, 0, 0));
        rt::draw_text(0, 0, LINE);
        rt::draw_end();
        cell_w = rt::text_width(LINE);
        cell_h = rt::text_height();
        std::vector<std::uint32_t> now;
        for (int y = 0; y < cell_h; ++y)
            for (int x = 0; x < cell_w; ++x)
                now.push_back(screen_pixel(x, y));
        // The first run records the reference; each later run must reproduce it exactly, so the
        // picture cannot depend on the form or thread count.
        if (cells.empty())
            cells = now;
        ASSERT_EQ(now, cells);
    });
    ASSERT_EQ(cell_w, 4 * 6);
    ASSERT_EQ(cell_h, 13);
    for (const int scale : {2, 3, 8}) {
        for (const bool opaque : {true, false}) {
            SCOPED_TRACE(testing::Message() << "scale " << scale << (opaque ? " opaque" : " transparent"));
            on_every_form_and_thread_count(rt::rgb(0x30, 0x20, 0x10), [&] {
                rt::draw_text_scale(scale);
                rt::draw_begin(rt::screen_output());
                rt::draw_mode(opaque ? 0 : rt::DRAW_TRANSPARENT_TEXT);
                rt::draw_colour(rt::rgb(0, 255, 255));
                rt::draw_background(rt::rgb(0x80, 0, 0));
                // At scale 2, screen column 0 lies 5 pixels into the text, in font column 5 / 2 =
                // 2, so the cut falls inside a block and leaves only its right half.
                const int x0 = -5, y0 = 3; // cut by the screen's left edge
                rt::draw_text(x0, y0, LINE);
                rt::draw_end();
                EXPECT_EQ(rt::text_width(LINE), cell_w * scale);
                EXPECT_EQ(rt::text_height(), cell_h * scale);
                int wrong = 0;
                for (int y = 0; y < forms_and_threads_test::H; ++y)
                    for (int x = 0; x < forms_and_threads_test::W; ++x) {
                        const int fx = (x - x0) / scale, fy = (y - y0) / scale;
                        std::uint32_t want = UNDER;
                        // Division truncates towards zero, so the sign has to be tested before
                        // dividing: at scale 2, row 2 gives (2 - 3) / 2 = 0 and would pass for
                        // font row 0.
                        if (x - x0 >= 0 && y - y0 >= 0 && fx < cell_w && fy < cell_h) {
                            const std::uint32_t font = cells[static_cast<std::size_t>(fy * cell_w + fx)];
                            want = font == PEN ? PEN : opaque ? BACK : UNDER;
                        }
                        // Only a mismatch raises the count, and a run reports its first three at
                        // most.
                        if (screen_pixel(x, y) != want && wrong++ < 3)
                            ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << std::hex << screen_pixel(x, y)
                                          << ", not " << want;
                    }
            });
        }
    }
}

// 0 acts as 1 and 99 as 8, giving a height of 104. The scale is set before the screen opens and
// must survive both that and an empty pass.
TEST(TextScale, ScalesOutsideOneToEightAreClampedAndTheScaleOutlastsAPass)
{
    rt::testing::reset();
    rt::draw_text_scale(0);
    EXPECT_EQ(rt::text_height(), 13);
    rt::draw_text_scale(99);
    EXPECT_EQ(rt::text_height(), 13 * 8);
    EXPECT_EQ(rt::text_width("ab"), 2 * 6 * 8);
    ASSERT_NE(rt::screen_open(64, 48, 32, ""), 0);
    rt::draw_begin(rt::screen_output());
    rt::draw_end();
    EXPECT_EQ(rt::text_height(), 13 * 8);
}

} // namespace
