// The wave grid: placement, the heights of each pass and the lines drawn from them.
#include "fixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using wavegrid::grid;

// The wave term of index n for a phase, as stored.
float wave(int n, float phase)
{
    const double k = 40.0 * static_cast<double>(0.144f);
    return static_cast<float>(n * std::cos(n * k + static_cast<double>(phase)));
}

void start()
{
    reset_wavegrid();
    ASSERT_TRUE(wavegrid::start_up());
}

void draw_frame()
{
    rt::screen_clear(0);
    wavegrid::render_wave();
}

rt::Colour at(int x, int y)
{
    rt::draw_begin(rt::screen_output());
    const rt::Colour c = rt::draw_point(x, y);
    rt::draw_end();
    return c;
}

TEST(BuildWaveGrid, PlacesTheNodesIsometricallyInsideTheScreen)
{
    start();
    int min_x = 1000, max_x = -1000, min_y = 1000, max_y = -1000;
    for (int r = 1; r <= 40; ++r)
        for (int c = 1; c <= 40; ++c) {
            ASSERT_EQ(grid(c, r).x, 8.0f * (c - r + 1));
            ASSERT_EQ(grid(c, r).y, 4.0f * (c + r - 1));
            min_x = std::min(min_x, wavegrid::node_screen_x(c, r));
            max_x = std::max(max_x, wavegrid::node_screen_x(c, r));
            min_y = std::min(min_y, wavegrid::node_screen_y(c, r));
            max_y = std::max(max_y, wavegrid::node_screen_y(c, r));
        }
    EXPECT_EQ(min_x, 48);
    EXPECT_EQ(max_x, 672);
    EXPECT_EQ(min_y, 154);
    EXPECT_EQ(max_y, 466);
}

TEST(RenderWave, FirstFrameStepsThePhaseThenPlacesNodeOneOne)
{
    start();
    draw_frame();
    EXPECT_EQ(wavegrid::phase, 10.0f + 0.1f);
    EXPECT_NEAR(grid(1, 1).column_wave, -0.9885f, 1e-4);
    EXPECT_EQ(grid(1, 1).row_wave, grid(1, 1).column_wave);
    EXPECT_EQ(grid(1, 1).z, grid(1, 1).column_wave);
    EXPECT_EQ(wavegrid::node_screen_x(1, 1), 360);
    EXPECT_EQ(wavegrid::node_screen_y(1, 1), 155);
    EXPECT_EQ(at(360, 155), rt::rgb(255, 255, 255));
    EXPECT_EQ(wavegrid::node_screen_x(40, 40), 360);
    EXPECT_EQ(wavegrid::node_screen_y(40, 40), static_cast<int>(std::nearbyint(466 - grid(40, 40).z)));
    EXPECT_EQ(wavegrid::lines_drawn, 2 * 39 * 39);
}

TEST(RenderWave, RowTermsOfNodesAboveTheDiagonalAreOneFrameOld)
{
    start();
    const float phase1 = 10.0f + 0.1f, phase2 = phase1 + 0.1f;
    draw_frame();
    for (int r = 1; r <= 40; ++r)
        for (int c = 1; c <= 40; ++c) {
            ASSERT_EQ(grid(c, r).column_wave, wave(c, phase1)) << c << "," << r;
            ASSERT_EQ(grid(c, r).row_wave, wave(r, phase1)) << c << "," << r;
            // In the first frame a node past the diagonal still had a row term of 0.
            const float z = c > r ? wave(c, phase1) / 2 : (wave(c, phase1) + wave(r, phase1)) / 2;
            ASSERT_EQ(grid(c, r).z, z) << c << "," << r;
        }
    draw_frame();
    for (int r = 1; r <= 40; ++r)
        for (int c = 1; c <= 40; ++c) {
            const float row_term = c > r ? wave(r, phase1) : wave(r, phase2);
            ASSERT_EQ(grid(c, r).z, (wave(c, phase2) + row_term) / 2) << c << "," << r;
        }
}

TEST(RenderWave, LinesEndWhereTheirFarNodesWereAtTheEndOfTheLastFrame)
{
    start();
    draw_frame();
    // In the first frame the far ends are flat: (2, 1) at (368, 158), (1, 2) at (352, 158),
    // although both have moved down a pixel by the end of the pass.
    ASSERT_EQ(wavegrid::node_screen_y(2, 1), 159);
    ASSERT_EQ(wavegrid::node_screen_y(1, 2), 159);
    EXPECT_EQ(at(368, 158), rt::rgb(255, 255, 255));
    EXPECT_EQ(at(352, 158), rt::rgb(255, 255, 255));
    // In the second frame they end where the first frame left those nodes.
    draw_frame();
    EXPECT_EQ(at(368, 159), rt::rgb(255, 255, 255));
    EXPECT_EQ(at(352, 159), rt::rgb(255, 255, 255));
}

} // namespace
