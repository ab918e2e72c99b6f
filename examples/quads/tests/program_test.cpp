// The quads example run headless: the blend row against the formula, and the
// turning quad turned clockwise.
#include "runtime/testing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

using rt::testing::Picture;

struct Rgb {
    int r, g, b;
};
Rgb split(std::uint32_t p) { return {static_cast<int>(p >> 16 & 255), static_cast<int>(p >> 8 & 255), static_cast<int>(p & 255)}; }

void expect_near(std::uint32_t actual, Rgb expected, const char* what)
{
    const Rgb a = split(actual);
    EXPECT_LE(std::abs(a.r - expected.r), 1) << what << " red " << a.r << " for " << expected.r;
    EXPECT_LE(std::abs(a.g - expected.g), 1) << what << " green " << a.g << " for " << expected.g;
    EXPECT_LE(std::abs(a.b - expected.b), 1) << what << " blue " << a.b << " for " << expected.b;
}

rt::testing::Run run()
{
    return rt::testing::run_program(ATELIER_PROGRAM_BIN, ATELIER_PROGRAM_DIR, "61 key 1 down\n",
                                    {{"ATELIER_CAPTURE_FRAMES", "1,61"}});
}

TEST(QuadsExample, EachBlendPairGivesSourceTimesFirstPlusDestinationTimesSecond)
{
    const auto result = run();
    ASSERT_EQ(result.exit_code, 0) << result.stderr_text;
    Picture pic;
    ASSERT_TRUE(result.frame(1, pic));

    const Rgb red{230, 40, 40};  // the texture's top-left quarter
    const Rgb purple{100, 60, 140}, grey{200, 200, 200};
    using Blend = Rgb (*)(Rgb, Rgb);
    struct Case {
        const char* name;
        Blend blend;
    };
    const Case cases[] = {
        {"ONE, ZERO", [](Rgb s, Rgb) { return s; }},
        {"SRC_ALPHA, INV_SRC_ALPHA at 128",
         [](Rgb s, Rgb d) {
             auto mix = [](int a, int b) { return (a * 128 + b * 127 + 127) / 255; };
             return Rgb{mix(s.r, d.r), mix(s.g, d.g), mix(s.b, d.b)};
         }},
        {"ONE, ONE", [](Rgb s, Rgb d) { return Rgb{std::min(s.r + d.r, 255), std::min(s.g + d.g, 255), std::min(s.b + d.b, 255)}; }},
        {"DEST_COLOUR, ZERO", [](Rgb s, Rgb d) { return Rgb{(s.r * d.r + 127) / 255, (s.g * d.g + 127) / 255, (s.b * d.b + 127) / 255}; }},
    };
    // The 64x64 quads start at x = 48, 208, 368, 528 and y = 300; a purple stripe
    // runs through rows 308 to 313 and a grey one through rows 320 to 325.
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(cases[i].name);
        const int x = 48 + i * 160 + 10;
        expect_near(pic.at(x, 310), cases[i].blend(red, purple), "over purple");
        expect_near(pic.at(x, 322), cases[i].blend(red, grey), "over grey");
    }
}

TEST(QuadsExample, TheTurningQuadHasTurnedAQuarterClockwiseBySixtyFrames)
{
    const auto result = run();
    ASSERT_EQ(result.exit_code, 0) << result.stderr_text;
    Picture first, later;
    ASSERT_TRUE(result.frame(1, first));
    ASSERT_TRUE(result.frame(61, later));
    // 1.5 degrees a frame: 90 at frame 61. The red quarter moves from top left to top right.
    const std::uint32_t red = 0xE62828;
    EXPECT_EQ(first.at(72 + 12, 80 + 12), red);
    EXPECT_NE(first.at(72 + 52, 80 + 12), red);
    EXPECT_EQ(later.at(72 + 52, 80 + 12), red);
    EXPECT_NE(later.at(72 + 12, 80 + 12), red);
}

} // namespace
