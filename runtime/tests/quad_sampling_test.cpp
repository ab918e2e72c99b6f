// What a drawn pixel becomes: bilinear filtering, the colour key, opacity and
// own alpha, the blend factors; and the fast loops against the general one.
#include "display/pixel_loops.h"
#include "display/quad_pixels.h"
#include "display/quad_loops.h"
#include "display/quad_rows_avx2.h"
#include "display/quad_state.h"
#include "display/quad_types.h"
#include "loop_forms_fixture.h"
#include "quad_fixture.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace quad_test {
namespace {

using rt::display::quad_layer;

class Sampling : public QuadTest {};

std::uint32_t grey(int v) { return static_cast<std::uint32_t>(v * 0x010101); }
int red(std::uint32_t p) { return static_cast<int>((p >> 16) & 255u); }

TEST_F(Sampling, BilinearOnATwoByTwoTextureBlendsBetweenTexelCentres)
{
    // Black on the left, white on the right, zoomed 8 times: pixel i samples
    // texel coordinate (i + 0.5) / 8, so the four outer pixels on each side
    // hold the edge texel and the ramp between texel centres is linear.
    texture(1, 2, 2, [](int x, int) { return x ? 0x00FFFFFFu : 0u; });
    rt::quad_zoom(1, 16, 16);
    rt::quad_quality(1);
    rt::quad_display(1, 10, 10);
    for (int row : {10, 17, 25}) {
        for (int i = 0; i < 16; ++i) {
            const double s = (i + 0.5) / 8.0 - 0.5;
            const double ideal = 255.0 * std::min(1.0, std::max(0.0, s));
            const std::uint32_t p = at(10 + i, row);
            ASSERT_EQ(p, grey(red(p))) << "channels differ at " << i;
            ASSERT_NEAR(red(p), ideal, 1.0) << "pixel " << i << " row " << row;
        }
        EXPECT_EQ(at(10, row), 0u);
        EXPECT_EQ(at(13, row), 0u);
        EXPECT_EQ(at(22, row), 0x00FFFFFFu);
        EXPECT_EQ(at(25, row), 0x00FFFFFFu);
    }
    // Nearest sampling of the same quad: two flat halves.
    rt::quad_quality(0);
    rt::quad_display(1, 10, 10);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(at(10 + i, 12), i < 8 ? 0u : 0x00FFFFFFu);
}

TEST_F(Sampling, KeyedTexelsLeaveNoFringeUnderFiltering)
{
    // A white disc on magenta, turned and enlarged: every drawn pixel is pure
    // white, and the drawn shape is the one nearest sampling draws.
    auto disc = [](int x, int y) {
        const int dx = 2 * x - 15, dy = 2 * y - 15;
        return dx * dx + dy * dy < 12 * 12 ? 0x00FFFFFFu : MAGENTA;
    };
    std::vector<std::uint32_t> nearest;
    for (int filter : {0, 1}) {
        SCOPED_TRACE(testing::Message() << "filter " << filter);
        clear(BACKGROUND);
        texture(2, 16, 16, disc, true);
        rt::quad_zoom(2, 40, 40);
        rt::quad_rotate(2, 20, 0);
        rt::quad_quality(filter);
        rt::quad_display(2, 12, 4);
        std::vector<std::uint32_t> shape;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                ASSERT_TRUE(at(x, y) == BACKGROUND || at(x, y) == 0x00FFFFFFu) << x << "," << y;
                shape.push_back(at(x, y));
            }
        EXPECT_GT(drawn_count(), 500);
        if (filter == 0)
            nearest = shape;
        else
            EXPECT_EQ(shape, nearest);
    }
}

TEST_F(Sampling, ShadowBlendDrawsBlackWhereTexelsAreDrawn)
{
    // quad_blend(1, 1): whatever the colour, alpha and opacity, black where a
    // texel is drawn; key-coloured texels keep the background.
    struct Case {
        float degrees;
        int filter;
        int opacity;
        bool own_alpha;
    };
    const Case cases[] = {{0, 0, 255, false}, {0, 1, 255, false}, {33, 1, 255, false}, {33, 0, 40, false},
                          {90, 1, 255, true}, {12, 1, 0, true}};
    auto pattern = [](int x, int y) {
        return x < 2 || y >= 6 ? MAGENTA : (static_cast<std::uint32_t>(x * 20) << 24) | 0x00C0A080u;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.degrees << " degrees, filter " << c.filter << ", opacity " << c.opacity);
        clear(BACKGROUND);
        texture(3, 8, 8, pattern, true, c.own_alpha);
        rt::quad_quality(c.filter);
        rt::quad_begin();
        rt::quad_blend(rt::BLEND_ZERO, rt::BLEND_ZERO);
        rt::quad_rotate(3, c.degrees, 0);
        rt::quad_display(3, 20, 20, c.opacity);
        rt::quad_end();
        int black = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                ASSERT_TRUE(at(x, y) == BACKGROUND || at(x, y) == 0u) << x << "," << y;
                black += at(x, y) == 0u;
            }
        // 6 of 8 columns and 6 of 8 rows are drawn.
        EXPECT_NEAR(black, 36, c.degrees == 0 || c.degrees == 90 ? 0 : 6);
    }
}

TEST_F(Sampling, OpacityAndOwnAlphaScaleTheSourceAlpha)
{
    struct Case {
        const char* what;
        std::uint32_t texel; // top byte: own alpha, when the sprite keeps it
        bool own_alpha;
        int opacity;
        std::uint32_t background, expected;
    };
    const Case cases[] = {
        // round(200 * 128 / 255) = 100, round(100 * 128 / 255 + 100 * 127 / 255) = 100, round(200 * 127 / 255) = 100
        {"opacity 128", 0x00C86400u, false, 128, 0x000064C8u, 0x00646464u},
        {"opacity 0", 0x00FFFFFFu, false, 0, 0x00123456u, 0x00123456u},
        {"opaque", 0x00C86400u, false, 255, 0x000064C8u, 0x00C86400u},
        // alpha round(128 * 128 / 255) = 64: white keeps round(255 * 191 / 255) = 191
        {"own alpha times opacity", 0x80000000u, true, 128, 0x00FFFFFFu, 0x00BFBFBFu},
        {"own alpha, full opacity", 0x80FF0000u, true, 255, 0x000000FFu, 0x0080007Fu},
        {"own alpha 0", 0x00FF0000u, true, 255, 0x0000FF00u, 0x0000FF00u},
        {"alpha byte ignored without own alpha", 0x10FF0000u, false, 255, 0x0000FF00u, 0x00FF0000u},
    };
    for (const Case& c : cases) {
        for (int filter : {0, 1}) {
            SCOPED_TRACE(testing::Message() << c.what << ", filter " << filter);
            clear(c.background);
            texture(4, 4, 4, [&](int, int) { return c.texel; }, false, c.own_alpha);
            rt::quad_quality(filter);
            rt::quad_begin();
            rt::quad_rotate(4, 10, 0);
            rt::quad_display(4, 8, 8, c.opacity);
            rt::quad_display(4, 30, 8.0f, c.opacity);
            rt::quad_rotate(4, 0, 0);
            rt::quad_display(4, 20, 30, c.opacity); // unrotated at whole pixels
            rt::quad_end();
            EXPECT_EQ(at(10, 10), c.expected);
            EXPECT_EQ(at(32, 10), c.expected);
            EXPECT_EQ(at(21, 31), c.expected);
        }
    }
}

// The opacity is clamped to 0..255: 255 and anything above draw the texel as
// it is, 0 and anything below leave the background; 1 and 254 mix.
TEST_F(Sampling, OpacityIsClampedToItsRangeAndMixesJustInsideIt)
{
    const std::uint32_t texel = 0x00C86400u, background = 0x000064C8u;
    const struct {
        int opacity;
        std::uint32_t expected;
    } cases[] = {
        {255, texel},        {256, texel},        {100000, texel},      {0, background}, {-1, background},
        {-100000, background},
        // 200 x 1 / 255 = 0.78 -> 1, 200 x 254 / 255 = 199.2 -> 199
        {1, 0x000164C7u},   {254, 0x00C76401u},
    };
    for (const auto& c : cases)
        for (int filter : {0, 1}) {
            SCOPED_TRACE(testing::Message() << "opacity " << c.opacity << ", filter " << filter);
            clear(background);
            texture(4, 4, 4, [&](int, int) { return texel; });
            rt::quad_quality(filter);
            rt::quad_display(4, 8, 8, c.opacity);
            rt::quad_rotate(4, 10, 0);
            rt::quad_display(4, 30, 8, c.opacity);
            rt::quad_rotate(4, 0, 0);
            EXPECT_EQ(at(9, 9), c.expected);
            EXPECT_EQ(at(32, 10), c.expected);
        }
}

TEST_F(Sampling, BlendFactorsFollowTheirDefinitions)
{
    // Source (200, 100, 50) with own alpha 51 (0.2) over destination (40, 80, 160).
    const std::uint32_t src = 0x33C86432u, dst = 0x002850A0u;
    struct Case {
        int s, d;
        std::uint32_t expected;
    };
    const Case cases[] = {
        {2, 2, 0x00F0B4D2u},  // one, one: sum, clamped
        {1, 2, 0x002850A0u},  // zero, one: destination kept
        {2, 1, 0x00C86432u},  // one, zero: source
        {3, 1, 0x009D270Au},  // source colour squared
        {1, 4, 0x00093181u},  // destination times inverse source colour
        {5, 6, 0x0048548Au},  // source alpha, inverse source alpha
        {9, 1, 0x001F1F1Fu},  // source times destination colour
        {7, 8, 0x00C86432u},  // destination alpha reads 255
        {10, 11, 0x00A94513u}, // source times inverse destination; saturated alpha is 0 on an opaque screen
        {5, 2, 0x005064AAu},  // additive with alpha
        {12, 1, 0x0048548Au}, // both source alpha: source alpha, inverse source alpha, whatever the destination
        {12, 9, 0x0048548Au},
        {13, 2, 0x00A86048u}, // both inverse source alpha: inverse source alpha, source alpha
        {5, 12, 0x00C86432u}, // only a source factor: the call is ignored, one, zero stays
    };
    for (const Case& c : cases) {
        for (bool general : {false, true}) {
            SCOPED_TRACE(testing::Message() << "blend " << c.s << "," << c.d << (general ? " general" : ""));
            clear(dst);
            texture(5, 4, 4, [&](int, int) { return src; }, false, true);
            quad_layer().generic_loops_only = general;
            rt::quad_begin();
            rt::quad_blend(rt::BLEND_ONE, rt::BLEND_ZERO);
            rt::quad_blend(c.s, c.d);
            rt::quad_display(5, 8, 8);
            rt::quad_end();
            EXPECT_EQ(at(9, 9), c.expected);
            EXPECT_EQ(at(7, 9), dst);
        }
    }
}

// The rounding of each blend, pinned by bytes worked out by hand, in every
// form of the loops and through the general loop too. Each case holds a
// channel that truncating, rounding up or dividing by 256 would change.
TEST_F(Sampling, BlendRoundingGivesTheHandWorkedBytesInEveryForm)
{
    struct Case {
        const char* what;
        int s, d; // blend factors
        std::uint32_t texel;
        bool own_alpha;
        int opacity;
        std::uint32_t background, expected;
    };
    const Case cases[] = {
        // (255 * 128) / 255 = 128 exactly; 1 * 128 / 255 = 0.502 -> 1; 1 * 127 / 255 = 0.498 -> 0
        {"alpha 128", 5, 6, 0x00FF0100u, false, 128, 0x00000001u, 0x00800100u},
        // (100 * 127 + 101 * 128) / 255 = 100.502 -> 101; (254 * 127 + 255 * 128) / 255 = 254.502 -> 255;
        // (7 * 127 + 200 * 128) / 255 = 103.878 -> 104
        {"alpha 127", 5, 6, 0x0064FE07u, false, 127, 0x0065FFC8u, 0x0065FF68u},
        // own alpha 3 at opacity 128: 3 * 128 / 255 = 1.506 -> 2, shown by full red over black
        {"own alpha 3 at 128", 5, 6, 0x03FF0000u, true, 128, 0u, 0x00020000u},
        // own alpha 191 at opacity 200: 191 * 200 / 255 = 149.8 -> 150
        {"own alpha 191 at 200", 5, 6, 0xBFFF00FFu, true, 200, 0u, 0x00960096u},
        // one, one: 200 + 100 clamped to 255, 100 + 100, 1 + 0
        {"one, one", 2, 2, 0x00C86401u, false, 255, 0x00646400u, 0x00FFC801u},
        // source colour: 12 * 12 / 255 = 0.565 -> 1; 203 * 203 / 255 = 161.6 -> 162; 255 * 255 / 255 = 255
        {"source colour", 3, 1, 0x000CCBFFu, false, 255, 0x00FFFFFFu, 0x0001A2FFu},
        // destination colour: the same squares of the background; 128 * 128 / 255 = 64.25 -> 64
        {"destination colour", 1, 9, 0x00FFFFFFu, false, 255, 0x000CCB80u, 0x0001A240u},
        // inverse source colour plus the destination: 100 * 155 / 255 = 60.78 -> 61; 203 * 52 / 255 = 41.4 -> 41;
        // 255 * 0 + 7
        {"inverse source colour", 4, 2, 0x0064CBFFu, false, 255, 0x00000007u, 0x003D2907u},
        // source alpha, one, at opacity 128: 255 -> 128; 1 -> 0.502 -> 1; 100 * 128 / 255 + 50 = 100.196 -> 100
        {"source alpha, one", 5, 2, 0x00FF0164u, false, 128, 0x00000032u, 0x00800164u},
    };
    loop_forms_test::for_each_loop_form([&](loop_forms_test::LoopForm) {
        for (const Case& c : cases)
            for (int filter : {0, 1})
                for (bool general : {false, true}) {
                    SCOPED_TRACE(testing::Message() << c.what << ", filter " << filter << (general ? ", general" : ""));
                    clear(c.background);
                    texture(5, 4, 4, [&](int, int) { return c.texel; }, false, c.own_alpha);
                    quad_layer().generic_loops_only = general;
                    rt::quad_quality(filter);
                    rt::quad_begin();
                    rt::quad_blend(c.s, c.d);
                    rt::quad_display(5, 8, 8, c.opacity);
                    rt::quad_rotate(5, 10, 0);
                    rt::quad_display(5, 30, 8, c.opacity);
                    rt::quad_rotate(5, 0, 0);
                    rt::quad_end();
                    EXPECT_EQ(at(9, 9), c.expected);
                    EXPECT_EQ(at(32, 10), c.expected);
                }
    });
}

// The filter's rounding, pinned by hand: a 2x2 texture zoomed to 8x8 puts
// pixel i of the quad at texel fraction (i + 0.5) / 4 - 0.5, that is 16, 48,
// 80 and 112 of 128 for i = 2 to 5. Each channel is the sum of its texels
// weighed (128 - fx or fx) x (128 - fy or fy), over 16384, rounded: at 16, 16
// red is (10 x 112 x 112 + 200 x 16 x 112 + 30 x 112 x 16 + 250 x 16 x 16) / 16384
// = 36.72 -> 37.
TEST_F(Sampling, FilterRoundingGivesTheHandWorkedBytesInEveryForm)
{
    // Texels (red, green, blue): (0, 0) 10, 255, 0; (1, 0) 200, 0, 1; (0, 1) 30, 0, 2; (1, 1) 250, 0, 3.
    const std::uint32_t texels[2][2] = {{0x000AFF00u, 0x00C80001u}, {0x001E0002u, 0x00FA0003u}};
    struct Case {
        int x, y;                // the screen pixel
        std::uint32_t expected;  // red, green, blue: exact sums over 16384 in the comment
    };
    const Case cases[] = {
        {10, 10, 0x0025C300u}, // fx 16, fy 16: 36.72, 195.23, 0.375
        {11, 12, 0x00653C02u}, // fx 48, fy 80: 100.78, 59.77, 1.625
        {13, 13, 0x00D90403u}, // fx 112, fy 112: 216.72, 3.98, 2.625
        {12, 10, 0x00865401u}, // fx 80, fy 16: 133.59, 83.67, 0.875
    };
    loop_forms_test::for_each_loop_form([&](loop_forms_test::LoopForm) {
        for (bool general : {false, true}) {
            SCOPED_TRACE(general ? "general loop" : "specialised loops");
            clear(BACKGROUND);
            texture(6, 2, 2, [&](int x, int y) { return texels[y][x]; });
            quad_layer().generic_loops_only = general;
            rt::quad_quality(1);
            rt::quad_zoom(6, 8, 8);
            rt::quad_display(6, 8, 8);
            for (const Case& c : cases)
                EXPECT_EQ(at(c.x, c.y), c.expected) << "pixel " << c.x << "," << c.y;
        }
    });
}

// Random scenes drawn through the specialised loops and through the general
// one, in every form of the loops, must give the same pixels.
TEST_F(Sampling, SpecialisedLoopsAgreeWithTheGeneralLoop)
{
    std::mt19937 rng(12345);
    auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    auto below = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    for (int round = 0; round < 400; ++round) {
        const bool keyed = below(2), own = below(2), free_corners = below(3) == 0;
        const int filter = below(2), opacity = below(3) == 0 ? 255 : below(256);
        const int blends[][2] = {{5, 6}, {1, 1}, {2, 1}, {5, 6}};
        const auto& blend = blends[below(4)];
        const int tw = 1 + below(12), th = 1 + below(12);
        std::vector<std::uint32_t> texels(static_cast<std::size_t>(tw * th));
        for (auto& t : texels)
            t = below(4) == 0 ? MAGENTA | (static_cast<std::uint32_t>(below(256)) << 24) : static_cast<std::uint32_t>(rng());
        float corners[8];
        for (int i = 0; i < 4; ++i) {
            const float a = 6.2831853f * (i + uniform(-0.3f, 0.3f)) / 4;
            corners[2 * i] = 32 + uniform(5, 40) * std::cos(a);
            corners[2 * i + 1] = 24 + uniform(5, 40) * std::sin(a);
        }
        const float zoom_w = below(2) ? static_cast<float>(tw) : uniform(1, 60);
        const float zoom_h = below(2) ? static_cast<float>(th) : uniform(1, 60);
        const float angle = below(3) == 0 ? 0.0f : uniform(-400, 400);
        const float ox = below(2) ? static_cast<float>(below(70) - 10) : uniform(-10, 60);
        const float oy = below(2) ? static_cast<float>(below(60) - 10) : uniform(-10, 50);
        std::vector<std::uint32_t> background(static_cast<std::size_t>(W * H));
        for (auto& p : background)
            p = static_cast<std::uint32_t>(rng()) & 0x00FFFFFFu;

        auto draw = [&](bool general) {
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x)
                    screen().row(y)[x] = background[static_cast<std::size_t>(y * W + x)];
            texture(6, tw, th, [&](int x, int y) { return texels[static_cast<std::size_t>(y * tw + x)]; }, keyed, own);
            quad_layer().generic_loops_only = general;
            rt::quad_quality(filter);
            rt::quad_begin();
            rt::quad_blend(blend[0], blend[1]);
            if (free_corners) {
                rt::quad_transform(6, corners[0], corners[1], corners[2], corners[3], corners[4], corners[5],
                                   corners[6], corners[7]);
            } else {
                rt::quad_zoom(6, zoom_w, zoom_h);
                rt::quad_rotate(6, angle, 0);
            }
            rt::quad_display(6, ox, oy, opacity);
            rt::quad_end();
            quad_layer().generic_loops_only = false;
            return screen().pixels;
        };
        ASSERT_TRUE(rt::display::use_loop_form(rt::display::LoopForm::portable));
        const std::vector<std::uint32_t> reference = draw(true);
        loop_forms_test::for_each_loop_form([&](loop_forms_test::LoopForm) {
            for (const bool general : {false, true})
                ASSERT_EQ(draw(general), reference)
                    << "round " << round << (general ? ", general loop" : ", specialised loops") << ": keyed "
                    << keyed << " own " << own << " filter " << filter << " blend " << blend[0] << "," << blend[1]
                    << " opacity " << opacity << (free_corners ? " free corners" : " rectangle");
        });
        if (HasFatalFailure())
            return;
    }
}

// Textures wide enough for the vector loops' groups of pixels, with texels
// of alpha 0 (which leave a pixel's colour and clear its alpha byte), key
// texels inside and along the rim, drawn turned, in perspective and zoomed
// over a screen whose alpha bytes are not 0: every form's specialised loops
// must give the general loop's pixels.
TEST_F(Sampling, WideSpansOverSeeThroughAndKeyTexelsAgreeWithTheGeneralLoop)
{
    struct Texture {
        const char* name;
        bool keyed, own_alpha;
        std::uint32_t (*texel)(int x, int y);
    };
    auto radius = [](int x, int y) { return std::hypot(x - 19.5, y - 15.5); };
    static double (*r)(int, int) = +radius;
    const Texture textures[] = {
        {"puff, alpha 0 outside a disc", false, true,
         [](int x, int y) {
             const double d = r(x, y) / 14.0;
             const auto a = d >= 1.0 ? 0u : static_cast<std::uint32_t>(255.0 * (1.0 - d) * (1.0 - d));
             return a << 24 | coded(x, y);
         }},
        {"keyed puff, key beyond the disc", true, true,
         [](int x, int y) {
             const double d = r(x, y) / 15.0;
             return d >= 1.0 ? MAGENTA : static_cast<std::uint32_t>(255.0 * (1.0 - d)) << 24 | coded(x, y);
         }},
        {"keyed picture, key stripes", true, false,
         [](int x, int y) { return (x / 3 + y) % 11 == 0 ? MAGENTA : coded(x, y); }},
        {"own alpha in bands, some 0", false, true,
         [](int x, int y) { return static_cast<std::uint32_t>((x / 5 % 3) * 120) << 24 | coded(x, y); }},
    };
    struct Draw {
        const char* name;
        int filter, opacity;
        void (*place)(int q);
        float x, y;
    };
    const Draw draws[] = {
        {"turned 30, bilinear", 1, 255, [](int q) { rt::quad_zoom(q, 52, 41); rt::quad_rotate(q, 30, 0); }, 31.3f, 23.8f},
        {"turned -71, bilinear, opacity", 1, 140, [](int q) { rt::quad_zoom(q, 60, 44); rt::quad_rotate(q, -71, 0); },
         30.6f, 22.1f},
        {"turned 200, bilinear, half off the screen", 1, 255,
         [](int q) { rt::quad_zoom(q, 70, 60); rt::quad_rotate(q, 200, 0); }, 50.2f, 6.7f},
        {"perspective, bilinear", 1, 255,
         [](int q) { rt::quad_transform(q, 2.5f, 3.1f, 61.2f, 8.4f, 55.7f, 44.9f, 6.3f, 40.2f); }, 0.0f, 0.0f},
        {"perspective past the edges, bilinear, opacity", 1, 90,
         [](int q) { rt::quad_transform(q, -20.5f, -9.1f, 80.2f, 1.4f, 70.7f, 60.9f, -8.3f, 47.2f); }, 0.0f, 0.0f},
        {"zoomed, bilinear", 1, 200, [](int q) { rt::quad_zoom(q, 61, 45); }, 1.4f, 1.7f},
        {"zoomed up four times, bilinear", 1, 255, [](int q) { rt::quad_zoom(q, 170, 131); }, -37.3f, -29.6f},
        {"zoomed up four times, bilinear, opacity", 1, 130, [](int q) { rt::quad_zoom(q, 170, 131); }, -61.8f, -52.2f},
        {"turned 30, nearest", 0, 255, [](int q) { rt::quad_zoom(q, 52, 41); rt::quad_rotate(q, 30, 0); }, 31.3f, 23.8f},
    };
    std::mt19937 rng(99);
    std::vector<std::uint32_t> background(static_cast<std::size_t>(W * H));
    for (auto& p : background)
        p = static_cast<std::uint32_t>(rng());
    for (const Texture& t : textures) {
        for (const Draw& d : draws) {
            SCOPED_TRACE(std::string(t.name) + ", " + d.name);
            auto draw = [&](bool general) {
                for (int y = 0; y < H; ++y)
                    for (int x = 0; x < W; ++x)
                        screen().row(y)[x] = background[static_cast<std::size_t>(y * W + x)];
                texture(5, 40, 32, t.texel, t.keyed, t.own_alpha);
                quad_layer().generic_loops_only = general;
                rt::quad_quality(d.filter);
                rt::quad_begin();
                d.place(5);
                rt::quad_display(5, d.x, d.y, d.opacity);
                rt::quad_end();
                quad_layer().generic_loops_only = false;
                return screen().pixels;
            };
            ASSERT_TRUE(rt::display::use_loop_form(rt::display::LoopForm::portable));
            const std::vector<std::uint32_t> reference = draw(true);
            ASSERT_NE(reference, background) << "the case draws nothing";
            loop_forms_test::for_each_loop_form([&](loop_forms_test::LoopForm) { ASSERT_EQ(draw(false), reference); });
        }
    }
}

TEST(QuadPixels, VectorFormsMatchThePlainFormulas)
{
    for (std::uint32_t t = 0; t <= 65025; ++t)
        ASSERT_EQ(rt::display::div255(t), (t + 127) / 255) << t;
#if defined(ATELIER_SSE2_LOOPS)
    std::mt19937 rng(7);
    for (int i = 0; i < 200000; ++i) {
        const std::uint32_t c[4] = {static_cast<std::uint32_t>(rng()), static_cast<std::uint32_t>(rng()),
                                    static_cast<std::uint32_t>(rng()), static_cast<std::uint32_t>(rng())};
        const std::uint32_t fx = rng() & 127u, fy = rng() & 127u, a = rng() & 255u;
        ASSERT_EQ(rt::display::bilinear_sse2(c[0], c[1], c[2], c[3], fx, fy),
                  rt::display::bilinear_plain(c[0], c[1], c[2], c[3], fx, fy));
        ASSERT_EQ(rt::display::blend_alpha_sse2(c[0], c[1], a), rt::display::blend_alpha_plain(c[0], c[1], a));
        ASSERT_EQ(rt::display::blend_alpha_plain(c[0], c[1], a),
                  rt::display::blend_general(c[0], c[1], a, rt::BLEND_SRC_ALPHA, rt::BLEND_INV_SRC_ALPHA));
    }
    // The mix that leaves key texels out, at every pair of fractions and every
    // choice of texels left out that keeps the nearest one, over texels
    // random or at the ends of the channels' range.
    const std::uint32_t ends[] = {0x00000000u, 0xFFFFFFFFu, 0xFF00FF00u, 0x01FE01FEu};
    for (std::uint32_t fx = 0; fx < 128; ++fx)
        for (std::uint32_t fy = 0; fy < 128; ++fy)
            for (unsigned skip = 1; skip < 15; ++skip) {
                const unsigned nearest = (fx >= 64u ? 1u : 0u) | (fy >= 64u ? 2u : 0u);
                if (skip & (1u << nearest))
                    continue;
                std::uint32_t c[4];
                for (std::uint32_t& texel : c)
                    texel = rng() % 3 == 0 ? ends[rng() % 4] : static_cast<std::uint32_t>(rng());
                ASSERT_EQ(rt::display::bilinear_without_sse2(c[0], c[1], c[2], c[3], fx, fy, skip),
                          rt::display::bilinear_without(c[0], c[1], c[2], c[3], fx, fy, skip))
                    << "fx " << fx << " fy " << fy << " skip " << skip;
            }
#endif
    // Leaving no texel out is the plain mix.
    EXPECT_EQ(rt::display::bilinear_without(0x10203040u, 0x50607080u, 0x90A0B0C0u, 0xD0E0F0FFu, 37, 99, 0),
              rt::display::bilinear_plain(0x10203040u, 0x50607080u, 0x90A0B0C0u, 0xD0E0F0FFu, 37, 99));
}

} // namespace
} // namespace quad_test

#if defined(ATELIER_AVX2_LOOPS)
// A perspective span whose texel coordinate lies just short of the first
// texel's centre reads its left and upper neighbours from outside the
// texture unless it is clamped: they must be the edge texels. Here the
// memory before the texture is white and the texture black, so a read
// there shows in the pixel (and is an overrun in the sanitized build).
TEST(PerspectiveGroups, CoordinatesJustShortOfTheFirstTexelAreClamped)
{
    if (std::find(rt::display::runnable_loop_forms().begin(), rt::display::runnable_loop_forms().end(),
                  rt::display::LoopForm::avx2) == rt::display::runnable_loop_forms().end())
        GTEST_SKIP() << "this processor has no AVX2";
    constexpr int SIDE = 4;
    std::vector<std::uint32_t> memory(static_cast<std::size_t>((SIDE + 1) * SIDE + 1), 0xFFFFFFFFu);
    std::uint32_t* texels = memory.data() + SIDE + 1;
    std::fill(texels, memory.data() + memory.size(), 0xFF000000u);
    const rt::display::TurnedSource src{texels, SIDE, SIDE, SIDE, false, 0, rt::display::RowBlend::opaque, 255};
    for (const double just_short : {0.5 - 1.0 / 65536, 0.5 - 3.0 / 65536}) {
        SCOPED_TRACE(just_short);
        // s and t stay put: every pixel reads the same place.
        rt::display::PerspectiveSteps steps{just_short, just_short, 1.0, 0.0, 0.0, 0.0, SIDE - 0.5, SIDE - 0.5};
        std::uint32_t dst[4] = {1, 2, 3, 4};
        ASSERT_EQ(rt::display::bilinear_perspective_avx2(src, dst, 0, 4, steps), 4);
        for (const std::uint32_t pixel : dst)
            EXPECT_EQ(pixel & 0xFFFFFFu, 0u);
    }
}
#endif

#if defined(ATELIER_AVX2_LOOPS)
// Long perspective spans straight through the span loops: the AVX2 form,
// which steps and divides four pixels at a time, must give the portable
// form's pixels for every blend, with and without the key, over random
// homogeneous coordinates that run inside the texture, past its edges and
// through a w near 0.
TEST(PerspectiveGroups, LongRandomSpansGiveThePortablePixels)
{
    using namespace rt::display;
    if (std::find(runnable_loop_forms().begin(), runnable_loop_forms().end(), LoopForm::avx2) ==
        runnable_loop_forms().end())
        GTEST_SKIP() << "this processor has no AVX2";
    constexpr int TW = 37, TH = 29, SPAN = 301;
    std::mt19937 rng(2028);
    std::vector<std::uint32_t> texels(static_cast<std::size_t>(TW * TH));
    for (auto& t : texels)
        t = rng() % 6 == 0 ? 0x00FF00FFu | (static_cast<std::uint32_t>(rng()) & 0xFF000000u)
                           : static_cast<std::uint32_t>(rng());
    auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
    struct Kind {
        bool keyed, own_alpha;
        Blend blend;
        std::uint32_t alpha;
    };
    const Kind kinds[] = {{false, false, Blend::opaque, 255}, {true, false, Blend::opaque, 255},
                          {false, true, Blend::alpha, 255},   {false, true, Blend::alpha, 77},
                          {true, true, Blend::alpha, 200},    {false, false, Blend::alpha, 131}};
    for (int round = 0; round < 300; ++round) {
        const Kind& k = kinds[round % std::size(kinds)];
        SpanSource src;
        src.texels = texels.data(), src.pitch = TW, src.width = TW, src.height = TH;
        src.key = 0x00FF00FFu, src.alpha = k.alpha;
        PerspectiveCoords c{};
        // w runs from w0 to about w0 + SPAN * dw; a third of the spans pass close to 0.
        c.w = uniform(0.2, 3.0);
        c.dw = round % 3 == 0 ? -c.w / SPAN * uniform(0.9, 1.1) : uniform(-1.0, 1.0) * c.w / SPAN;
        const bool past_edges = round % 4 == 1;
        const double reach = past_edges ? 1.6 : 0.8;
        c.ns = c.w * uniform(0.5, TW - 0.5), c.nt = c.w * uniform(0.5, TH - 0.5);
        c.dns = uniform(-reach, reach) * TW * c.w / SPAN, c.dnt = uniform(-reach, reach) * TH * c.w / SPAN;
        c.s_max = TW - 0.5, c.t_max = TH - 0.5;
        const int from = static_cast<int>(rng() % 9), to = SPAN - static_cast<int>(rng() % 9);
        std::vector<std::uint32_t> background(SPAN);
        for (auto& p : background)
            p = static_cast<std::uint32_t>(rng());
        auto draw = [&](const QuadLoops& loops) {
            std::vector<std::uint32_t> row = background;
            loops.perspective_span(true, k.keyed, k.own_alpha, k.blend)(src, row.data() + from, to - from, c);
            return row;
        };
        ASSERT_EQ(draw(quad_loops(LoopForm::avx2)), draw(quad_loops(LoopForm::portable)))
            << "round " << round << " keyed " << k.keyed << " own alpha " << k.own_alpha << " alpha " << k.alpha;
    }
}
#endif

#if defined(ATELIER_AVX2_LOOPS)
// The homogeneous coordinates a group of four leaves for the pixels after
// it must be those of stepping one pixel at a time, to the last bit: a sum
// rounded otherwise (say ns + 2 * dns for two steps) seldom moves a pixel of
// one span but leaves every pixel after it on other coordinates.
TEST(PerspectiveGroups, GroupsLeaveTheCoordinatesOfSteppingOnePixelAtATime)
{
    using namespace rt::display;
    if (std::find(runnable_loop_forms().begin(), runnable_loop_forms().end(), LoopForm::avx2) ==
        runnable_loop_forms().end())
        GTEST_SKIP() << "this processor has no AVX2";
    constexpr int SIDE = 16, SPAN = 203;
    std::vector<std::uint32_t> texels(static_cast<std::size_t>(SIDE * SIDE), 0xFF336699u);
    const TurnedSource src{texels.data(), SIDE, SIDE, SIDE, false, 0, RowBlend::opaque, 255};
    std::mt19937 rng(41);
    auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
    for (int round = 0; round < 200; ++round) {
        PerspectiveSteps start{};
        start.w = uniform(0.5, 2.0), start.dw = uniform(-1e-3, 1e-3) * start.w;
        start.ns = uniform(0.5, SIDE - 0.5) * start.w, start.nt = uniform(0.5, SIDE - 0.5) * start.w;
        start.dns = uniform(-0.05, 0.05) * start.w, start.dnt = uniform(-0.05, 0.05) * start.w;
        start.s_max = SIDE - 0.5, start.t_max = SIDE - 0.5;
        PerspectiveSteps c = start;
        std::vector<std::uint32_t> dst(SPAN);
        const int drawn = bilinear_perspective_avx2(src, dst.data(), 0, SPAN, c);
        ASSERT_EQ(drawn, SPAN / 4 * 4);
        PerspectiveCoords one{start};
        for (int k = 0; k < drawn; ++k)
            one.step();
        ASSERT_EQ(c.ns, one.ns) << "round " << round;
        ASSERT_EQ(c.nt, one.nt) << "round " << round;
        ASSERT_EQ(c.w, one.w) << "round " << round;
    }
}
#endif
