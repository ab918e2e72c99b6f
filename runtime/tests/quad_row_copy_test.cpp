// The row copy: a quad unturned, unzoomed and at whole pixels in an opaque
// blend is planned as a blit. It must show every texel where the general
// planning would, clipped at each edge of the screen, and must not take a quad
// that only looks like one.
#include "display/quad_state.h"
#include "quad_fixture.h"

#include <algorithm>
#include <functional>

namespace quad_test {
namespace {

using rt::display::quad_layer;

class RowCopy : public QuadTest {
protected:
    static constexpr int TW = 16, TH = 12;

    // Every pixel against expected(x - at_x, y - at_y) inside the texture's
    // rectangle and the background outside it.
    static void expect_pixels(int at_x, int at_y, const std::function<std::uint32_t(int, int)>& expected, int tw = TW,
                              int th = TH)
    {
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                const int tx = x - at_x, ty = y - at_y;
                const bool inside = tx >= 0 && tx < tw && ty >= 0 && ty < th;
                ASSERT_EQ(at(x, y), inside ? expected(tx, ty) : BACKGROUND) << "pixel " << x << "," << y;
            }
    }
};

TEST_F(RowCopy, OpaqueBlendsCopyTheTextureClippedAtEachEdgeOfTheScreen)
{
    struct Blend {
        int source, destination, opacity;
        bool black; // both factors zero: the texture's rectangle turns black
    };
    const Blend blends[] = {
        {rt::BLEND_SRC_ALPHA, rt::BLEND_INV_SRC_ALPHA, 255, false},
        {rt::BLEND_SRC_ALPHA, rt::BLEND_INV_SRC_ALPHA, 1000, false}, // opacity is clamped to 255
        {rt::BLEND_ONE, rt::BLEND_ZERO, 3, false},                   // opacity plays no part
        {rt::BLEND_ZERO, rt::BLEND_ZERO, 255, true},
    };
    struct At {
        int x, y;
    };
    const At places[] = {{5, 7},           {0, 0},           {-3, -2},         {W - TW, H - TH}, {W - 5, H - 4},
                         {-TW + 1, 20},    {30, -TH + 1},    {W - 1, H - 1},   {-TW, 5},         {W, 5},
                         {5, -TH},         {5, H},           {-1000000000, 0}, {1000000000, 0}};
    for (const Blend& b : blends)
        for (const At& p : places) {
            SCOPED_TRACE(testing::Message() << "blend " << b.source << "," << b.destination << " opacity "
                                            << b.opacity << " at " << p.x << "," << p.y);
            clear(BACKGROUND);
            texture(1, TW, TH, coded);
            rt::quad_begin();
            rt::quad_blend(b.source, b.destination);
            rt::quad_display(1, static_cast<float>(p.x), static_cast<float>(p.y), b.opacity);
            rt::quad_end();
            expect_pixels(p.x, p.y, [&](int tx, int ty) { return b.black ? 0u : coded(tx, ty); });
        }
}

// One texel wide, the copy of a column of pixels: each row's texel, and none
// past the column's ends.
TEST_F(RowCopy, OneTexelWideQuadsCopyTheirColumnClipped)
{
    struct Case {
        int height, x, y;
    };
    const Case cases[] = {{1, 5, 7},  {1, 0, 0},      {1, W - 1, H - 1}, {1, -1, 3},   {1, W, 3},
                          {9, 5, 7},  {9, 0, -4},     {9, W - 1, H - 5}, {9, 2, H - 1}, {9, 2, -9},
                          {H + 6, 8, -3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "1 x " << c.height << " at " << c.x << "," << c.y);
        clear(BACKGROUND);
        // Bits above the colour must not reach the screen.
        texture(1, 1, c.height, [](int x, int y) { return coded(x, y) | 0xFF000000u; });
        rt::quad_begin();
        rt::quad_display(1, static_cast<float>(c.x), static_cast<float>(c.y));
        rt::quad_end();
        expect_pixels(c.x, c.y, coded, 1, c.height);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                ASSERT_EQ(screen().row(y)[x] >> 24, 0u) << "pixel " << x << "," << y;
    }
}

// Quads one setting away from a row copy, each with the pixels that setting gives.
TEST_F(RowCopy, QuadsThatAreNotCopiesKeepTheirOwnPixels)
{
    auto own_alpha = [](int x, int y) { return (x + y) % 3 == 0 ? coded(x, y) & 0x00FFFFFFu : coded(x, y) | 0xFF000000u; };
    auto keyed = [](int x, int y) { return (x + y) % 5 == 0 ? MAGENTA : coded(x, y); };
    auto added = [](int x, int y) { return std::min(coded(x, y) + BACKGROUND, 0x00FFFFFFu); };
    struct Case {
        const char* name;
        std::function<void()> set_up; // after quad_begin
        int opacity;
        std::function<std::uint32_t(int, int)> texels;
        bool keyed, own_alpha;
        std::function<std::uint32_t(int, int)> expected;
    };
    const Case cases[] = {
        {"keyed texture", [] {}, 255, keyed, true, false,
         [&](int x, int y) { return keyed(x, y) == MAGENTA ? BACKGROUND : coded(x, y); }},
        {"texture with own alpha", [] {}, 255, own_alpha, false, true,
         [](int x, int y) { return (x + y) % 3 == 0 ? BACKGROUND : coded(x, y); }},
        {"opacity 0", [] {}, 0, coded, false, false, [](int, int) { return BACKGROUND; }},
        {"added", [] { rt::quad_blend(rt::BLEND_ONE, rt::BLEND_ONE); }, 255, coded, false, false, added},
        {"turned a whole turn", [] { rt::quad_rotate(1, 360.0f, rt::ROTATE_TO); }, 255, coded, false, false, coded},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clear(BACKGROUND);
        texture(1, TW, TH, c.texels, c.keyed, c.own_alpha);
        rt::quad_begin();
        c.set_up();
        rt::quad_display(1, 9.0f, 4.0f, c.opacity);
        rt::quad_end();
        expect_pixels(9, 4, c.expected);
    }
}

} // namespace
} // namespace quad_test
