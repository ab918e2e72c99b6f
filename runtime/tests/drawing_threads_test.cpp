// Drawing on worker threads: every count of threads leaves the screen exactly
// as one thread does, whatever the scene and wherever the program reads or
// changes pixels between draws.
#include "display/screen_commands.h"
#include "display/state.h"
#include "runtime/runtime.h"
#include "runtime/testing.h"
#include "system/system.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

namespace {

constexpr int W = 320, H = 240;
constexpr rt::Colour MAGENTA = rt::rgb(255, 0, 255);
enum : int { PLAIN = 1, KEYED, GLOW, SMALL };

// Fills sprite n through its draw buffer; texel(x, y) gives the pixel word.
void paint(int n, const std::function<std::uint32_t(int, int)>& texel)
{
    ASSERT_NE(rt::draw_begin(rt::sprite_output(n)), 0);
    std::uint8_t* base = rt::draw_buffer();
    const int pitch = rt::draw_buffer_pitch();
    for (int y = 0; y < rt::sprite_height(n); ++y)
        for (int x = 0; x < rt::sprite_width(n); ++x) {
            const std::uint32_t p = texel(x, y);
            std::memcpy(base + y * pitch + x * 4, &p, 4);
        }
    rt::draw_end();
}

// A fresh runtime with a W x H screen, four textures and a quad on each.
void set_up(unsigned threads)
{
    rt::testing::reset();
    rt::display::use_drawing_threads(threads);
    ASSERT_NE(rt::screen_open(W, H, 32, ""), 0);
    ASSERT_NE(rt::quad_init(), 0);
    rt::sprite_set_transparent(-1, MAGENTA);
    ASSERT_NE(rt::sprite_create(PLAIN, 48, 40, rt::SPRITE_TEXTURE), 0);
    paint(PLAIN, [](int x, int y) { return static_cast<std::uint32_t>((x * 5) << 16 | (y * 6) << 8 | ((x ^ y) & 255)); });
    ASSERT_NE(rt::sprite_create(KEYED, 40, 40, rt::SPRITE_TEXTURE), 0);
    paint(KEYED, [](int x, int y) { return (x - 20) * (x - 20) + (y - 20) * (y - 20) < 300 ? 0x0080C040u + x : 0x00FF00FFu; });
    ASSERT_NE(rt::sprite_create(GLOW, 32, 32, rt::SPRITE_TEXTURE), 0);
    rt::display::state().sprites.get(GLOW)->own_alpha = true;
    paint(GLOW, [](int x, int y) {
        const int d = (x - 16) * (x - 16) + (y - 16) * (y - 16);
        return static_cast<std::uint32_t>(d < 256 ? 255 - d : 0) << 24 | 0x00FFE0A0u;
    });
    ASSERT_NE(rt::sprite_create(SMALL, 6, 5, rt::SPRITE_TEXTURE), 0);
    paint(SMALL, [](int x, int y) { return 0x00102030u * static_cast<std::uint32_t>(x + y + 1); });
    for (int q : {PLAIN, KEYED, GLOW, SMALL})
        ASSERT_NE(rt::quad_create(q, q), 0);
}

// Quads of every kind the loops tell apart, spread over the screen's height.
void every_kind_of_quad(int offset)
{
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
        rt::quad_blend(rt::BLEND_SRC_ALPHA, rt::BLEND_INV_SRC_ALPHA);
    }
    rt::quad_end();
    rt::sprite_display_keyed(KEYED, offset + 5, 120);
    rt::sprite_display(SMALL, offset + 250, 230);
}

struct Scene {
    const char* name;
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
         rt::draw_begin(rt::sprite_output(PLAIN));
         rt::draw_box(0, 0, 30, 30, rt::rgb(255, 255, 0));
         rt::draw_end();
         rt::sprite_set_transparent(KEYED, rt::rgb(0, 0, 0));
         every_kind_of_quad(5);
         rt::sprite_create(GLOW, 8, 8, rt::SPRITE_TEXTURE); // replaced while quads that read it wait
         rt::sprite_free(SMALL);
         every_kind_of_quad(9);
     }},
    {"more quads than are recorded at once",
     [] {
         rt::screen_clear(rt::rgb(90, 0, 0));
         rt::quad_begin();
         rt::quad_quality(rt::QUAD_BILINEAR);
         for (int i = 0; i < 5000; ++i) {
             rt::quad_rotate(GLOW, static_cast<float>(i), 0);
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
    if (rt::draw_begin(rt::screen_output()) == 0)
        return out;
    const std::uint8_t* base = rt::draw_buffer();
    for (int y = 0; y < H; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(base + y * rt::draw_buffer_pitch());
        out.insert(out.end(), row, row + W);
    }
    rt::draw_end();
    return out;
}

TEST(DrawingThreads, EveryCountDrawsWhatOneThreadDraws)
{
    for (const Scene& scene : SCENES) {
        const std::vector<std::uint32_t> one = screen_after(scene, 1);
        ASSERT_EQ(one.size(), static_cast<std::size_t>(W * H)) << scene.name;
        for (unsigned threads : {2u, 3u, 8u}) {
            const std::vector<std::uint32_t> many = screen_after(scene, threads);
            ASSERT_EQ(many.size(), one.size());
            std::size_t first_difference = 0;
            while (first_difference < one.size() && one[first_difference] == many[first_difference])
                ++first_difference;
            EXPECT_EQ(first_difference, one.size())
                << scene.name << " at " << threads << " threads: pixel (" << first_difference % W << ", "
                << first_difference / W << ") differs";
        }
    }
}

TEST(DrawingThreads, TheSettingNamesTheCountAndEmptyMeansTheMachinesDefault)
{
    EXPECT_EQ(rt::system::parse_settings({{"ATELIER_THREADS", "3"}}).threads, 3u);
    EXPECT_EQ(rt::system::parse_settings({{"ATELIER_THREADS", ""}}).threads, 0u);
    EXPECT_EQ(rt::system::parse_settings({}).threads, 0u);
    rt::testing::reset({{"ATELIER_THREADS", "1"}});
    EXPECT_EQ(rt::display::drawing_threads(), 1u);
    rt::testing::reset();
    EXPECT_EQ(rt::display::drawing_threads(), rt::display::default_drawing_threads());
    EXPECT_GE(rt::display::default_drawing_threads(), 1u);
}

} // namespace
