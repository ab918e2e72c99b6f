// Shared set-up of the quad tests: a headless screen filled with a known
// background and sprites whose pixels and flags the tests write directly.
#pragma once

#include "display/screen_commands.h"
#include "display/state.h"
#include "runtime/runtime.h"
#include "runtime/testing.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

namespace quad_test {

constexpr std::uint32_t MAGENTA = 0x00FF00FFu;
constexpr std::uint32_t BACKGROUND = 0x00204060u;

class QuadTest : public ::testing::Test {
protected:
    static constexpr int W = 64;
    static constexpr int H = 48;

    void SetUp() override
    {
        rt::testing::reset();
        ASSERT_NE(rt::screen_init(), 0);
        ASSERT_NE(rt::screen_open(W, H, 32, ""), 0);
        ASSERT_NE(rt::quad_init(), 0);
        clear(BACKGROUND);
    }

    // The screen with every recorded drawing command carried out.
    static rt::display::Surface& screen()
    {
        rt::display::finish_drawing();
        return rt::display::state().screen;
    }
    static std::uint32_t at(int x, int y) { return screen().row(y)[x] & 0x00FFFFFFu; }
    static void clear(std::uint32_t pixel)
    {
        for (int y = 0; y < screen().height; ++y)
            for (int x = 0; x < screen().width; ++x)
                screen().row(y)[x] = pixel;
    }

    // Sprite n of w x h with pixel (x, y) = texel(x, y), and quad n on it.
    static rt::display::Surface& texture(int n, int w, int h, const std::function<std::uint32_t(int, int)>& texel,
                                      bool keyed = false, bool own_alpha = false)
    {
        rt::display::finish_drawing(); // recorded quads may still read the sprite replaced here
        rt::display::Surface& s = *rt::display::state().sprites.make(n);
        s.allocate(w, h);
        s.texture = true;
        s.keyed = keyed;
        s.key = MAGENTA;
        s.own_alpha = own_alpha;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                s.row(y)[x] = texel(x, y);
        EXPECT_EQ(rt::quad_create(n, n), 1);
        return s;
    }

    // Pixels that differ from the background.
    static int drawn_count()
    {
        int n = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                n += at(x, y) != BACKGROUND;
        return n;
    }
};

// A texture in which every texel has its own colour: red x, green y.
inline std::uint32_t coded(int x, int y) { return static_cast<std::uint32_t>((x << 16) | (y << 8) | 0x80); }
inline int coded_x(std::uint32_t p) { return static_cast<int>((p >> 16) & 255u); }
inline int coded_y(std::uint32_t p) { return static_cast<int>((p >> 8) & 255u); }

} // namespace quad_test
