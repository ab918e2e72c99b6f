// Parts of sprites: sprite_display_part(_keyed) copies exactly the pixels of
// the part that lie on the sprite and the screen, each where the whole part
// would put it; quad_create_part draws as a quad of a sprite cut out to the part.
#include "display/state.h"
#include "forms_and_threads_fixture.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstring>

namespace {

using forms_and_threads_test::H;
using forms_and_threads_test::on_every_form_and_thread_count;
using forms_and_threads_test::screen_pixel;
using forms_and_threads_test::W;

// CUT holds a copy of just the part's texels, so that a quad of it can be compared with a quad of
// the same part of SHEET.
constexpr int SHEET = 1, CUT = 2;
constexpr int SW = 40, SH = 30;
// KEY is rgb(255, 0, 255), the colour make_sheet names as transparent, and BACKGROUND is the
// rgb(0x20, 0x30, 0x40) the tests clear the screen to. Change either together with those calls.
constexpr std::uint32_t KEY = 0x00FF00FFu, BACKGROUND = 0x00203040u;

// Sheet texel (x, y): distinct everywhere, the key colour on a diagonal band.
std::uint32_t texel(int x, int y)
{
    // On the 40 x 30 sheet x * 5 stays within 195 and y * 7 within 203, so neither channel spills
    // into the next and no plain texel equals KEY. Red is a multiple of 5, which 0x20 is not, so
    // none equals BACKGROUND either. Texel (6, 7) is 0x001E3101, while (1, 2) lies on the key
    // band.
    return (x + y) % 7 == 3 ? KEY : static_cast<std::uint32_t>(x * 5 << 16 | y * 7 << 8 | (x ^ y));
}

// Fills sprite n with the w x h texels that start at sheet texel (x0, y0). Passing a part's origin
// and size therefore gives a sprite that holds exactly that part. A failed ASSERT leaves just this
// function, and the calling test runs on.
void make_sheet(int n, int x0, int y0, int w, int h, bool keyed = true)
{
    ASSERT_NE(rt::sprite_create(n, w, h, rt::SPRITE_TEXTURE), 0);
    if (keyed)
        rt::sprite_set_transparent(n, rt::rgb(255, 0, 255));
    ASSERT_NE(rt::draw_begin(rt::sprite_output(n)), 0);
    std::uint8_t* base = rt::draw_buffer();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::uint32_t p = texel(x0 + x, y0 + y);
            // Rows are found by the buffer's pitch in bytes, which need not equal w * 4. memcpy
            // writes the four bytes without assuming that the address is aligned for a 32-bit
            // integer.
            std::memcpy(base + y * rt::draw_buffer_pitch() + x * 4, &p, 4);
        }
    rt::draw_end();
}

// The part's top left corner goes to screen (x, y). The rectangle px, py, pw, ph is in sheet
// pixels and may reach past the sheet, be empty or have a negative size.
struct Part {
    const char* name;
    int x, y, px, py, pw, ph;
};

const Part PARTS[] = {
    {"inside", 50, 60, 5, 6, 12, 9},
    {"the whole sheet", 0, 0, 0, 0, SW, SH},
    {"at the sheet's right and bottom edges", 100, 100, SW - 8, SH - 5, 8, 5},
    {"past the sheet's right and bottom edges", 100, 100, SW - 8, SH - 5, 30, 30},
    {"before the sheet's left and top edges", 100, 100, -6, -4, 12, 10},
    {"wider and taller than the sheet", 150, 20, -10, -10, SW + 20, SH + 20},
    {"one pixel", 7, 8, 39, 29, 1, 1},
    {"cut by the screen's left and top", -7, -5, 3, 3, 20, 20},
    {"cut by the screen's right and bottom", W - 9, H - 4, 3, 3, 20, 20},
    {"off the screen", W, 10, 0, 0, 10, 10},
    {"missing the sheet", 10, 10, SW, 0, 10, 10},
    {"empty", 10, 10, 2, 2, 0, 5},
    {"negative size", 10, 10, 2, 2, 5, -5},
    {"far positions", INT_MAX - 5, 10, INT_MIN, 0, 100, 10},
    {"a part whose end passes int", 20, 20, 30, 20, INT_MAX, INT_MAX},
};

// What the part must leave at screen (sx, sy).
std::uint32_t expected(const Part& p, bool keyed, int sx, int sy)
{
    // Maps the screen pixel back to a sheet pixel, so clipping must not shift what remains: the
    // part from (-6, -4) shown at (100, 100) puts texel (0, 0) at (106, 104). The sums are in long
    // long because the far positions would overflow int.
    const long long px = static_cast<long long>(p.px) + sx - p.x, py = static_cast<long long>(p.py) + sy - p.y;
    // An empty or negative size puts the end at or before the start, so no pixel is in the part.
    // The end is widened too, since 30 + INT_MAX does not fit an int.
    const bool in_part = px >= p.px && px < static_cast<long long>(p.px) + p.pw && py >= p.py &&
                         py < static_cast<long long>(p.py) + p.ph;
    // This must come before the casts to int below, which hold just for positions on the sheet.
    if (!in_part || px < 0 || py < 0 || px >= SW || py >= SH)
        return BACKGROUND;
    const std::uint32_t t = texel(static_cast<int>(px), static_cast<int>(py));
    return keyed && t == KEY ? BACKGROUND : t;
}

// Compares the whole screen with expected(), so a pixel drawn outside the part fails the test as
// surely as a missing one.
TEST(SpriteParts, EachPartDrawsItsPixelsClippedToTheSheetAndTheScreen)
{
    for (const bool keyed : {false, true})
        for (const Part& p : PARTS) {
            SCOPED_TRACE(testing::Message() << p.name << (keyed ? ", keyed" : ""));
            on_every_form_and_thread_count(rt::rgb(0x20, 0x30, 0x40), [&] {
                make_sheet(SHEET, 0, 0, SW, SH);
                if (keyed)
                    rt::sprite_display_part_keyed(SHEET, p.x, p.y, p.px, p.py, p.pw, p.ph);
                else
                    rt::sprite_display_part(SHEET, p.x, p.y, p.px, p.py, p.pw, p.ph);
                // Counts mismatches so that a run reports at most three of them, instead of one
                // for each pixel of the screen.
                int wrong = 0;
                for (int y = 0; y < H; ++y)
                    for (int x = 0; x < W; ++x)
                        if (screen_pixel(x, y) != expected(p, keyed, x, y) && wrong++ < 3)
                            ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << std::hex << screen_pixel(x, y)
                                          << ", not " << expected(p, keyed, x, y);
            });
        }
}

// The keyed part of a sheet still being drawn on compares each pixel with the key.
TEST(SpriteParts, AKeyedPartOfTheSheetBeingDrawnOnSkipsTheKey)
{
    on_every_form_and_thread_count(rt::rgb(0x20, 0x30, 0x40), [&] {
        make_sheet(SHEET, 0, 0, SW, SH);
        // The sheet is the open drawing target while it is also the source of the copy. The copy
        // itself lands on the screen, which is what the check below reads.
        rt::draw_begin(rt::sprite_output(SHEET));
        rt::sprite_display_part_keyed(SHEET, 10, 10, 4, 4, 10, 10);
        rt::draw_end();
        const Part p{"", 10, 10, 4, 4, 10, 10};
        // The part covers pixels 10 to 19 both ways, so this square also checks a margin on every
        // side of it.
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x)
                ASSERT_EQ(screen_pixel(x, y), expected(p, true, x, y)) << x << ", " << y;
    });
}

// What a keyed part blit keeps of a part is found anew when the sheet
// changes, and past the parts a sheet keeps, each part still draws right.
TEST(SpriteParts, KeyedPartsFollowTheSheetAndManyPartsDrawRight)
{
    on_every_form_and_thread_count(rt::rgb(0x20, 0x30, 0x40), [&] {
        make_sheet(SHEET, 0, 0, SW, SH);
        const Part p{"", 10, 10, 4, 4, 10, 10};
        // Draws the part once with the old texels, so anything kept from them would show in the
        // second draw.
        rt::sprite_display_part_keyed(SHEET, p.x, p.y, p.px, p.py, p.pw, p.ph);
        rt::draw_begin(rt::sprite_output(SHEET));
        rt::draw_box(0, 0, SW, SH, rt::rgb(255, 0, 255)); // all key now but one pixel
        // Sheet pixel (6, 7) is 2 right of and 3 below the part's corner (4, 4), so it must appear
        // at screen (12, 13).
        rt::draw_plot(6, 7, rt::rgb(1, 2, 3));
        rt::draw_end();
        // Wipes the first draw. Its pixels would otherwise stay wherever the second one skips the
        // key.
        rt::screen_clear(rt::rgb(0x20, 0x30, 0x40));
        rt::sprite_display_part_keyed(SHEET, p.x, p.y, p.px, p.py, p.pw, p.ph);
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 30; ++x)
                ASSERT_EQ(screen_pixel(x, y), x == 12 && y == 13 ? 0x00010203u : BACKGROUND) << x << ", " << y;
        make_sheet(SHEET, 0, 0, SW, SH);
        rt::screen_clear(rt::rgb(0x20, 0x30, 0x40));
        // 600 parts, each 3 x 2, each at its own place on the screen.
        for (int i = 0; i < 600; ++i)
            rt::sprite_display_part_keyed(SHEET, (i % 40) * 8, (i / 40) * 4, i % 37, i % 28, 3, 2);
        // Checked after the last draw, so a part spilling into another's place is caught. The 8 x
        // 4 cells keep the 3 x 2 parts apart, i % 37 and i % 28 keep them inside the sheet, and
        // since 37 * 28 is more than 600 no two parts share an origin.
        for (int i = 0; i < 600; ++i) {
            const Part q{"", (i % 40) * 8, (i / 40) * 4, i % 37, i % 28, 3, 2};
            for (int y = q.y; y < q.y + 2; ++y)
                for (int x = q.x; x < q.x + 3; ++x)
                    ASSERT_EQ(screen_pixel(x, y), expected(q, true, x, y)) << "part " << i;
        }
    });
}

// A quad of a part, turned, zoomed or not, in each filter, keyed or own alpha,
// draws what a quad of a sprite holding just that part draws.
TEST(SpriteParts, AQuadOfAPartDrawsAsAQuadOfThePartCutOut)
{
    struct Look {
        const char* name;
        int filter;
        float width, height, angle;
        int opacity;
    };
    // 13 x 11 is the part's own size, so the first look is unscaled, and 26 x 22 is exactly
    // double.
    const Look looks[] = {
        {"texel for texel", rt::QUAD_NEAREST, 13, 11, 0, 255},
        {"zoomed, nearest", rt::QUAD_NEAREST, 50, 31, 0, 255},
        {"zoomed, bilinear", rt::QUAD_BILINEAR, 50, 31, 0, 200},
        {"turned, bilinear", rt::QUAD_BILINEAR, 40, 44, 33, 255},
        {"turned, nearest, see-through", rt::QUAD_NEAREST, 26, 22, -70, 120},
    };
    // This part has sheet texels on all four sides. A filter that reads past the part's edge would
    // pick up neighbours that the cut-out sprite does not have, and the two pictures would differ.
    const Part p{"", 0, 0, 9, 7, 13, 11};
    for (const bool keyed : {false, true})
        for (const Look& look : looks) {
            SCOPED_TRACE(testing::Message() << look.name << (keyed ? ", keyed" : ""));
            std::vector<std::uint32_t> by_part, by_cut;
            for (const bool part : {true, false}) {
                on_every_form_and_thread_count(rt::rgb(0x20, 0x30, 0x40), [&] {
                    ASSERT_NE(rt::quad_init(), 0);
                    make_sheet(SHEET, 0, 0, SW, SH, keyed);
                    // Both sprites are made in both passes, so that the call creating the quad is
                    // the sole difference between them.
                    make_sheet(CUT, p.px, p.py, p.pw, p.ph, keyed);
                    ASSERT_NE(part ? rt::quad_create_part(1, SHEET, p.px, p.py, p.pw, p.ph) : rt::quad_create(1, CUT), 0);
                    rt::quad_begin();
                    rt::quad_quality(look.filter);
                    rt::quad_zoom(1, look.width, look.height);
                    if (look.angle != 0)
                        rt::quad_rotate(1, look.angle, 0);
                    rt::quad_display(1, 60, 40, look.opacity);
                    rt::quad_end();
                    std::vector<std::uint32_t>& out = part ? by_part : by_cut;
                    std::vector<std::uint32_t> now;
                    for (int y = 0; y < 120; ++y)
                        for (int x = 0; x < 140; ++x)
                            now.push_back(screen_pixel(x, y));
                    // The first run becomes the reference, and the runs after it are compared with
                    // it.
                    if (out.empty())
                        out = now;
                    EXPECT_EQ(now, out) << "every form and thread count draws the same";
                });
            }
            EXPECT_EQ(by_part, by_cut);
        }
}

TEST(SpriteParts, AQuadPartMustTouchTheSheetAndIsClippedToIt)
{
    rt::testing::reset();
    ASSERT_NE(rt::screen_open(W, H, 32, ""), 0);
    ASSERT_NE(rt::quad_init(), 0);
    make_sheet(SHEET, 0, 0, SW, SH);
    // Three refusals: column 40 is the first past the sheet, a width of 0 leaves nothing to draw,
    // and sprite 99 was not created.
    EXPECT_EQ(rt::quad_create_part(1, SHEET, SW, 0, 5, 5), 0);
    EXPECT_EQ(rt::quad_create_part(1, SHEET, 0, 0, 0, 5), 0);
    EXPECT_EQ(rt::quad_create_part(1, 99, 0, 0, 5, 5), 0);
    ASSERT_NE(rt::quad_create_part(1, SHEET, -5, 20, 20, 50), 0);
    // Clipped to columns 0..14 and rows 20..29: drawn at that size by default.
    rt::quad_display(1, 0, 0);
    // Texels (0, 20) and (14, 29) are off the key band, so both must show. Column 15 and row 10
    // are the first past the clipped 15 x 10 quad and must still hold the screen's initial 0.
    EXPECT_EQ(screen_pixel(0, 0), texel(0, 20));
    EXPECT_EQ(screen_pixel(14, 9), texel(14, 29));
    EXPECT_EQ(screen_pixel(15, 9), 0u);
    EXPECT_EQ(screen_pixel(14, 10), 0u);
}

} // namespace
