// The wave grid: placement, the heights of each pass and the lines drawn from them.
#include "fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using wavegrid::grid;

// Wave terms n cos(n k + phase) worked out beforehand in double precision,
// k = 40 x 0.144 (a float) = 5.759999752, stored as floats: for the first
// frame (phase 10.1 as a float, 10.10000038) and the second (10.20000076).
// Computing them in single precision would move the last ones by 1e-4 or more.
struct WaveTerm {
    int n;
    float first, second;
};
constexpr WaveTerm TERMS[] = {
    {1, -0.988464653f, -0.968406379f}, {2, -1.8638227f, -1.92692792f},  {3, -1.87811434f, -2.10228038f},
    {7, 6.91660261f, 6.77449608f},     {20, 18.6916637f, 19.3085899f},  {39, -24.8651733f, -27.7404919f},
    {40, -6.69444609f, -10.5980301f},
};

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
    // Node (1, 1) one step from the origin; along a row each node 8 right and
    // 4 down of the one before, each row's first node 8 left and 4 down of the
    // row above's.
    EXPECT_EQ(grid(1, 1).x, 8.0f);
    EXPECT_EQ(grid(1, 1).y, 4.0f);
    EXPECT_EQ(grid(40, 1).x, 320.0f);
    EXPECT_EQ(grid(40, 1).y, 160.0f);
    EXPECT_EQ(grid(1, 40).x, -304.0f);
    EXPECT_EQ(grid(1, 40).y, 160.0f);
    EXPECT_EQ(grid(40, 40).x, 8.0f);
    EXPECT_EQ(grid(40, 40).y, 316.0f);
    for (int r = 1; r <= 40; ++r)
        for (int c = 1; c <= 40; ++c) {
            if (c < 40) {
                ASSERT_EQ(grid(c + 1, r).x - grid(c, r).x, 8.0f) << c << "," << r;
                ASSERT_EQ(grid(c + 1, r).y - grid(c, r).y, 4.0f) << c << "," << r;
            }
            if (r < 40 && c == 1) {
                ASSERT_EQ(grid(1, r + 1).x - grid(1, r).x, -8.0f) << r;
                ASSERT_EQ(grid(1, r + 1).y - grid(1, r).y, 4.0f) << r;
            }
        }
    int min_x = 1000, max_x = -1000, min_y = 1000, max_y = -1000;
    for (int r = 1; r <= 40; ++r)
        for (int c = 1; c <= 40; ++c) {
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

// A node's row term is written when the pass reaches the node with the two
// indices exchanged: past the diagonal (c > r) that is after the node's
// height, which therefore takes the row term of the frame before (0 in the
// first frame).
TEST(RenderWave, RowTermsOfNodesAboveTheDiagonalAreOneFrameOld)
{
    start();
    draw_frame();
    for (const WaveTerm& w : TERMS)
        for (int other : {1, 17, 40}) {
            EXPECT_FLOAT_EQ(grid(w.n, other).column_wave, w.first) << w.n << "," << other;
            EXPECT_FLOAT_EQ(grid(other, w.n).row_wave, w.first) << other << "," << w.n;
            const float z = other > w.n ? grid(other, w.n).column_wave / 2
                                        : (grid(other, w.n).column_wave + w.first) / 2;
            EXPECT_FLOAT_EQ(grid(other, w.n).z, z) << other << "," << w.n;
        }
    for (int r = 1; r <= 40; ++r)
        for (int c = 1; c <= 40; ++c) {
            ASSERT_EQ(grid(c, r).column_wave, grid(c, 1).column_wave) << c << "," << r;
            ASSERT_EQ(grid(c, r).row_wave, grid(r, 1).column_wave) << c << "," << r;
            const float row_term = c > r ? 0.0f : grid(c, r).row_wave;
            ASSERT_EQ(grid(c, r).z, (grid(c, r).column_wave + row_term) / 2) << c << "," << r;
        }
    std::vector<float> first_terms(41);
    for (int n = 1; n <= 40; ++n)
        first_terms[n] = grid(n, 1).column_wave;

    draw_frame();
    for (const WaveTerm& w : TERMS)
        for (int other : {1, 17, 40}) {
            EXPECT_FLOAT_EQ(grid(w.n, other).column_wave, w.second) << w.n << "," << other;
            EXPECT_FLOAT_EQ(grid(other, w.n).row_wave, w.second) << other << "," << w.n;
            const float z = (grid(other, w.n).column_wave + (other > w.n ? w.first : w.second)) / 2;
            EXPECT_FLOAT_EQ(grid(other, w.n).z, z) << other << "," << w.n;
        }
    for (int r = 1; r <= 40; ++r)
        for (int c = 1; c <= 40; ++c) {
            const float row_term = c > r ? first_terms[r] : grid(c, r).row_wave;
            ASSERT_EQ(grid(c, r).z, (grid(c, r).column_wave + row_term) / 2) << c << "," << r;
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
