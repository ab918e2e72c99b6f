// A clear of the screen that waits for the opaque copies drawn after it
// (clear_screen): it may leave out only what they overwrite, whatever comes
// between, in every loop form and at one and several drawing threads.
#include "display/pending_drawing.h"
#include "display/screen_commands.h"
#include "display/state.h"
#include "forms_and_threads_fixture.h"
#include "runtime/runtime.h"
#include "runtime/testing.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

using forms_and_threads_test::H;
using forms_and_threads_test::W;

constexpr int TILE = 40; // W x H is 8 x 6 tiles
constexpr std::uint32_t KEY = 0x00FF00FFu;
enum Sprite { PLAIN = 1, KEYED = 2, OWN_ALPHA = 3, HALF_WIDE = 4 };

// Sprites and their quads: a plain opaque tile, the same with one key texel,
// one with its own alpha, and a tile half as wide.
void make_tiles()
{
    auto make = [](int n, int w, bool keyed, bool own_alpha) {
        rt::display::Surface& s = *rt::display::state().sprites.make(n);
        s.allocate(w, TILE);
        s.texture = true;
        s.keyed = keyed;
        s.key = KEY;
        s.own_alpha = own_alpha;
        for (int y = 0; y < TILE; ++y)
            for (int x = 0; x < w; ++x)
                s.row(y)[x] = (own_alpha ? 0x80000000u : 0u) | static_cast<std::uint32_t>(n * 0x300000 + x * 0x400 + y * 3);
        if (keyed)
            s.row(TILE / 2)[w / 2] = KEY;
        ASSERT_NE(rt::quad_create(n, n), 0);
    };
    ASSERT_NE(rt::quad_init(), 0);
    make(PLAIN, TILE, false, false);
    make(KEYED, TILE, true, false);
    make(OWN_ALPHA, TILE, false, true);
    make(HALF_WIDE, TILE / 2, false, false);
}

// Draws every tile of the screen in rows with quads of PLAIN, but of sprite
// `odd` at opacity at the tile (ox, oy).
void draw_tiles(int odd = PLAIN, int ox = 0, int oy = 0, int opacity = 255)
{
    rt::quad_begin();
    for (int ty = 0; ty < H / TILE; ++ty)
        for (int tx = 0; tx < W / TILE; ++tx) {
            const bool at_odd = tx == ox && ty == oy;
            rt::quad_display(at_odd ? odd : PLAIN, static_cast<float>(tx * TILE), static_cast<float>(ty * TILE),
                             at_odd ? opacity : 255);
        }
    rt::quad_end();
}

struct Case {
    const char* name;
    std::function<void()> draws; // after the clear
    bool clear_left_out;         // nothing of the clear is to be filled
};

// How many pixels the waiting clear would fill now; -1 when it has been
// carried out, or none waits.
long long pixels_the_clear_fills()
{
    rt::display::ScreenCommands& p = rt::display::screen_commands();
    if (!p.clear.waiting)
        return -1;
    rt::display::Surface scratch;
    scratch.allocate(W, H);
    rt::display::ScreenClear clear;
    rt::display::plan_fill(scratch, 0, 0, W, H, 1u, clear.whole);
    clear.cover = &p.clear;
    rt::display::ColumnTable table;
    clear.rows(scratch, 0, H, table);
    long long filled = 0;
    for (std::uint32_t v : scratch.pixels)
        filled += v == 1u;
    return filled;
}

// The screen after the clear and c's draws, the screen's memory holding a
// pattern before the clear, so that a pixel neither drawn nor cleared shows.
std::vector<std::uint32_t> picture_after(const Case& c, bool held, long long* filled)
{
    rt::display::Surface& screen = rt::display::state().screen;
    for (std::size_t i = 0; i < screen.pixels.size(); ++i)
        screen.pixels[i] = static_cast<std::uint32_t>(i * 2654435761u) & 0x00FFFFFFu;
    if (held)
        rt::display::hold_screen_commands(true);
    rt::screen_clear(rt::rgb(10, 200, 30));
    c.draws();
    if (filled)
        *filled = pixels_the_clear_fills();
    rt::display::hold_screen_commands(false);
    rt::display::finish_drawing();
    return screen.pixels;
}

TEST(ClearCover, TheClearIsLeftOutOnlyWhereOpaqueCopiesOverwriteIt)
{
    const Case cases[] = {
        {"tiles over the whole screen", [] { draw_tiles(); }, true},
        {"the same tiles twice", [] { draw_tiles(); draw_tiles(); }, true},
        {"tiles and a fill over the screen",
         [] {
             draw_tiles();
             rt::display::Surface& s = rt::display::state().screen;
             rt::display::BlitPlan fill;
             rt::display::plan_fill(s, 0, 0, W, TILE, 0x00123456u, fill);
             rt::display::draw_command(s, fill);
         },
         true},
        {"a tile half as wide leaves a gap", [] { draw_tiles(HALF_WIDE, 3, 2); }, false},
        {"the last row of tiles missing",
         [] {
             rt::quad_begin();
             for (int ty = 0; ty + 1 < H / TILE; ++ty)
                 for (int tx = 0; tx < W / TILE; ++tx)
                     rt::quad_display(PLAIN, static_cast<float>(tx * TILE), static_cast<float>(ty * TILE));
             rt::quad_end();
         },
         false},
        {"a keyed tile", [] { draw_tiles(KEYED, 2, 1); }, false},
        {"a tile with its own alpha", [] { draw_tiles(OWN_ALPHA, 0, 0); }, false},
        {"the first tile at opacity 200", [] { draw_tiles(PLAIN, 0, 0, 200); }, false},
        {"the last tile at opacity 254", [] { draw_tiles(PLAIN, W / TILE - 1, H / TILE - 1, 254); }, false},
        {"a tile off whole pixels", [] {
             rt::quad_begin();
             rt::quad_display(PLAIN, 0.5f, 0.0f);
             rt::quad_end();
             draw_tiles();
         },
         false},
        {"a box drawn between the tiles",
         [] {
             rt::quad_begin();
             rt::quad_display(PLAIN, 0, 0);
             rt::quad_end();
             rt::draw_begin(rt::screen_output());
             rt::draw_box(5, 5, 50, 50);
             rt::draw_end();
             draw_tiles();
         },
         false},
        {"a pixel read between the tiles",
         [] {
             rt::quad_begin();
             rt::quad_display(PLAIN, 0, 0);
             rt::quad_end();
             rt::draw_begin(rt::screen_output());
             rt::draw_point(W - 1, H - 1);
             rt::draw_end();
             draw_tiles();
         },
         false},
        {"columns of tiles that do not meet",
         [] {
             rt::quad_begin();
             for (int tx : {0, 7, 1, 2, 3, 4, 5, 6})
                 for (int ty = 0; ty < H / TILE; ++ty)
                     rt::quad_display(PLAIN, static_cast<float>(tx * TILE), static_cast<float>(ty * TILE));
             rt::quad_end();
         },
         false},
    };
    loop_forms_test::for_each_loop_form([&](rt::display::LoopForm) {
        for (unsigned threads : {1u, 3u})
            for (const Case& c : cases) {
                SCOPED_TRACE(testing::Message() << c.name << ", " << threads << " drawing threads");
                rt::testing::reset();
                rt::display::use_drawing_threads(threads);
                ASSERT_NE(rt::screen_open(W, H, 32, ""), 0);
                make_tiles();
                long long filled = -1;
                const std::vector<std::uint32_t> want = picture_after(c, true, nullptr);
                const std::vector<std::uint32_t> got = picture_after(c, false, &filled);
                ASSERT_EQ(got.size(), want.size());
                for (std::size_t i = 0; i < got.size(); ++i)
                    ASSERT_EQ(got[i], want[i]) << "pixel " << i % W << "," << i / W;
                if (c.clear_left_out)
                    EXPECT_EQ(filled, 0);
                else
                    EXPECT_NE(filled, 0);
            }
    });
}

// The cover of each row is one stretch: copies that meet or overlap it join
// it, one apart from it leaves the cover as it was, and rows a copy reaches
// for the first time take its stretch, above, between and below the others.
TEST(ClearCover, RowsJoinOnlyStretchesThatMeet)
{
    rt::display::ClearCover cover;
    cover.start();
    auto rect = [](int x, int y, int w, int h) {
        rt::display::ClipRect r;
        r.dst_x = x, r.dst_y = y, r.width = w, r.height = h;
        return r;
    };
    EXPECT_TRUE(cover.add(rect(10, 2, 5, 4)));  // [10, 15) on rows 2-5
    EXPECT_TRUE(cover.add(rect(15, 2, 5, 2)));  // meets: [10, 20) on rows 2-3
    EXPECT_TRUE(cover.add(rect(2, 3, 12, 1)));  // overlaps: [2, 20) on row 3
    EXPECT_FALSE(cover.add(rect(25, 0, 5, 8))); // apart from rows 2-5: nothing of it is taken
    EXPECT_FALSE(cover.add(rect(0, 5, 9, 1)));  // one short of row 5's
    EXPECT_TRUE(cover.add(rect(30, 0, 4, 1)));  // row 0, above every band
    EXPECT_TRUE(cover.add(rect(5, 7, 8, 2)));   // rows 7-8, below them
    EXPECT_TRUE(cover.add(rect(12, 1, 3, 7)));  // rows 1 and 6 newly, 2-5 and 7 joined
    const int left[] = {30, 12, 10, 2, 10, 10, 12, 5, 5, 0};
    const int right[] = {34, 15, 20, 20, 15, 15, 15, 15, 13, 0};
    for (int y = 0; y < 10; ++y) {
        int l = -1, r = -1;
        cover.stretch(y, l, r);
        EXPECT_EQ(l, left[y]) << "row " << y;
        EXPECT_EQ(r, right[y]) << "row " << y;
    }
    // Touching rows of one stretch are one band (rows 4-5).
    EXPECT_EQ(cover.bands.size(), 8u);
}

} // namespace
