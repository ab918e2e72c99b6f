// Drawing on worker threads: every count of threads leaves the screen exactly
// as one thread does, whatever the scene and wherever the program reads or
// changes pixels between draws.
#include "display/screen_commands.h"
#include "display/state.h"
#include "runtime/runtime.h"
#include "runtime/testing.h"
#include "system/system.h"

#include <gtest/gtest.h>
#if defined(__linux__)
#include <sched.h>
#endif

#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

namespace {

constexpr int W = 320, H = 240;
constexpr rt::Colour MAGENTA = rt::rgb(255, 0, 255);
// The same number names a sprite and the quad that set_up makes on it, so a scene passes one
// constant to the sprite calls and the quad calls alike.
enum : int { PLAIN = 1, KEYED, GLOW, SMALL };

// Fills sprite n through its draw buffer; texel(x, y) gives the pixel word.
void paint(int n, const std::function<std::uint32_t(int, int)>& texel)
{
    // A failed ASSERT returns from this function only, not from set_up, which goes on with the
    // sprite unpainted.
    ASSERT_NE(rt::draw_begin(rt::sprite_output(n)), 0);
    std::uint8_t* base = rt::draw_buffer();
    const int pitch = rt::draw_buffer_pitch();
    for (int y = 0; y < rt::sprite_height(n); ++y)
        for (int x = 0; x < rt::sprite_width(n); ++x) {
            // The pitch counts bytes, since base points to bytes: at a pitch of 192, texel (2, 1)
            // lies 192 + 2 x 4 = 200 bytes in. The copy by memcpy needs no alignment of the
            // buffer.
            const std::uint32_t p = texel(x, y);
            std::memcpy(base + y * pitch + x * 4, &p, 4);
        }
    rt::draw_end();
}

// A fresh runtime with a W x H screen, four textures and a quad on each.
void set_up(unsigned threads)
{
    rt::testing::reset();
    // Must follow the reset, which settles a thread count of its own from its settings and would
    // undo this one.
    rt::display::use_drawing_threads(threads);
    ASSERT_NE(rt::screen_open(W, H, 32, ""), 0);
    ASSERT_NE(rt::quad_init(), 0);
    rt::sprite_set_transparent(-1, MAGENTA);
    ASSERT_NE(rt::sprite_create(PLAIN, 48, 40, rt::SPRITE_TEXTURE), 0);
    // The largest values, 47 x 5 = 235 and 39 x 6 = 234, each fit their byte, and no two texels
    // share a colour, so a texel taken from the wrong place shows.
    paint(PLAIN, [](int x, int y) { return static_cast<std::uint32_t>((x * 5) << 16 | (y * 6) << 8 | ((x ^ y) & 255)); });
    ASSERT_NE(rt::sprite_create(KEYED, 40, 40, rt::SPRITE_TEXTURE), 0);
    // A disc in the middle of a field of MAGENTA: texel (20, 20) gives 0 < 300 and so 0x0080C054,
    // while corner (0, 0) gives 800 and so the key colour. Within the disc x is at most 37, so
    // adding it never carries out of the low byte.
    paint(KEYED, [](int x, int y) { return (x - 20) * (x - 20) + (y - 20) * (y - 20) < 300 ? 0x0080C040u + x : 0x00FF00FFu; });
    ASSERT_NE(rt::sprite_create(GLOW, 32, 32, rt::SPRITE_TEXTURE), 0);
    rt::display::state().sprites.get(GLOW)->own_alpha = true;
    // The top byte falls off with the squared distance from the centre: 255 at (16, 16), 255 - 100
    // = 155 at (6, 16), and 0 from a squared distance of 255 outwards, corners included.
    paint(GLOW, [](int x, int y) {
        const int d = (x - 16) * (x - 16) + (y - 16) * (y - 16);
        return static_cast<std::uint32_t>(d < 256 ? 255 - d : 0) << 24 | 0x00FFE0A0u;
    });
    ASSERT_NE(rt::sprite_create(SMALL, 6, 5, rt::SPRITE_TEXTURE), 0);
    // The largest factor is 5 + 4 + 1 = 10, which gives 0x00A141E0: lower bytes carry into their
    // neighbours, but the top byte stays 0.
    paint(SMALL, [](int x, int y) { return 0x00102030u * static_cast<std::uint32_t>(x + y + 1); });
    for (int q : {PLAIN, KEYED, GLOW, SMALL})
        ASSERT_NE(rt::quad_create(q, q), 0);
}

// Quads of every kind the loops tell apart, spread over the screen's height.
void every_kind_of_quad(int offset)
{
    // The offset moves the quads and also changes KEYED's rotation, so repeated calls in one scene
    // overlap without drawing the same thing twice.
    rt::quad_begin();
    for (int filter : {rt::QUAD_NEAREST, rt::QUAD_BILINEAR}) {
        rt::quad_quality(filter);
        const float x = static_cast<float>(offset + filter * 150);
        rt::quad_zoom(PLAIN, 48, 40);
        rt::quad_display(PLAIN, x + 3, 2);                     // texel for texel: a blit
        rt::quad_zoom(PLAIN, 90, 70);
        rt::quad_display(PLAIN, x + 0.25f, 30.5f, 200);        // unturned, zoomed
        rt::quad_rotate(KEYED, 30.0f + offset, 0);
        rt::quad_display(KEYED, x + 20, 90);                   // turned, keyed
        rt::quad_rotate(GLOW, -50.0f, 0);
        rt::quad_display(GLOW, x + 60, 110, 120);              // turned, own alpha
        rt::quad_transform(PLAIN, 10, 0, 120, 20, 130, 90, 0, 70);
        rt::quad_display(PLAIN, x, 140);                       // perspective
        rt::quad_blend(rt::BLEND_ZERO, rt::BLEND_ZERO);
        rt::quad_zoom(KEYED, 40, 40);
        rt::quad_display(KEYED, x + 90, 180);                  // shadow
        rt::quad_blend(rt::BLEND_ONE, rt::BLEND_ONE);
        rt::quad_rotate(GLOW, 10.0f, 0);
        rt::quad_display(GLOW, x + 40, 200);                   // a general blend
        // The blend stays set from one quad to the next. Without this line the second filter's
        // first quads, and those of the next call, would be drawn with ONE, ONE.
        rt::quad_blend(rt::BLEND_SRC_ALPHA, rt::BLEND_INV_SRC_ALPHA);
    }
    rt::quad_end();
    rt::sprite_display_keyed(KEYED, offset + 5, 120);
    rt::sprite_display(SMALL, offset + 250, 230);
}

// Lines, shapes and text of every kind over the screen, some reaching far
// past it, with reads in between whose colours are drawn with.
void figures(int offset)
{
    rt::draw_colour(rt::rgb(200, 180, 40));
    for (int i = 0; i < 60; ++i) {
        // With offset 0, i = 10 gives a = 530 % 400 - 40 = 90 and b = 290 % 300 - 30 = 260. For
        // the offsets used, a runs from -40 to 359 and b from -30 to 269, so ends fall on every
        // side of the screen.
        const int a = (i * 53 + offset) % (W + 80) - 40, b = (i * 29 + offset) % (H + 60) - 30;
        rt::draw_line(a, -25, W - a, H + 25);
        rt::draw_line(-30, b, W + 30, H - b, rt::rgb(i * 4, 255 - i * 4, 90));
        rt::draw_line(W / 2, H / 2, a, b);
    }
    // The ends lie 4000000000 apart, more than a 32-bit int holds, so clipping and stepping are
    // tried at lengths where int differences would overflow.
    rt::draw_line(-2000000000, 3, 2000000000, H - 3);
    rt::draw_line(7, -2000000000, W - 7, 2000000000);
    rt::draw_line(offset % W, 77, offset % W, 77);
    for (int outline : {0, rt::DRAW_OUTLINED}) {
        rt::draw_mode(outline);
        rt::draw_box(10 + offset, 15, 70, 90, rt::rgb(10, 200, 10));
        rt::draw_box(-20, H - 40, 60, 400);
        rt::draw_ellipse(120 + offset, 100, 60, 35, rt::rgb(250, 20, 100));
        rt::draw_ellipse(W - 10, H / 2, 4, 140);
        rt::draw_ellipse(40, 200, 0, 9);
        // The colour is read back from what has been drawn so far. A read that missed an earlier
        // figure would colour the whole circle differently, where the final comparison finds it.
        rt::draw_circle(200, 60 + offset, 45, rt::draw_point(30, 50));
        rt::draw_circle(W - 50, 190, 1);
        rt::draw_circle(-30, -30, 60);
        rt::draw_mode(outline | rt::DRAW_TRANSPARENT_TEXT);
        // The string mixes two-byte letters, a three-byte sign and a lone 0xFF, which never occurs
        // in valid UTF-8, and starts left of the screen when the offset is small.
        rt::draw_text(-5 + offset, 130, "Stürme über Öl \xE2\x82\xAC \xFF|");
        // Setting the mode replaces all its flags, so this drops the transparent text and the two
        // texts below paint their background. The last round leaves the mode at DRAW_OUTLINED when
        // the function returns.
        rt::draw_mode(outline);
        rt::draw_background(rt::rgb(0, 0, 90));
        rt::draw_text(W - 40, H - 7, "cut at both edges");
        rt::draw_text(60, -6, "above the top");
    }
    rt::draw_plot(3 + offset, 3, rt::draw_point(W / 2, H / 2));
}

struct Scene {
    const char* name;
    // A plain function pointer: the lambdas below capture nothing, so a scene carries no state of
    // its own from one run to the next and starts from what set_up made.
    void (*draw)();
};

const Scene SCENES[] = {
    {"every kind of quad and blit",
     [] {
         rt::screen_clear(rt::rgb(20, 40, 60));
         every_kind_of_quad(0);
         every_kind_of_quad(7);
     }},
    {"the screen drawn on and read between quads",
     [] {
         rt::screen_clear(rt::rgb(20, 40, 60));
         every_kind_of_quad(0);
         rt::draw_begin(rt::screen_output());
         // The quads above may still be waiting. The colour read here fills a box of 60 by 150
         // pixels, so a read that came too early would show over a wide area.
         const rt::Colour seen = rt::draw_point(30, 50);
         rt::draw_box(100, 40, 60, 150, seen);
         rt::draw_plot(5, 5, rt::draw_point(160, 120));
         rt::draw_end();
         every_kind_of_quad(11);
     }},
    {"a texture changed after quads that read it",
     [] {
         rt::screen_clear(rt::rgb(0, 0, 0));
         every_kind_of_quad(0);
         // The quads displayed before this must show PLAIN without the yellow box, and those after
         // it with the box, even if the earlier ones have not been drawn yet.
         rt::draw_begin(rt::sprite_output(PLAIN));
         rt::draw_box(0, 0, 30, 30, rt::rgb(255, 255, 0));
         rt::draw_end();
         rt::sprite_set_transparent(KEYED, rt::rgb(0, 0, 0));
         every_kind_of_quad(5);
         rt::sprite_create(GLOW, 8, 8, rt::SPRITE_TEXTURE); // replaced while quads that read it wait
         // The call below still ends by displaying SMALL, so a number whose sprite is gone is
         // tried too.
         rt::sprite_free(SMALL);
         every_kind_of_quad(9);
     }},
    {"lines, shapes and text between quads and blits, read as they are drawn",
     [] {
         rt::screen_clear(rt::rgb(20, 40, 60));
         every_kind_of_quad(0);
         rt::draw_begin(rt::screen_output());
         figures(0);
         rt::image_create(1, 30, 20);
         rt::draw_image(rt::image_output(1), 100, 100);
         rt::draw_end();
         rt::sprite_display_keyed(KEYED, 40, 60);
         every_kind_of_quad(3);
         rt::draw_begin(rt::screen_output());
         figures(17);
         rt::draw_end();
         rt::sprite_display(PLAIN, 250, 20);
     }},
    {"enough figures to keep every thread busy",
     [] {
         rt::screen_clear(rt::rgb(0, 0, 0));
         rt::draw_begin(rt::screen_output());
         // Each call draws 60 x 3 + 3 = 183 lines besides its shapes and text, so the forty calls
         // come to 7320 lines.
         for (int k = 0; k < 40; ++k)
             figures(k * 7);
         rt::draw_end();
     }},
    {"the screen's memory written by the program in a pass",
     [] {
         rt::screen_clear(rt::rgb(5, 5, 5));
         every_kind_of_quad(0);
         rt::draw_begin(rt::screen_output());
         figures(2);
         // From here the program writes the memory itself: the figures above must already be in
         // it, and those of the next call must go over what is written.
         std::uint8_t* base = rt::draw_buffer();
         // Every third row from 20 to 197 gets 100 pixels of 0x7F7F7F7F, from byte 40, which is
         // column 10, to column 109.
         for (int y = 20; y < 200; y += 3)
             std::memset(base + y * rt::draw_buffer_pitch() + 40, 0x7F, 4 * 100);
         figures(9);
         rt::draw_end();
         every_kind_of_quad(4);
     }},
    {"a sprite drawn on while blits of it wait",
     [] {
         rt::screen_clear(rt::rgb(0, 0, 0));
         rt::draw_begin(rt::screen_output());
         figures(1);
         rt::draw_end();
         rt::sprite_display(PLAIN, 10, 10);
         rt::sprite_display_keyed(KEYED, 100, 10);
         // The blits of PLAIN and KEYED above must show them without the line and circle drawn
         // here, and the two at the end of the scene with them.
         rt::draw_begin(rt::sprite_output(PLAIN));
         rt::draw_line(0, 0, 47, 39, rt::rgb(255, 255, 255));
         rt::draw_end();
         rt::draw_begin(rt::sprite_output(KEYED));
         rt::draw_circle(20, 20, 8, rt::rgb(0, 0, 255));
         rt::draw_end();
         rt::sprite_display(PLAIN, 60, 100);
         rt::sprite_display_keyed(KEYED, 150, 100);
     }},
    {"frames that turn from little work to much and back",
     [] {
         for (int k = 0; k < 6; ++k) {
             rt::screen_clear(rt::rgb(k * 9, 0, 0));
             rt::draw_begin(rt::screen_output());
             rt::draw_line(0, k, W - 1, H - 1 - k, rt::rgb(255, 255, 255));
             rt::draw_end();
             if (k >= 1 && k <= 3) { // the first heavy frame follows a light one, the rest heavy ones
                 for (int j = 0; j < 4; ++j)
                     every_kind_of_quad(j * 5 + k);
                 rt::quad_begin();
                 // Each such quad covers 320 x 240 = 76800 pixels, so the three add 230400 to the
                 // frame.
                 rt::quad_zoom(PLAIN, W, H); // work enough that the next frame is recorded
                 for (int j = 0; j < 3; ++j)
                     rt::quad_display(PLAIN, 0.5f * j, 0.25f, 90);
                 rt::quad_end();
                 rt::draw_begin(rt::screen_output());
                 for (int j = 0; j < 8; ++j)
                     figures(j * 11 + k);
                 rt::draw_end();
             }
             rt::sprite_display_keyed(KEYED, 10 * k, 100);
             // The last frame is not flipped, so it is still on the output screen_after reads.
             if (k < 5)
                 rt::screen_flip();
         }
     }},
    {"more quads than are recorded at once",
     [] {
         rt::screen_clear(rt::rgb(90, 0, 0));
         rt::quad_begin();
         rt::quad_quality(rt::QUAD_BILINEAR);
         for (int i = 0; i < 5000; ++i) {
             rt::quad_rotate(GLOW, static_cast<float>(i), 0);
             // 37 shares no factor with 320, nor 53 with 240, so the positions reach every column
             // and row and the pair repeats only after 960 quads, by then with another rotation.
             // The last argument stays between 20 and 219.
             rt::quad_display(GLOW, static_cast<float>((i * 37) % W) - 10, static_cast<float>((i * 53) % H) - 10,
                              20 + i % 200);
         }
         rt::quad_end();
     }},
};

// The screen after the scene, read as a program reads it.
std::vector<std::uint32_t> screen_after(const Scene& scene, unsigned threads)
{
    set_up(threads);
    scene.draw();
    std::vector<std::uint32_t> out;
    // ASSERT cannot be used in a function that returns a value, so a failure comes back as an
    // empty vector, which the size checks in the test catch.
    if (rt::draw_begin(rt::screen_output()) == 0)
        return out;
    const std::uint8_t* base = rt::draw_buffer();
    for (int y = 0; y < H; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(base + y * rt::draw_buffer_pitch());
        // Copied row by row, W pixels each, so that bytes the pitch may add after a row stay out
        // of the comparison.
        out.insert(out.end(), row, row + W);
    }
    rt::draw_end();
    return out;
}

TEST(DrawingThreads, EveryCountDrawsWhatOneThreadDraws)
{
    for (const Scene& scene : SCENES) {
        // The reference is drawn afresh for each scene, from the same set_up as the runs it is
        // compared with.
        const std::vector<std::uint32_t> one = screen_after(scene, 1);
        ASSERT_EQ(one.size(), static_cast<std::size_t>(W * H)) << scene.name;
        for (unsigned threads : {2u, 3u, 8u}) {
            const std::vector<std::uint32_t> many = screen_after(scene, threads);
            ASSERT_EQ(many.size(), one.size());
            std::size_t first_difference = 0;
            // Stops at the first differing index, or at the size when there is none. Index 1000 is
            // reported as pixel (1000 % 320, 1000 / 320) = (40, 3).
            while (first_difference < one.size() && one[first_difference] == many[first_difference])
                ++first_difference;
            EXPECT_EQ(first_difference, one.size())
                << scene.name << " at " << threads << " threads: pixel (" << first_difference % W << ", "
                << first_difference / W << ") differs";
        }
    }
}

// A read in a pass sees every command drawn before it, whatever waits: the
// colours read match one thread's, and those of what was just drawn.
std::vector<rt::Colour> reads_in_a_pass(unsigned threads)
{
    set_up(threads);
    rt::screen_clear(rt::rgb(1, 2, 3));
    every_kind_of_quad(0); // recorded: they wait for the first read
    rt::draw_begin(rt::screen_output());
    std::vector<rt::Colour> seen;
    // Twelve points down a diagonal from (5, 7) to (291, 216), so the reads fall in many different
    // rows of the screen.
    for (int i = 0; i < 12; ++i)
        seen.push_back(rt::draw_point(i * 26 + 5, i * 19 + 7));
    figures(0);
    for (int i = 0; i < 12; ++i)
        seen.push_back(rt::draw_point(i * 26 + 9, i * 19 + 3));
    rt::draw_line(0, 200, W - 1, 200, rt::rgb(9, 8, 7));
    EXPECT_EQ(rt::draw_point(W / 3, 200), rt::rgb(9, 8, 7));
    // figures leaves the mode outlined. Without this the box below would be hollow, and (120, 200)
    // would still show the line's colour.
    rt::draw_mode(0);
    rt::draw_box(100, 190, 50, 20, rt::rgb(70, 60, 50));
    EXPECT_EQ(rt::draw_point(120, 200), rt::rgb(70, 60, 50));
    // The box ends at column 149, so column 106 + 60 = 166 must still show the line drawn before
    // it.
    EXPECT_EQ(rt::draw_point(W / 3 + 60, 200), rt::rgb(9, 8, 7));
    rt::draw_circle(300, 220, 1, rt::rgb(4, 4, 4));
    EXPECT_EQ(rt::draw_point(301, 221), rt::rgb(4, 4, 4));
    rt::draw_background(rt::rgb(0, 99, 0));
    // Spaces have no pen pixels, and mode 0 draws text opaque, so the cells show the background
    // colour alone.
    rt::draw_text(0, 0, "    ");
    EXPECT_EQ(rt::draw_point(23, 12), rt::rgb(0, 99, 0));
    rt::draw_end();
    return seen;
}

TEST(DrawingThreads, AReadInAPassSeesEverythingDrawnBeforeIt)
{
    const std::vector<rt::Colour> one = reads_in_a_pass(1);
    for (unsigned threads : {2u, 8u})
        EXPECT_EQ(reads_in_a_pass(threads), one) << threads << " threads";
}

TEST(DrawingThreads, TheSettingNamesTheCountAndEmptyMeansTheMachinesDefault)
{
    EXPECT_EQ(rt::system::parse_settings({{"ATELIER_THREADS", "3"}}).threads, 3u);
    // An empty value and a missing one both parse to 0, which stands for no count chosen.
    EXPECT_EQ(rt::system::parse_settings({{"ATELIER_THREADS", ""}}).threads, 0u);
    EXPECT_EQ(rt::system::parse_settings({}).threads, 0u);
    rt::testing::reset({{"ATELIER_THREADS", "1"}});
    EXPECT_EQ(rt::display::drawing_threads(), 1u);
    // A count named in the settings is not held to the limit of eight that applies when none is
    // named.
    rt::testing::reset({{"ATELIER_THREADS", "256"}});
    EXPECT_EQ(rt::display::drawing_threads(), 256u);
}

#if defined(__linux__)
// Unset, the count is the cores the process may run on, at most eight: a
// process held to fewer cores (taskset, a container) draws with that many.
TEST(DrawingThreads, UnsetTheCountIsTheCoresAllowedUpToEight)
{
    cpu_set_t all;
    ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
    // Puts the mask back however the test ends: a failed ASSERT in the loop returns early, and
    // later tests would otherwise run on fewer cores.
    struct Restore {
        cpu_set_t mask;
        ~Restore() { sched_setaffinity(0, sizeof mask, &mask); }
    } restore{all};
    const int cores = CPU_COUNT(&all);
    // 12 tries the limit, expecting 8. A machine with fewer cores than a value skips it.
    for (int allowed : {1, 3, 12}) {
        if (allowed > cores)
            continue;
        cpu_set_t some;
        CPU_ZERO(&some);
        // Takes the first cores out of those allowed, whose numbers need not start at 0: from
        // cores 2, 3, 5 and 7, three allowed gives 2, 3 and 5.
        for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < allowed; ++cpu)
            if (CPU_ISSET(cpu, &all)) {
                CPU_SET(cpu, &some);
                ++taken;
            }
        ASSERT_EQ(sched_setaffinity(0, sizeof some, &some), 0);
        // Comes after the mask is narrowed, so that the fresh runtime, given no count, finds the
        // fewer cores.
        rt::testing::reset();
        EXPECT_EQ(rt::display::drawing_threads(), static_cast<unsigned>(allowed < 8 ? allowed : 8)) << allowed;
    }
    // Restore would do this only on leaving, after the reset below, which has to see all the cores
    // again.
    sched_setaffinity(0, sizeof all, &all);
    rt::testing::reset();
}
#endif

} // namespace
