// Reading the heights from image 0: grey levels, 2x2 blocks, missing pixels.
#include "fixture.h"

#include <gtest/gtest.h>

namespace {

using heightwire::mesh;

// Makes image 0 of width x height filled with one colour.
void make_image(int width, int height, rt::Colour fill)
{
    ASSERT_NE(rt::image_create(heightwire::HEIGHT_IMAGE, width, height), 0);
    ASSERT_NE(rt::draw_begin(rt::image_output(heightwire::HEIGHT_IMAGE)), 0);
    rt::draw_box(0, 0, width, height, fill);
    rt::draw_end();
}

void plot(int x, int y, rt::Colour c)
{
    ASSERT_NE(rt::draw_begin(rt::image_output(heightwire::HEIGHT_IMAGE)), 0);
    rt::draw_plot(x, y, c);
    rt::draw_end();
}

// Every point (c, r) with 1 <= c, r <= 64 has the height that expected(c, r) gives.
void expect_heights(const std::function<float(int, int)>& expected)
{
    int wrong = 0;
    for (int r = 1; r <= 64; ++r)
        for (int c = 1; c <= 64; ++c)
            if (mesh(c, r).z != expected(c, r) && ++wrong <= 5)
                ADD_FAILURE() << "point (" << c << ", " << r << ") has z " << mesh(c, r).z << ", not "
                              << expected(c, r);
    EXPECT_EQ(wrong, 0);
}

TEST(ReadHeights, GreyIsTheIntegerMeanOfTheChannels)
{
    struct Case {
        rt::Colour fill;
        float z;
    };
    for (const Case& k : {Case{rt::rgb(0, 0, 0), 0}, Case{rt::rgb(255, 255, 255), 255},
                          Case{rt::rgb(10, 20, 31), 20}, Case{rt::rgb(255, 0, 0), 85}, Case{rt::rgb(1, 1, 0), 0},
                          Case{rt::rgb(0, 0, 200), 66}}) {
        reset_heightwire();
        make_image(128, 128, k.fill);
        heightwire::read_heights();
        SCOPED_TRACE(testing::Message() << "fill " << std::hex << k.fill);
        expect_heights([&](int, int) { return k.z; });
        EXPECT_EQ(mesh(0, 0).z, 0) << "index 0 is never written";
    }
}

TEST(ReadHeights, TheLastPixelOfEachBlockDecides)
{
    // A bright pixel at odd coordinates (2c - 1, 2r - 1) lifts exactly point (c, r);
    // at any of the block's other three pixels it is overwritten.
    struct Case {
        int x, y;
        bool lifts;
    };
    const int c = 7, r = 12;
    for (const Case& k : {Case{2 * c - 1, 2 * r - 1, true}, Case{2 * c - 2, 2 * r - 2, false},
                          Case{2 * c - 1, 2 * r - 2, false}, Case{2 * c - 2, 2 * r - 1, false}}) {
        reset_heightwire();
        make_image(128, 128, rt::rgb(0, 0, 0));
        plot(k.x, k.y, rt::rgb(255, 255, 255));
        heightwire::read_heights();
        SCOPED_TRACE(testing::Message() << "bright pixel at " << k.x << "," << k.y);
        expect_heights([&](int cc, int rr) { return k.lifts && cc == c && rr == r ? 255.0f : 0.0f; });
    }
}

TEST(ReadHeights, PixelsOutsideTheImageLiftTheirPointsBy255)
{
    reset_heightwire();
    heightwire::read_heights(); // no image 0 at all
    expect_heights([](int, int) { return 255.0f; });

    // 100 x 60: pixel column 99 is the last inside, so points up to c = 50 and r = 30 stay flat.
    reset_heightwire();
    make_image(100, 60, rt::rgb(0, 0, 0));
    heightwire::read_heights();
    expect_heights([](int c, int r) { return c > 50 || r > 30 ? 255.0f : 0.0f; });

    // A larger image: only its top-left 128 x 128 pixels count.
    reset_heightwire();
    make_image(200, 150, rt::rgb(0, 0, 0));
    ASSERT_NE(rt::draw_begin(rt::image_output(heightwire::HEIGHT_IMAGE)), 0);
    rt::draw_box(128, 0, 72, 150, rt::rgb(255, 255, 255));
    rt::draw_box(0, 128, 200, 22, rt::rgb(255, 255, 255));
    rt::draw_end();
    heightwire::read_heights();
    expect_heights([](int, int) { return 0.0f; });
}

TEST(ReadHeights, FromBitmapFilesAndFilesThatAreNot)
{
    const auto dir = scratch_dir("heights_files");
    // Grey rising to the right, red rising downwards: the BMP's rows are stored bottom-up.
    write_bmp(dir / "ramp.bmp", 128, 128, [](int x, int y) {
        return static_cast<std::uint32_t>((2 * y) << 16 | x << 8 | x);
    });
    {
        std::ofstream(dir / "text.bmp") << "not a bitmap at all\n";
        std::ifstream whole(dir / "ramp.bmp", std::ios::binary);
        std::vector<char> bytes(200);
        whole.read(bytes.data(), 200);
        std::ofstream(dir / "truncated.bmp", std::ios::binary).write(bytes.data(), 200);
    }

    reset_heightwire();
    rt::image_load(heightwire::HEIGHT_IMAGE, (dir / "ramp.bmp").string());
    heightwire::read_heights();
    // Pixel (2c - 1, 2r - 1): red 2 (2r - 1), green and blue 2c - 1.
    expect_heights([](int c, int r) { return static_cast<float>((2 * (2 * r - 1) + 2 * (2 * c - 1)) / 3); });

    for (const char* name : {"text.bmp", "truncated.bmp", "missing.bmp"}) {
        reset_heightwire();
        rt::image_load(heightwire::HEIGHT_IMAGE, (dir / name).string());
        heightwire::read_heights();
        SCOPED_TRACE(name);
        expect_heights([](int, int) { return 255.0f; });
    }
}

} // namespace
