// The wave grid: its layout, its own line routine, the colours and the
// heights of the first two passes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "fixture.h"

using namespace bumpcube;
using bumpcube_test::open_screen;
using bumpcube_test::prepare_wave_grid;
using bumpcube_test::screen_words;
using bumpcube_test::Words;

namespace {

using Pixels = std::vector<std::pair<int, int>>;

// Every pixel of the screen that is not black, in scan order.
Pixels lit_pixels(std::uint32_t expected_word)
{
    const Words s = screen_words();
    Pixels out;
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x)
            if (s.at(x, y) != 0) {
                EXPECT_EQ(s.at(x, y), expected_word) << x << "," << y;
                out.emplace_back(x, y);
            }
    return out;
}

void run_pass()
{
    rt::draw_begin(rt::screen_output());
    render_wave_grid();
    rt::draw_end();
}

} // namespace

TEST(WaveGrid, LaysOutAnIsometricDiamond)
{
    prepare_wave_grid();
    for (int b = 1; b <= 50; ++b)
        for (int a = 1; a <= 50; ++a) {
            ASSERT_EQ(wave_grid(a, b).x, 10.0f * (a - b + 1)) << a << "," << b;
            ASSERT_EQ(wave_grid(a, b).y, 5.0f * (a + b - 1)) << a << "," << b;
        }
    const int corners[4][4] = {{1, 1, 510, 155}, {50, 1, 1000, 400}, {1, 50, 20, 400}, {50, 50, 510, 645}};
    for (const auto& c : corners) {
        EXPECT_EQ(wave_grid(c[0], c[1]).x + 500.0f, c[2]);
        EXPECT_EQ(wave_grid(c[0], c[1]).y + 150.0f, c[3]);
    }
    EXPECT_EQ(wave_grid(0, 0).x, 0.0f);  // index 0 is never used
}

struct LineCase {
    const char* name;
    float x1, y1, x2, y2;
    Pixels expected;
    friend void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }
};

class WaveLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(WaveLine, PlotsTheListedPixels)
{
    const LineCase& c = GetParam();
    open_screen();
    rt::draw_begin(rt::screen_output());
    plot_wave_line(c.x1, c.y1, c.x2, c.y2, rt::rgb(255, 250, 0));
    rt::draw_end();
    Pixels expected = c.expected;
    std::sort(expected.begin(), expected.end(),
              [](auto& l, auto& r) { return std::pair(l.second, l.first) < std::pair(r.second, r.first); });
    EXPECT_EQ(lit_pixels(0x00FFFA00), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WaveLine,
    ::testing::Values(
        LineCase{"mostly_horizontal", 10, 10, 14, 12, {{11, 10}, {12, 11}, {13, 11}, {14, 12}, {15, 12}}},
        LineCase{"reversed", 14, 12, 10, 10, {{13, 12}, {12, 11}, {11, 11}, {10, 10}, {9, 10}}},
        LineCase{"vertical", 10, 10, 10, 13, {{10, 11}, {10, 12}, {10, 13}, {10, 14}}},
        LineCase{"zero_length_steps_up", 5, 5, 5, 5, {{5, 4}}},
        // Ends and lengths are rounded to the nearest, halves to even.
        LineCase{"half_ends_go_to_even", 10.5f, 11.5f, 13.5f, 11.5f, {{11, 12}, {12, 12}, {13, 12}, {14, 12}}},
        LineCase{"half_length_goes_to_even", 10, 20, 12.5f, 20, {{11, 20}, {12, 20}, {13, 20}}},
        LineCase{"start_x_zero", 0, 10, 14, 12, {}},
        LineCase{"end_y_zero", 10, 10, 14, 0, {}},
        // The outermost ring of the screen and everything beyond are skipped.
        LineCase{"runs_off_the_right", 1019, 5, 1024, 5, {{1020, 5}, {1021, 5}, {1022, 5}}},
        LineCase{"runs_off_the_top", 5, 2, 5, -2, {{5, 1}}},
        LineCase{"off_the_bottom", 100, 767, 103, 800, {}},
        LineCase{"not_a_number", 10, 10, std::nanf(""), 12, {}}),
    [](const ::testing::TestParamInfo<LineCase>& info) { return std::string(info.param.name); });

TEST(WaveGrid, ColourGoesFromYellowToCyanWithTheHeight)
{
    const std::vector<std::pair<float, rt::Colour>> cases = {
        {-9.133f, rt::rgb(255, 250, 0)}, {0.01f, rt::rgb(255, 250, 0)},  {4.0f, rt::rgb(155, 250, 100)},
        {5.12f, rt::rgb(127, 250, 128)}, {10.3f, rt::rgb(0, 250, 255)},  {15.0f, rt::rgb(0, 250, 255)},
        {0.1f, rt::rgb(253, 250, 2)},    {0.06f, rt::rgb(253, 250, 2)},  // 1.5 goes to the even 2
    };
    for (const auto& [height, colour] : cases) EXPECT_EQ(wave_colour(height), colour) << height;
}

TEST(WaveGrid, FirstPassReadsNotYetVisitedPointsAsZero)
{
    open_screen();
    prepare_wave_grid();
    wave_phase = 10.0f;
    run_pass();

    EXPECT_FLOAT_EQ(wave_phase, 10.2f);
    const WavePoint& p11 = wave_grid(1, 1);
    EXPECT_NEAR(p11.cos_term, -14.526f, 0.0005f);
    EXPECT_NEAR(p11.sin_term, -3.741f, 0.0005f);
    EXPECT_NEAR(p11.height, -9.133f, 0.0005f);
    // (2, 1)'s sine part is written only in row 2, after its height was taken.
    EXPECT_NEAR(wave_grid(2, 1).height, -7.226f, 0.0005f);
    EXPECT_EQ(wave_grid(2, 1).height, wave_grid(2, 1).cos_term / 2.0f);
    EXPECT_NE(wave_grid(2, 1).sin_term, 0.0f);
    // (1, 2)'s sine part was written in row 1, before its height.
    EXPECT_EQ(wave_grid(1, 2).height, (wave_grid(1, 2).cos_term + wave_grid(1, 2).sin_term) / 2.0f);
    EXPECT_NE(wave_grid(1, 2).sin_term, 0.0f);

    // (1, 1)'s lines leave (510, 164.13) for (520, 160) and (500, 160): their
    // first pixels, one step from the start, are yellow.
    const Words s = screen_words();
    EXPECT_EQ(s.at(511, 164), 0x00FFFA00u);
    EXPECT_EQ(s.at(509, 164), 0x00FFFA00u);
    EXPECT_EQ(s.at(510, 164), 0u);  // the start pixel itself is skipped
}

TEST(WaveGrid, LaterPassesFollowTheTravellingWaveWithTheSineLag)
{
    open_screen();
    prepare_wave_grid();
    wave_phase = 10.0f;
    run_pass();
    run_pass();
    const float t = wave_phase;
    EXPECT_NEAR(t, 10.4f, 1e-5f);
    const int points[][2] = {{1, 1}, {3, 7}, {7, 3}, {2, 1}, {1, 50}, {50, 1}, {50, 50}, {26, 25}};
    for (const auto& pt : points) {
        const int a = pt[0], b = pt[1];
        const double lag = a > b ? 0.2 : 0.0;  // the sine part of (a, b) with a > b is a pass old
        const double expected = 7.5 * (std::cos(5.76 * a + t) + std::sin(5.76 * b + t - lag));
        EXPECT_NEAR(wave_grid(a, b).height, expected, 2e-3) << a << "," << b;
    }
}
