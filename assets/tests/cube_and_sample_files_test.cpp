// The cube's height and colour maps and the heightmap wireframe's samples.
#include "picture_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

using namespace assets_test;

TEST(CubeMaps, BothAre256SquareAndTheHeightsAreGrey)
{
    const FilePicture bump = read_png(assets_dir("bumpcube") + "/Bump.png");
    const FilePicture diffuse = read_png(assets_dir("bumpcube") + "/Diffuse.png");
    ASSERT_TRUE(bump.ok && diffuse.ok);
    for (const FilePicture* p : {&bump, &diffuse}) {
        EXPECT_EQ(p->width, 256);
        EXPECT_EQ(p->height, 256);
    }
    for (const Rgba& px : bump.pixels) ASSERT_TRUE(px.r == px.g && px.g == px.b);
}

TEST(CubeMaps, HeightsHaveReliefForTheLightToCatch)
{
    // The lighting shifts the light by the height step across a texel's two
    // neighbours; a good share of texels must have such a step.
    const FilePicture bump = read_png(assets_dir("bumpcube") + "/Bump.png");
    ASSERT_TRUE(bump.ok);
    int sloped = 0, steep = 0;
    for (int y = 1; y < 255; ++y)
        for (int x = 1; x < 255; ++x) {
            const int gx = bump.at(x + 1, y).r - bump.at(x - 1, y).r;
            const int gy = bump.at(x, y + 1).r - bump.at(x, y - 1).r;
            const int g = std::max(std::abs(gx), std::abs(gy));
            sloped += g >= 4;
            steep += g >= 24;
        }
    EXPECT_GT(sloped, 254 * 254 / 10);
    EXPECT_GT(steep, 500);
}

TEST(CubeMaps, NoColourTexelCanTurnSeeThrough)
{
    // Pure green under light 155 comes out as the key colour magenta.
    const FilePicture diffuse = read_png(assets_dir("bumpcube") + "/Diffuse.png");
    ASSERT_TRUE(diffuse.ok);
    for (const Rgba& px : diffuse.pixels) ASSERT_FALSE(px.r == 0 && px.g == 255 && px.b == 0);
}

TEST(HeightSamples, Are128SquareGreyBitmapsWithRelief)
{
    for (const char* name : {"hills.bmp", "crater.bmp", "ripples.bmp"}) {
        const FilePicture p = read_bmp(assets_dir("heightwire") + "/samples/" + name);
        ASSERT_TRUE(p.ok) << name;
        EXPECT_EQ(p.width, 128) << name;
        EXPECT_EQ(p.height, 128) << name;
        int lo = 255, hi = 0;
        for (const Rgba& px : p.pixels) {
            ASSERT_TRUE(px.r == px.g && px.g == px.b) << name;
            lo = std::min(lo, px.r);
            hi = std::max(hi, px.r);
        }
        EXPECT_GT(hi - lo, 100) << name;
    }
}
