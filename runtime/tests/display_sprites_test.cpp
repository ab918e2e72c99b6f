// Sprites on the screen: keyed and opaque blits clipped at every edge, the
// key a sprite receives, own alpha, and numbered-object rules.
#include "display_fixture.h"
#include "loop_forms_fixture.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

using display_test::fresh_display;
using display_test::pixels_of;

constexpr rt::Colour MAGENTA = rt::rgb(255, 0, 255);
constexpr std::uint32_t BACKDROP = 0x00203040u;
constexpr int SW = 45, SH = 5;  // odd width: whole blocks, single steps and a tail
constexpr int SCREEN_W = 52, SCREEN_H = 10;

// Which pixels of the test sprite are magenta: scattered (every third pixel),
// or in long stretches (rows with one, two or no opaque stretches, a row all
// transparent and one all opaque).
enum class Holes { scattered, stretches };

bool is_hole(Holes holes, int x, int y)
{
    if (holes == Holes::scattered)
        return (x + y) % 3 == 0;
    switch (y) {
    case 0: return x < 4 || x > 14;          // one stretch in the middle
    case 1: return x >= 6 && x < 12;         // two stretches at the ends
    case 2: return true;                     // all transparent
    case 3: return false;                    // all opaque
    default: return x % 9 == 8;              // stretches of 8
    }
}

// Sprite 7: SW x SH, magenta where is_hole says, the rest distinct colours.
void make_patterned_sprite(Holes holes)
{
    ASSERT_NE(rt::sprite_create(7, SW, SH), 0);
    ASSERT_NE(rt::draw_begin(rt::sprite_output(7)), 0);
    for (int y = 0; y < SH; ++y)
        for (int x = 0; x < SW; ++x)
            rt::draw_plot(x, y, is_hole(holes, x, y) ? MAGENTA : rt::rgb(x * 5, y * 40, 7));
    rt::draw_end();
}

// What the screen must hold after drawing sprite 7 at (x, y) over the backdrop.
std::vector<std::uint32_t> expected_screen(int x, int y, bool keyed)
{
    std::vector<std::uint32_t> want(SCREEN_W * SCREEN_H, BACKDROP);
    const rt::display::Surface& s = *rt::display::state().sprites.get(7);
    for (int sy = 0; sy < SH; ++sy)
        for (int sx = 0; sx < SW; ++sx) {
            const long long dx = static_cast<long long>(x) + sx, dy = static_cast<long long>(y) + sy;
            const std::uint32_t p = s.row(sy)[sx];
            if (dx < 0 || dy < 0 || dx >= SCREEN_W || dy >= SCREEN_H || (keyed && p == 0x00FF00FFu))
                continue;
            want[dy * SCREEN_W + dx] = p;
        }
    return want;
}

TEST(SpriteBlit, KeyedAndOpaqueBlitsClipAtEveryEdge)
{
    fresh_display(SCREEN_W, SCREEN_H);
    rt::sprite_set_transparent(-1, MAGENTA);
    const std::pair<int, int> places[] = {
        {2, 2},   {0, 0},   {SCREEN_W - SW, SCREEN_H - SH},               // inside, touching the corners
        {-7, 2},  {1 - SW, 2}, {SCREEN_W - 10, 3}, {SCREEN_W - 1, 3},    // across the left and right edges
        {3, -3},  {3, 1 - SH}, {3, SCREEN_H - 3}, {3, SCREEN_H - 1},     // across the top and bottom edges
        {-5, -2}, {SCREEN_W - 8, 8}, {-9, 7}, {SCREEN_W - 12, -3},       // across the corners
        {-SW, 0}, {SCREEN_W, 0}, {0, -SH}, {0, SCREEN_H},                 // just off each edge
        {INT_MIN, INT_MIN}, {INT_MAX, INT_MAX}, {INT_MAX - 3, 0}, {0, INT_MIN + 2},
        {-SW, -SH}, {SCREEN_W, SCREEN_H}};
    loop_forms_test::for_each_loop_form([&](loop_forms_test::LoopForm) {
        for (const Holes holes : {Holes::scattered, Holes::stretches}) {
            make_patterned_sprite(holes);
            for (const bool keyed : {true, false})
                for (const auto& [x, y] : places) {
                    rt::screen_clear(rt::display::colour_from_pixel(BACKDROP));
                    if (keyed)
                        rt::sprite_display_keyed(7, x, y);
                    else
                        rt::sprite_display(7, x, y);
                    ASSERT_EQ(pixels_of(rt::display::state().screen), expected_screen(x, y, keyed))
                        << (keyed ? "keyed" : "opaque") << " at " << x << "," << y
                        << (holes == Holes::scattered ? ", scattered holes" : ", long stretches");
                }
        }
    });
}

// The copies of a keyed blit at every run length from 1 to past two of the
// widest vector steps, each run at its own offset so that every alignment
// occurs, with alpha bytes the screen must not receive; some rows have so
// many short runs that they are compared pixel by pixel. Blitted whole and
// clipped on each side, in every form of the pixel loops.
TEST(SpriteBlit, KeyedBlitsCopyRunsOfEveryLength)
{
    constexpr int W = 80, H = 72, SCREEN = 100;
    constexpr std::uint32_t KEY = 0x00FF00FFu;
    fresh_display(SCREEN, SCREEN);
    rt::sprite_set_transparent(-1, MAGENTA);
    ASSERT_NE(rt::sprite_create(3, W, H), 0);
    rt::draw_begin(rt::sprite_output(3));
    auto* words = reinterpret_cast<std::uint32_t*>(rt::draw_buffer());
    const int pitch = rt::draw_buffer_pitch() / 4;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const int length = y + 1, start = (y * 7) % (W - length + 1);
            const bool opaque = y % 9 == 8 ? x % 3 == 0 : (x >= start && x < start + length);
            // Key pixels carry alpha bytes too: the key compares colours only.
            const std::uint32_t alpha = static_cast<std::uint32_t>((x * 37 + y * 11) & 255) << 24;
            words[y * pitch + x] = alpha | (opaque ? static_cast<std::uint32_t>(y * 3 << 16 | x << 8 | 5) : KEY);
        }
    rt::draw_end();
    const rt::display::Surface& sprite = *rt::display::state().sprites.get(3);
    loop_forms_test::for_each_loop_form([&](loop_forms_test::LoopForm) {
        for (const auto& [x, y] : {std::pair{10, 14}, {-23, 0}, {SCREEN - 45, 5}, {-3, -30}, {40, SCREEN - 9}}) {
            rt::screen_clear(rt::display::colour_from_pixel(BACKDROP));
            rt::sprite_display_keyed(3, x, y);
            std::vector<std::uint32_t> want(SCREEN * SCREEN, BACKDROP);
            for (int sy = 0; sy < H; ++sy)
                for (int sx = 0; sx < W; ++sx) {
                    const int dx = x + sx, dy = y + sy;
                    const std::uint32_t p = sprite.row(sy)[sx] & 0x00FFFFFFu;
                    if (dx >= 0 && dy >= 0 && dx < SCREEN && dy < SCREEN && p != KEY)
                        want[dy * SCREEN + dx] = p;
                }
            ASSERT_EQ(pixels_of(rt::display::state().screen), want) << "at " << x << "," << y;
        }
    });
}

// A keyed blit shows the sprite as it is now: after drawing on it, after a
// new key, after it was made anew, and while it is still being drawn on.
TEST(SpriteBlit, KeyedBlitsFollowChangesToTheSprite)
{
    fresh_display(SCREEN_W, SCREEN_H);
    rt::sprite_set_transparent(-1, MAGENTA);
    make_patterned_sprite(Holes::stretches);
    auto shows_sprite = [](const char* when) {
        rt::screen_clear(rt::display::colour_from_pixel(BACKDROP));
        rt::sprite_display_keyed(7, 2, 3);
        EXPECT_EQ(pixels_of(rt::display::state().screen), expected_screen(2, 3, true)) << when;
    };
    shows_sprite("first blit");
    rt::draw_begin(rt::sprite_output(7));
    rt::draw_box(0, 0, SW, 1, MAGENTA);
    rt::draw_end();
    shows_sprite("after drawing");
    rt::draw_begin(rt::sprite_output(7));
    rt::draw_line(0, 2, SW - 1, 2, rt::rgb(1, 2, 3));
    shows_sprite("while being drawn on");
    rt::draw_plot(5, 4, MAGENTA);
    rt::draw_end();
    shows_sprite("after drawing more");
    rt::sprite_set_transparent(7, rt::rgb(1, 2, 3));
    rt::screen_clear(rt::display::colour_from_pixel(BACKDROP));
    rt::sprite_display_keyed(7, 2, 3);
    rt::display::finish_drawing();
    EXPECT_EQ(rt::display::state().screen.row(3)[2], 0x00FF00FFu) << "magenta is no longer the key";
    EXPECT_EQ(rt::display::state().screen.row(5)[2], BACKDROP) << "the new key is skipped";
    rt::sprite_set_transparent(7, MAGENTA);
    make_patterned_sprite(Holes::scattered);
    shows_sprite("made anew");
}

TEST(SpriteBlit, ScreenClearFillsEveryPixelWithTheColour)
{
    loop_forms_test::for_each_loop_form([](loop_forms_test::LoopForm) {
        for (const auto& [w, h] : {std::pair{800, 600}, {7, 3}, {1, 1}, {37, 5}}) {
            fresh_display(w, h);
            rt::screen_clear(rt::rgb(1, 2, 3));
            EXPECT_EQ(pixels_of(rt::display::state().screen), std::vector<std::uint32_t>(w * h, 0x00010203u)) << w << "x" << h;
        }
    });
}

TEST(SpriteKey, ASpriteTakesTheKeySetBeforeItWasMade)
{
    fresh_display(4, 1);
    rt::sprite_create(1, 4, 1); // made before any key: every pixel drawn
    rt::sprite_set_transparent(-1, MAGENTA);
    rt::sprite_create(2, 4, 1); // takes magenta
    rt::sprite_set_transparent(-1, rt::rgb(0, 255, 0));
    for (const int n : {1, 2}) {
        rt::draw_begin(rt::sprite_output(n));
        rt::draw_plot(0, 0, MAGENTA);
        rt::draw_plot(1, 0, rt::rgb(0, 255, 0));
        rt::draw_plot(2, 0, rt::rgb(1, 1, 1));
        rt::draw_end();
    }
    rt::screen_clear(rt::rgb(9, 9, 9));
    rt::sprite_display_keyed(1, 0, 0);
    EXPECT_EQ(pixels_of(rt::display::state().screen), (std::vector<std::uint32_t>{0xFF00FF, 0x00FF00, 0x010101, 0}));
    rt::screen_clear(rt::rgb(9, 9, 9));
    rt::sprite_display_keyed(2, 0, 0);
    EXPECT_EQ(pixels_of(rt::display::state().screen), (std::vector<std::uint32_t>{0x090909, 0x00FF00, 0x010101, 0}));
    // A sprite's own key replaces the one it was made with.
    rt::sprite_set_transparent(2, rt::rgb(0, 0, 0));
    rt::screen_clear(rt::rgb(9, 9, 9));
    rt::sprite_display_keyed(2, 0, 0);
    EXPECT_EQ(pixels_of(rt::display::state().screen), (std::vector<std::uint32_t>{0xFF00FF, 0x00FF00, 0x010101, 0x090909}));
}

// Sprites that keep their file's alpha compare only the colour with the key,
// and the screen receives the colour without the alpha byte.
TEST(SpriteKey, TheKeyIgnoresTheAlphaByte)
{
    fresh_display(3, 1);
    rt::sprite_set_transparent(-1, MAGENTA);
    rt::sprite_create(1, 3, 1);
    rt::draw_begin(rt::sprite_output(1));
    auto* words = reinterpret_cast<std::uint32_t*>(rt::draw_buffer());
    words[0] = 0xFFFF00FFu; // magenta, opaque alpha
    words[1] = 0x80123456u;
    words[2] = 0x00FF00FFu;
    rt::draw_end();
    rt::screen_clear(rt::rgb(9, 9, 9));
    rt::sprite_display_keyed(1, 0, 0);
    EXPECT_EQ(pixels_of(rt::display::state().screen), (std::vector<std::uint32_t>{0x090909, 0x123456, 0x090909}));
    rt::sprite_display(1, 0, 0);
    EXPECT_EQ(pixels_of(rt::display::state().screen), (std::vector<std::uint32_t>{0xFF00FF, 0x123456, 0xFF00FF}));
}

TEST(SpriteObjects, NumbersAreReplacedAndAbsentSpritesDoNothing)
{
    fresh_display(8, 8);
    ASSERT_NE(rt::sprite_create(3, 5, 6, rt::SPRITE_TEXTURE), 0);
    EXPECT_EQ(rt::sprite_width(3), 5);
    EXPECT_EQ(rt::sprite_height(3), 6);
    EXPECT_TRUE(rt::display::state().sprites.get(3)->texture);
    EXPECT_EQ(pixels_of(*rt::display::state().sprites.get(3)), std::vector<std::uint32_t>(30, 0u)) << "made black";

    ASSERT_NE(rt::sprite_create(3, 2, 2), 0); // replaces the first
    EXPECT_EQ(rt::sprite_width(3), 2);
    EXPECT_FALSE(rt::display::state().sprites.get(3)->texture);

    EXPECT_EQ(rt::sprite_create(3, 0, 4), 0); // a failed make leaves the number empty
    EXPECT_EQ(rt::sprite_width(3), 0);
    EXPECT_EQ(rt::sprite_create(4, 4, rt::display::MAX_SURFACE_SIDE + 1), 0);
    EXPECT_EQ(rt::sprite_create(-2, 4, 4), 0);

    rt::sprite_create(5, 2, 2);
    rt::sprite_free(5);
    EXPECT_EQ(rt::sprite_height(5), 0);
    EXPECT_EQ(rt::sprite_output(5), 0);
    rt::screen_clear(rt::rgb(9, 9, 9));
    for (const int n : {3, 5, 99, -1, INT_MAX}) {
        rt::sprite_display_keyed(n, 0, 0);
        rt::sprite_display(n, 0, 0);
        rt::sprite_set_transparent(n == -1 ? -7 : n, MAGENTA);
        rt::sprite_free(n);
    }
    EXPECT_EQ(pixels_of(rt::display::state().screen), std::vector<std::uint32_t>(64, 0x090909u));
}

// Replacing or freeing the sprite being drawn on ends that drawing pass.
TEST(SpriteObjects, DrawingStopsWhenItsSpriteGoes)
{
    fresh_display(4, 4);
    rt::sprite_create(1, 4, 4);
    ASSERT_NE(rt::draw_begin(rt::sprite_output(1)), 0);
    rt::sprite_free(1);
    rt::draw_plot(1, 1, rt::rgb(255, 255, 255));
    EXPECT_EQ(rt::draw_point(1, 1), -1);
    EXPECT_EQ(rt::draw_buffer(), nullptr);

    rt::sprite_create(2, 4, 4);
    ASSERT_NE(rt::draw_begin(rt::sprite_output(2)), 0);
    rt::sprite_create(2, 8, 8);
    rt::draw_box(0, 0, 8, 8, rt::rgb(255, 255, 255));
    EXPECT_EQ(pixels_of(*rt::display::state().sprites.get(2)), std::vector<std::uint32_t>(64, 0u));
}

} // namespace
