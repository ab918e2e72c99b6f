// The light map, the maps read from the images and the per-pixel lighting
// written into the texture sprite.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <tuple>
#include <vector>

#include "fixture.h"

using namespace bumpcube;
using bumpcube_test::fill_words;
using bumpcube_test::make_image;
using bumpcube_test::open_screen;
using bumpcube_test::plot_image;
using bumpcube_test::read_words;
using bumpcube_test::Words;

namespace {

constexpr std::uint32_t SENTINEL = 0xDEADBEEF;  // a word the lighting never writes (top byte set)

Words texture_words(int size = 256) { return read_words(rt::sprite_output(TEXTURE_SPRITE), size, size); }

// Flat height map and one-colour colour map, both 256x256, a fresh black
// texture, the light map and the given ambient level.
void light_scene(rt::Colour diffuse, int ambient)
{
    open_screen();
    make_image(BUMP_IMAGE, 256, 256, 0);
    make_image(DIFFUSE_IMAGE, 256, 256, diffuse);
    rt::sprite_create(TEXTURE_SPRITE, 256, 256, rt::SPRITE_TEXTURE);
    build_light_map(256);
    set_ambient(ambient, ambient, ambient);
}

} // namespace

TEST(LightMap, FallsLinearlyFromTheCentreToZeroAtHalfTheSize)
{
    build_light_map(256);
    EXPECT_EQ(light_map_size, 256);
    ASSERT_EQ(light_map.upper_first(), 256);
    ASSERT_EQ(light_map.upper_second(), 256);

    const std::vector<std::tuple<int, int, int>> samples = {
        {128, 128, 255}, {129, 128, 253}, {160, 128, 191}, {192, 128, 128},  // 127.5 goes to the even 128
        {224, 128, 64},  {255, 128, 2},   {256, 128, 0},   {0, 0, 0},
        {128, 192, 128}, {128, 0, 0},
    };
    for (const auto& [p, q, value] : samples) EXPECT_EQ(light_map(p, q), value) << "at (" << p << ", " << q << ")";

    int nonzero = 0;
    for (int q = 0; q <= 256; ++q)
        for (int p = 0; p <= 256; ++p) nonzero += light_map(p, q) != 0;
    EXPECT_EQ(nonzero, 51245);
}

TEST(ReadMaps, HeightsAreTheCutMeanOfTheChannelsAndColoursAreKept)
{
    open_screen();
    const std::vector<std::pair<rt::Colour, int>> greys = {
        {rt::rgb(1, 1, 2), 1}, {rt::rgb(255, 255, 255), 255}, {rt::rgb(0, 0, 2), 0},
        {rt::rgb(100, 0, 0), 33}, {rt::rgb(0, 0, 200), 66}, {rt::rgb(10, 20, 31), 20},
    };
    rt::image_create(BUMP_IMAGE, 6, 2);
    rt::image_create(DIFFUSE_IMAGE, 3, 4);
    for (int i = 0; i < static_cast<int>(greys.size()); ++i) plot_image(BUMP_IMAGE, i, 1, greys[i].first);
    plot_image(DIFFUSE_IMAGE, 2, 3, rt::rgb(200, 10, 30));
    plot_image(DIFFUSE_IMAGE, 0, 1, rt::rgb(1, 2, 3));

    read_maps(BUMP_IMAGE, DIFFUSE_IMAGE);

    EXPECT_EQ(bump_height.upper_first(), 6);
    EXPECT_EQ(bump_height.upper_second(), 2);
    for (int i = 0; i < static_cast<int>(greys.size()); ++i) {
        EXPECT_EQ(bump_height(i, 1), greys[i].second) << "pixel " << i;
        EXPECT_EQ(bump_height(i, 0), 0);
    }
    EXPECT_EQ(diffuse_colour.upper_first(), 3);
    EXPECT_EQ(diffuse_colour.upper_second(), 4);
    EXPECT_EQ(diffuse_colour(2, 3), rt::rgb(200, 10, 30));
    EXPECT_EQ(diffuse_colour(0, 1), rt::rgb(1, 2, 3));
    EXPECT_EQ(diffuse_colour(1, 1), 0);
}

TEST(ReadMaps, MissingImagesGiveEmptyMaps)
{
    open_screen();
    read_maps(BUMP_IMAGE, DIFFUSE_IMAGE);
    EXPECT_EQ(bump_height.upper_first(), 0);
    EXPECT_EQ(bump_height.upper_second(), 0);
    EXPECT_EQ(bump_height(0, 0), 0);
    EXPECT_EQ(diffuse_colour.upper_first(), 0);
}

TEST(LightPosition, IsRoundedToTheNearestTiesToEven)
{
    const std::vector<std::tuple<float, float, int, int>> cases = {
        {191.028f, 139.113f, 191, 139}, {128.003f, 192.0f, 128, 192}, {192.0f, 127.988f, 192, 128},
        {0.5f, 1.5f, 0, 2},             {2.5f, -0.5f, 2, 0},          {-1.5f, 3.49f, -2, 3},
    };
    for (const auto& [x, y, rx, ry] : cases) {
        set_light_position(x, y);
        EXPECT_EQ(light_pos_x, rx) << x;
        EXPECT_EQ(light_pos_y, ry) << y;
    }
}

// One pixel of a lit texture: flat height map except for the listed heights,
// a colour map of one colour, the light at (lx, ly).
struct LitPixelCase {
    const char* name;
    rt::Colour diffuse;
    int ambient;
    std::vector<std::tuple<int, int, int>> heights;  // (x, y, grey)
    int lx, ly;
    int x, y;
    std::uint32_t expected;  // the word as stored: rgb(R, G, B) of the computed channels
    friend void PrintTo(const LitPixelCase& c, std::ostream* os) { *os << c.name; }
};

class LitPixel : public ::testing::TestWithParam<LitPixelCase> {};

TEST_P(LitPixel, MatchesTheLightingRule)
{
    const LitPixelCase& c = GetParam();
    light_scene(c.diffuse, c.ambient);
    for (const auto& [x, y, grey] : c.heights) plot_image(BUMP_IMAGE, x, y, rt::rgb(grey, grey, grey));
    read_maps(BUMP_IMAGE, DIFFUSE_IMAGE);
    light_pos_x = c.lx;
    light_pos_y = c.ly;

    light_texture(TEXTURE_SPRITE);

    EXPECT_EQ(texture_words().at(c.x, c.y), c.expected) << std::hex << texture_words().at(c.x, c.y);
}

const rt::Colour BLACK = rt::rgb(0, 0, 0);
const rt::Colour WHITE = rt::rgb(255, 255, 255);

INSTANTIATE_TEST_SUITE_P(
    Cases, LitPixel,
    ::testing::Values(
        // Full light: 255 + 100 = 355, clamped to white.
        LitPixelCase{"white_centre", BLACK, 100, {}, 128, 128, 128, 128, 0x00FFFFFF},
        // 128 pixels from the light, or beyond the map's edge on either side: only the ambient grey.
        LitPixelCase{"grey_128_right", BLACK, 100, {}, 1, 128, 129, 128, 0x00646464},
        LitPixelCase{"grey_128_below", BLACK, 100, {}, 128, 1, 128, 129, 0x00646464},
        LitPixelCase{"grey_past_the_far_edge", BLACK, 100, {}, 1, 128, 254, 128, 0x00646464},
        LitPixelCase{"grey_past_the_near_edge", BLACK, 100, {}, 254, 128, 1, 128, 0x00646464},
        // A white colour map is subtracted: 100 under full light, black with none.
        LitPixelCase{"white_map_full_light", WHITE, 100, {}, 128, 128, 128, 128, 0x00646464},
        LitPixelCase{"white_map_no_light", WHITE, 100, {}, 1, 1, 200, 200, 0x00000000},
        // Red is computed as the low byte, so pure red shows as rgb(0, 100, 100) stored unchanged.
        LitPixelCase{"pure_red_no_light", rt::rgb(255, 0, 0), 100, {}, 1, 1, 200, 200, 0x00646400},
        // Pure green under light 155 (50 pixels from the light): magenta, the key colour.
        LitPixelCase{"green_at_155_is_magenta", rt::rgb(0, 255, 0), 100, {}, 78, 128, 128, 128, 0x00FF00FF},
        // A slope of 50 moves the apparent light 50 pixels: 155 instead of 255 (no ambient here).
        LitPixelCase{"slope_right_50", BLACK, 0, {{129, 128, 50}}, 128, 128, 128, 128, 0x009B9B9B},
        LitPixelCase{"slope_down_50", BLACK, 0, {{128, 129, 50}}, 128, 128, 128, 128, 0x009B9B9B},
        // The shift's direction: rising to the right, a light 50 to the right lands on the centre.
        LitPixelCase{"slope_brings_light_back", BLACK, 0, {{129, 128, 50}}, 178, 128, 128, 128, 0x00FFFFFF},
        // Falling to the right (the left neighbour higher) moves the light the other way.
        LitPixelCase{"slope_falls_right", BLACK, 0, {{127, 128, 50}}, 78, 128, 128, 128, 0x00FFFFFF},
        // Each channel on its own: 100 - 10, 100 - 20, 100 - 30 with no light.
        LitPixelCase{"channels_separately", rt::rgb(10, 20, 30), 100, {}, 1, 1, 200, 200, 0x0046505A}),
    [](const ::testing::TestParamInfo<LitPixelCase>& info) { return std::string(info.param.name); });

TEST(LightTexture, WritesEveryInnerPixelAndLeavesTheBorderRing)
{
    light_scene(BLACK, 100);
    read_maps(BUMP_IMAGE, DIFFUSE_IMAGE);
    fill_words(rt::sprite_output(TEXTURE_SPRITE), 256, 256, SENTINEL);
    light_pos_x = 128;
    light_pos_y = 128;

    light_texture(TEXTURE_SPRITE);

    const Words t = texture_words();
    int written = 0, border_kept = 0;
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            const bool border = x == 0 || y == 0 || x == 255 || y == 255;
            if (border) {
                border_kept += t.at(x, y) == SENTINEL;
            } else {
                written += t.at(x, y) != SENTINEL;
            }
        }
    EXPECT_EQ(written, 254 * 254);
    EXPECT_EQ(border_kept, 4 * 255);
}

TEST(LightTexture, FirstFrameLightAtTheOriginLightsOnlyTheTopLeft)
{
    light_scene(BLACK, 0);
    read_maps(BUMP_IMAGE, DIFFUSE_IMAGE);
    light_pos_x = 0;
    light_pos_y = 0;

    light_texture(TEXTURE_SPRITE);

    const Words t = texture_words();
    EXPECT_EQ(t.at(1, 1), 0x00FCFCFCu);  // 255 x (1 - sqrt(2)/128) = 252.2
    for (int y = 1; y < 255; ++y)
        for (int x = 1; x < 255; ++x) {
            if (x * x + y * y >= 128 * 128) {
                ASSERT_EQ(t.at(x, y), 0u) << x << "," << y;
            }
        }
}

// Images that do not fit the texture: nothing outside the maps or the
// sprite's memory may be touched (the sanitizers watch the memory).
struct MisfitCase {
    const char* name;
    int bump_size, diffuse_size, sprite_size;
    int last_written;  // last column and row written; -1 for none
    friend void PrintTo(const MisfitCase& c, std::ostream* os) { *os << c.name; }
};

class Misfit : public ::testing::TestWithParam<MisfitCase> {};

TEST_P(Misfit, LightsOnlyWhereMapsAndSpriteOverlap)
{
    const MisfitCase& c = GetParam();
    open_screen();
    if (c.bump_size > 0) make_image(BUMP_IMAGE, c.bump_size, c.bump_size, 0);
    if (c.diffuse_size > 0) make_image(DIFFUSE_IMAGE, c.diffuse_size, c.diffuse_size, WHITE);
    rt::sprite_create(TEXTURE_SPRITE, c.sprite_size, c.sprite_size, rt::SPRITE_TEXTURE);
    build_light_map(256);
    set_ambient(100, 100, 100);
    read_maps(BUMP_IMAGE, DIFFUSE_IMAGE);
    fill_words(rt::sprite_output(TEXTURE_SPRITE), c.sprite_size, c.sprite_size, SENTINEL);
    light_pos_x = 128;
    light_pos_y = 128;

    light_texture(TEXTURE_SPRITE);

    const Words t = texture_words(c.sprite_size);
    for (int y = 0; y < c.sprite_size; ++y)
        for (int x = 0; x < c.sprite_size; ++x) {
            const bool lit = x >= 1 && y >= 1 && x <= c.last_written && y <= c.last_written;
            ASSERT_EQ(t.at(x, y) != SENTINEL, lit) << "(" << x << ", " << y << ")";
        }
}

INSTANTIATE_TEST_SUITE_P(Cases, Misfit,
                         ::testing::Values(MisfitCase{"bump_larger_than_texture", 300, 300, 256, 254},
                                           MisfitCase{"large_bump_tiny_colour_map", 512, 16, 256, 254},
                                           MisfitCase{"sprite_smaller_than_maps", 256, 256, 64, 62},
                                           MisfitCase{"no_height_map", 0, 256, 256, -1},
                                           MisfitCase{"no_colour_map", 256, 0, 256, 254}),
                         [](const ::testing::TestParamInfo<MisfitCase>& info) { return std::string(info.param.name); });

TEST(LightTexture, ColourMapSmallerThanTheHeightMapReadsBlackBeyondIt)
{
    open_screen();
    make_image(BUMP_IMAGE, 256, 256, 0);
    make_image(DIFFUSE_IMAGE, 16, 16, WHITE);
    rt::sprite_create(TEXTURE_SPRITE, 256, 256, rt::SPRITE_TEXTURE);
    build_light_map(256);
    set_ambient(100, 100, 100);
    read_maps(BUMP_IMAGE, DIFFUSE_IMAGE);
    light_pos_x = 100;
    light_pos_y = 100;

    light_texture(TEXTURE_SPRITE);

    const Words t = texture_words();
    EXPECT_EQ(t.at(100, 100), 0x00FFFFFFu);  // black beyond the map: 255 + 100, clamped
    EXPECT_EQ(t.at(200, 20), 0x00646464u);   // black beyond the map, no light: the ambient grey
    EXPECT_EQ(t.at(15, 15), 0u);             // white inside it, light 16: 16 + 100 - 255
    EXPECT_EQ(t.at(16, 16), 0x00767676u);    // index 16 is the map's zero-filled bound: light 18 + 100
}

TEST(LightTexture, MissingSpriteWritesNothingAndDoesNotFail)
{
    open_screen();
    make_image(BUMP_IMAGE, 256, 256, 0);
    make_image(DIFFUSE_IMAGE, 256, 256, 0);
    build_light_map(256);
    read_maps(BUMP_IMAGE, DIFFUSE_IMAGE);
    light_texture(TEXTURE_SPRITE);
    EXPECT_EQ(rt::sprite_width(TEXTURE_SPRITE), 0);
}

// The light map's rule in double precision: 255 x (1 - distance from the
// centre / 128), at least 0, to the nearest integer (ties to even).
int light_at(int p, int q)
{
    const double d = 1.0 - std::sqrt((p - 128.0) * (p - 128.0) + (q - 128.0) * (q - 128.0)) / 128.0;
    return static_cast<int>(std::nearbyint(255.0 * std::max(d, 0.0)));
}

// The whole texture against the lighting rule worked out here from the
// painted maps alone, on rough random maps (slopes up to the full range,
// clamping on every side) and sizes that leave partial blocks of rows and
// columns; a colour map smaller than the height map reads black beyond it.
// With one drawing thread, and with the rows spread over three.
TEST(LightTexture, WholeTextureFollowsTheRuleOnRandomMaps)
{
    struct Size {
        int bump_w, bump_h, diffuse_w, diffuse_h, lx, ly;
        const char* threads;
    };
    const Size sizes[] = {{256, 256, 256, 256, 100, 150, "1"}, {200, 131, 256, 256, 30, 240, "1"},
                          {256, 256, 90, 70, 250, 5, "1"},     {256, 256, 256, 256, 100, 150, "3"},
                          {200, 131, 256, 256, 30, 240, "3"}};
    std::mt19937 random_maps(7);
    for (const Size& sz : sizes) {
        open_screen({{"ATELIER_THREADS", sz.threads}});
        std::vector<int> greys(static_cast<std::size_t>(sz.bump_w) * sz.bump_h);
        std::vector<std::uint32_t> colours(static_cast<std::size_t>(sz.diffuse_w) * sz.diffuse_h);
        rt::image_create(BUMP_IMAGE, sz.bump_w, sz.bump_h);
        rt::image_create(DIFFUSE_IMAGE, sz.diffuse_w, sz.diffuse_h);
        rt::draw_begin(rt::image_output(BUMP_IMAGE));
        for (int y = 0; y < sz.bump_h; ++y)
            for (int x = 0; x < sz.bump_w; ++x) {
                const int grey = static_cast<int>(random_maps() % 256);
                greys[static_cast<std::size_t>(y) * sz.bump_w + x] = grey;
                rt::draw_plot(x, y, rt::rgb(grey, grey, grey));
            }
        rt::draw_end();
        rt::draw_begin(rt::image_output(DIFFUSE_IMAGE));
        for (int y = 0; y < sz.diffuse_h; ++y)
            for (int x = 0; x < sz.diffuse_w; ++x) {
                const std::uint32_t c = random_maps() & 0xFFFFFF; // 0x00BBGGRR
                colours[static_cast<std::size_t>(y) * sz.diffuse_w + x] = c;
                rt::draw_plot(x, y, static_cast<rt::Colour>(c));
            }
        rt::draw_end();
        rt::sprite_create(TEXTURE_SPRITE, 256, 256, rt::SPRITE_TEXTURE);
        fill_words(rt::sprite_output(TEXTURE_SPRITE), 256, 256, SENTINEL);
        build_light_map(256);
        set_ambient(100, 90, 110);
        read_maps(BUMP_IMAGE, DIFFUSE_IMAGE);
        light_pos_x = sz.lx;
        light_pos_y = sz.ly;

        light_texture(TEXTURE_SPRITE);

        auto grey = [&](int x, int y) { return greys[static_cast<std::size_t>(y) * sz.bump_w + x]; };
        const Words t = texture_words();
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x) {
                std::uint32_t expected = SENTINEL;
                if (x > 0 && y > 0 && x < sz.bump_w - 1 && y < sz.bump_h - 1) {
                    const int a = std::clamp(grey(x + 1, y) - grey(x - 1, y) + x - sz.lx + 128, 0, 256);
                    const int b = std::clamp(grey(x, y + 1) - grey(x, y - 1) + y - sz.ly + 128, 0, 256);
                    const int l = light_at(a, b);
                    const bool coloured = x < sz.diffuse_w && y < sz.diffuse_h;
                    const std::uint32_t c = coloured ? colours[static_cast<std::size_t>(y) * sz.diffuse_w + x] : 0;
                    const int r = std::clamp(l + 100 - static_cast<int>(c & 255), 0, 255);
                    const int g = std::clamp(l + 90 - static_cast<int>(c >> 8 & 255), 0, 255);
                    const int bl = std::clamp(l + 110 - static_cast<int>(c >> 16), 0, 255);
                    // Stored as the Colour of the three channels: red in the low byte.
                    expected = static_cast<std::uint32_t>(r | g << 8 | bl << 16);
                }
                ASSERT_EQ(t.at(x, y), expected)
                    << "maps " << sz.bump_w << "x" << sz.bump_h << " on " << sz.threads << " threads at (" << x << ", "
                    << y << ")";
            }
    }
}

// Each form of the row function the process may run lights a row exactly as
// the portable one does, on random maps whose reach leaves the light map on
// every side and whose colours clamp both ways, for lights across the map.
TEST(LightTexture, EveryFormLightsARowAsThePortableOneDoes)
{
    std::vector<rt::DrawRow> forms = {sse2::light_row};
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    if (__builtin_cpu_supports("avx2")) forms.push_back(avx2::light_row);
#else
    forms.push_back(avx2::light_row);
#endif
    build_light_map(256);
    constexpr int W = 256, H = 8;
    std::mt19937 random(11);
    std::vector<std::int32_t> rx(W * H), ry(W * H);
    std::vector<std::uint8_t> red(W * H), green(W * H), blue(W * H);
    for (int i = 0; i < W * H; ++i) {
        rx[i] = static_cast<std::int32_t>(random() % 1000) - 400;
        ry[i] = static_cast<std::int32_t>(random() % 1000) - 400;
        red[i] = static_cast<std::uint8_t>(random());
        green[i] = static_cast<std::uint8_t>(random());
        blue[i] = static_cast<std::uint8_t>(random());
    }
    for (const auto& [lx, ly, ambient, width] : {std::tuple{128, 128, 100, 256}, std::tuple{-50, 300, 255, 131},
                                                 std::tuple{300, -20, 0, 256}, std::tuple{7, 200, 40, 20}}) {
        LightingRows rows{light_levels.data(), rx.data(), ry.data(), red.data(), green.data(), blue.data(), W, width,
                          256, 128, lx, ly, ambient, ambient / 2, 255 - ambient};
        for (int y = 0; y < H; ++y) {
            std::vector<std::uint32_t> portable_row(W, SENTINEL);
            portable::light_row(&rows, y, portable_row.data());
            ASSERT_EQ(portable_row[0], SENTINEL);
            ASSERT_EQ(portable_row[static_cast<std::size_t>(width - 1)], SENTINEL);
            for (const rt::DrawRow form : forms) {
                std::vector<std::uint32_t> row(W, SENTINEL);
                form(&rows, y, row.data());
                ASSERT_EQ(row, portable_row) << "light at " << lx << "," << ly << ", row " << y;
            }
        }
    }
}
