// Each decoder on small files made here: PNG of every colour type (palette
// with transparency, grey, grey and alpha, 16 bits, interlaced), BMP of 8, 24
// and 32 bits, TGA raw and run-length; formats told by their bytes.
#include "decode_fixture.h"
#include "display_fixture.h"
#include "png_chunks.h"

#include <gtest/gtest.h>
#include <zlib.h>

namespace {

using namespace decode_test;
using display_test::pixels_of;
using rt::display::decode_image_file;
using rt::display::Surface;

// Builds small image files in memory, writes each to disk and decodes it back, comparing size and
// pixels with expected 0xAARRGGBB words. Most tests go through the fixture's expect_decodes, which
// decodes a file twice, with alpha kept and with alpha dropped. One list of expected pixels serves
// both, since a decode without alpha must give the same colours with a zero top byte. The fixture
// switches the PNG and TGA decoders on before each test, and tests about switches, refusals or
// numbered objects call the runtime directly.
std::vector<std::uint32_t> without_alpha(std::vector<std::uint32_t> p)
{
    for (auto& v : p)
        v &= 0x00FFFFFFu;
    return p;
}

// Expected pixels for files that store no alpha: decoded with alpha kept they must come out fully
// opaque, so 0x0000FF00 is expected as 0xFF00FF00.
std::vector<std::uint32_t> opaque(std::vector<std::uint32_t> p)
{
    for (auto& v : p)
        v |= 0xFF000000u;
    return p;
}

class DecodeFormats : public ::testing::Test {
protected:
    // The reset has to come first, because it also switches the PNG and TGA decoders off. The
    // folder is named after the running test and emptied on each run, so files of an earlier run
    // can't be read by mistake.
    void SetUp() override
    {
        rt::testing::reset();
        rt::image_use_png();
        rt::image_use_tga();
        dir = scratch_dir(::testing::UnitTest::GetInstance()->current_test_info()->name());
    }

    // Decodes bytes written to a file; the pixels with and without alpha kept.
    void expect_decodes(const Bytes& bytes, int w, int h, const std::vector<std::uint32_t>& with_alpha,
                        const std::string& name = "image")
    {
        const std::string path = write_file(dir, name, bytes);
        Surface keep, drop;
        // A failed ASSERT leaves only this helper: the sizes and pixels of an undecoded surface
        // are not compared, while the calling test goes on with its next file.
        ASSERT_TRUE(decode_image_file(path, true, keep)) << name;
        ASSERT_TRUE(decode_image_file(path, false, drop)) << name;
        EXPECT_EQ(keep.width, w);
        EXPECT_EQ(keep.height, h);
        EXPECT_EQ(pixels_of(keep), with_alpha) << name << " with alpha";
        EXPECT_EQ(pixels_of(drop), without_alpha(with_alpha)) << name << " without alpha";
    }

    // Folder for this test's files. A second file written under the same name replaces the first,
    // which is why tests with several files name them.
    std::string dir;
};

TEST_F(DecodeFormats, PngTrueColourWithAndWithoutAlpha)
{
    expect_decodes(png_file(rgb_png(3, 2, PICTURE)), 3, 2, opaque(PICTURE), "rgb.png");
    PngLayout rgba{3, 2, PNG_COLOR_TYPE_RGBA, 8, false, {}, {}, {}};
    for (int y = 0; y < 2; ++y) {
        Bytes r;
        for (int x = 0; x < 3; ++x) {
            const std::uint32_t p = PICTURE[y * 3 + x];
            // PNG stores red, green, blue, alpha in that order, so the word 0x80FF0000 is written
            // as FF 00 00 80.
            r.insert(r.end(), {std::uint8_t(p >> 16), std::uint8_t(p >> 8), std::uint8_t(p), std::uint8_t(p >> 24)});
        }
        rgba.rows.push_back(r);
    }
    expect_decodes(png_file(rgba), 3, 2, PICTURE, "rgba.png");
}

TEST_F(DecodeFormats, PngPaletteWithTransparency)
{
    // 2-bit indices; tRNS gives entry 0 alpha 0 and entry 1 alpha 128, entry 2 stays opaque.
    PngLayout s{4, 2, PNG_COLOR_TYPE_PALETTE, 2, false, {}, {{255, 0, 255}, {10, 20, 30}, {200, 100, 50}}, {0, 128}};
    s.rows = {{0b00011000}, {0b10100100}}; // indices 0 1 2 0 / 2 2 1 0
    // Entry 0 is fully transparent but its colour must survive: 255, 0, 255 with alpha 0 gives
    // 0x00FF00FF, not 0. Entry 1 shows the tRNS alpha 128 as 0x80, and entry 2, past the end of
    // tRNS, gets 0xFF.
    expect_decodes(png_file(s), 4, 2,
                   {0x00FF00FFu, 0x800A141Eu, 0xFFC86432u, 0x00FF00FFu, 0xFFC86432u, 0xFFC86432u, 0x800A141Eu,
                    0x00FF00FFu});
}

TEST_F(DecodeFormats, PngGreyLevels)
{
    PngLayout grey{3, 1, PNG_COLOR_TYPE_GRAY, 8, false, {{0, 0x7F, 0xFF}}, {}, {}};
    expect_decodes(png_file(grey), 3, 1, {0xFF000000u, 0xFF7F7F7Fu, 0xFFFFFFFFu}, "grey8.png");
    // Ten one-bit pixels need two bytes, first pixel in the highest bit; the last six bits are
    // padding and must not show up as pixels. A set bit has to be scaled up to full white: 1011
    // gives white, black, white, white.
    PngLayout bits{10, 1, PNG_COLOR_TYPE_GRAY, 1, false, {{0b10110000, 0b01000000}}, {}, {}};
    expect_decodes(png_file(bits), 10, 1,
                   {0xFFFFFFFFu, 0xFF000000u, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFF000000u, 0xFF000000u, 0xFF000000u,
                    0xFF000000u, 0xFF000000u, 0xFFFFFFFFu},
                   "grey1.png");
    // Samples are pairs of grey and alpha: 40 00 is a fully transparent grey, C0 99 gives
    // 0x99C0C0C0.
    PngLayout grey_alpha{2, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, {{0x40, 0x00, 0xC0, 0x99}}, {}, {}};
    expect_decodes(png_file(grey_alpha), 2, 1, {0x00404040u, 0x99C0C0C0u}, "grey_alpha.png");
}

// 16-bit samples keep their high byte.
TEST_F(DecodeFormats, PngSixteenBits)
{
    // Samples are big-endian pairs, chosen to tell cutting from rounding: 00FF must give 00, where
    // scaling to the nearest 8-bit value would give 01, and FF01 must give FF rather than FE.
    PngLayout s{2, 1, PNG_COLOR_TYPE_RGB, 16, false, {{0x12, 0xAB, 0x00, 0xFF, 0xFF, 0x01, 0x80, 0x7F, 0x7F, 0x80, 0x00, 0x00}}, {}, {}};
    expect_decodes(png_file(s), 2, 1, {0xFF1200FFu, 0xFF807F00u}, "rgb16.png");
    PngLayout g{1, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 16, false, {{0xA0, 0x05, 0x33, 0xFF}}, {}, {}};
    expect_decodes(png_file(g), 1, 1, {0x33A0A0A0u}, "grey_alpha16.png");
}

// Sizes where some of the seven passes are empty, narrow or a single row.
TEST_F(DecodeFormats, PngInterlacedMatchesPlain)
{
    // In a 1 x 1 picture only the first Adam7 pass holds a pixel. At 1 x 9 the second, fourth and
    // sixth passes are empty because they start to the right of column 0.
    for (auto [w, h] : {std::pair{9, 7}, {1, 1}, {1, 9}, {9, 1}, {2, 2}, {4, 3}, {8, 8}, {17, 16}}) {
        std::vector<std::uint32_t> p;
        // The multiplier is odd, so the low 24 bits differ for every pixel and a misplaced one is
        // noticed. From i = 85 on the product spills into the top byte, which does no harm as that
        // byte is already 0xFF.
        for (int i = 0; i < w * h; ++i)
            p.push_back(0xFF000000u | static_cast<std::uint32_t>(i * 0x030507));
        PngLayout s = rgb_png(w, h, p);
        // The rows stay whole picture rows; png_write_image splits them into the passes.
        s.interlaced = true;
        expect_decodes(png_file(s), w, h, p, "adam7_" + std::to_string(w) + "x" + std::to_string(h) + ".png");
    }
}

// A PNG whose compressed stream goes on past its last row: the picture is the
// rows, and what follows is skipped rather than inflated.
TEST_F(DecodeFormats, PngCompressedDataAfterTheRowsIsSkipped)
{
    const std::uint8_t row[] = {0, 0x10, 0x20, 0x30}; // filter byte, then one RGB pixel
    const std::vector<std::uint8_t> zeros(1 << 20, 0);
    z_stream z{};
    ASSERT_EQ(deflateInit(&z, 9), Z_OK);
    Bytes stream(1 << 16);
    // Feeds n bytes to the compressor and appends what it gives to stream. It can be called
    // repeatedly, as z keeps the state and total_out marks where the next output goes.
    auto pour = [&](const std::uint8_t* in, std::size_t n, int flush) {
        z.next_in = const_cast<Bytef*>(in);
        z.avail_in = static_cast<uInt>(n);
        // With Z_FINISH, deflate has to be called again as long as it fills all the room it was
        // given; room left over means the stream is complete.
        do {
            if (z.total_out + 1024 > stream.size())
                stream.resize(stream.size() * 2);
            // Taken afresh from total_out on each turn, because the resize above may have moved
            // the buffer.
            z.next_out = stream.data() + z.total_out;
            z.avail_out = static_cast<uInt>(stream.size() - z.total_out);
            deflate(&z, flush);
        } while (z.avail_in > 0 || (flush == Z_FINISH && z.avail_out == 0));
    };
    pour(row, sizeof row, Z_NO_FLUSH);
    for (int i = 0; i < 64; ++i) // 64 MB after the row
        pour(zeros.data(), zeros.size(), Z_NO_FLUSH);
    // Finishing writes the stream's end and checksum, so the zlib data is whole and only its
    // length is unusual.
    pour(nullptr, 0, Z_FINISH);
    stream.resize(z.total_out);
    deflateEnd(&z);

    Bytes file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // Width 1, height 1, 8 bits per sample, colour type 2 (RGB), not interlaced: the rows need
    // just the four bytes of row.
    png_chunks::append_chunk(file, "IHDR", {0, 0, 0, 1, 0, 0, 0, 1, 8, 2, 0, 0, 0});
    // The stream split over two chunks, as encoders do.
    const auto half = static_cast<std::ptrdiff_t>(stream.size() / 2);
    // IDAT chunks join into one zlib stream, so the cut may fall at any byte; with an odd length
    // the second chunk gets the extra one.
    png_chunks::append_chunk(file, "IDAT", Bytes(stream.begin(), stream.begin() + half));
    png_chunks::append_chunk(file, "IDAT", Bytes(stream.begin() + half, stream.end()));
    // An empty chunk is 12 bytes: 4 of length, 4 of type and 4 of CRC. The resize below removes
    // exactly this chunk.
    png_chunks::append_chunk(file, "IEND", {});
    expect_decodes(file, 1, 1, {0xFF102030u}, "long_tail.png");

    // Cut before its end chunk it is still not a whole file.
    file.resize(file.size() - 12);
    Surface s;
    EXPECT_FALSE(decode_image_file(write_file(dir, "no_end.png", file), false, s));
}

TEST_F(DecodeFormats, BmpEightTwentyFourAndThirtyTwoBits)
{
    const std::vector<std::uint32_t> palette = {0x00102030u, 0x00FF0000u, 0x0000FF00u, 0x000000FFu};
    // Palette entries have a zero top byte, yet the pixels must be opaque: index 0, 0x00102030,
    // gives 0xFF102030. Each row is three indices and one padding byte.
    expect_decodes(bmp_file(3, 2, 8, {0, 1, 2, 3, 3, 1}, palette), 3, 2,
                   {0xFF102030u, 0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFF0000FFu, 0xFFFF0000u}, "p8.bmp");
    expect_decodes(bmp_file(3, 2, 24, PICTURE), 3, 2, opaque(PICTURE), "rgb24.bmp");
    // The header's height is negative here and the rows are stored top first; the picture expected
    // is the same as for the bottom-up file.
    expect_decodes(bmp_file(3, 2, 24, PICTURE, {}, true), 3, 2, opaque(PICTURE), "top_down24.bmp");
    expect_decodes(bmp_file(3, 2, 32, PICTURE), 3, 2, PICTURE, "argb32.bmp");
}

TEST_F(DecodeFormats, BmpRunLengthEightAndFourBits)
{
    const std::vector<std::uint32_t> palette = {0x00102030u, 0x00FF0000u, 0x0000FF00u, 0x000000FFu};
    // 7 x 3: runs, single pixels, odd run lengths for the half-byte packing.
    const std::vector<std::uint8_t> indices = {0, 0, 0, 1, 2, 2, 3, //
                                               3, 3, 3, 3, 3, 3, 3, //
                                               1, 0, 1, 0, 2, 2, 2};
    std::vector<std::uint32_t> expected;
    for (std::uint8_t i : indices)
        expected.push_back(0xFF000000u | palette[i]);
    // The same indices go through all four encodings. The first row is runs of 3, 1, 2 and 1; with
    // absolute its first three pixels become a literal stretch and runs follow from the fourth. At
    // 4 bits an odd run ends on half a byte.
    for (int bpp : {8, 4})
        for (bool absolute : {false, true}) {
            const std::string name = "rle" + std::to_string(bpp) + (absolute ? "_absolute" : "") + ".bmp";
            expect_decodes(bmp_rle_file(7, 3, bpp, indices, palette, absolute), 7, 3, expected, name);
        }
    // A long row spends runs of the longest length.
    const std::vector<std::uint8_t> wide(600, 2);
    // A run's length is one byte, so 600 equal pixels are stored as runs of 255, 255 and 90, which
    // must join up within the one row.
    expect_decodes(bmp_rle_file(600, 1, 8, wide, palette), 600, 1,
                   std::vector<std::uint32_t>(600, 0xFF000000u | palette[2]), "rle8_wide.bmp");
}

TEST_F(DecodeFormats, TgaRawAndRunLength)
{
    expect_decodes(tga_file(3, 2, false, PICTURE), 3, 2, opaque(PICTURE), "raw24.tga");
    std::vector<std::uint32_t> runs = {0xFF112233u, 0xFF112233u, 0xFF112233u, 0x80445566u, 0xFF000000u,
                                       0x00FFFFFFu, 0x00FFFFFFu, 0x20010203u, 0x20010203u, 0x20010203u};
    // Runs stop at the row's end. The first row is a run of three (packet byte 0x82) and two raw
    // packets, the second a run of two (0x81) and a run of three. The alphas differ, so the fourth
    // byte is checked too.
    expect_decodes(tga_file(5, 2, true, runs), 5, 2, runs, "rle32.tga");
}

// The bytes name the format, not the file name; PNG and TGA wait for their switches.
TEST_F(DecodeFormats, FormatComesFromTheBytesAndDecodersAreSwitchedOn)
{
    expect_decodes(png_file(rgb_png(3, 2, PICTURE)), 3, 2, opaque(PICTURE), "really_png.bmp");
    expect_decodes(bmp_file(3, 2, 24, PICTURE), 3, 2, opaque(PICTURE), "really_bmp.tga");

    rt::testing::reset(); // switches them off again
    const std::string png = write_file(dir, "a.png", png_file(rgb_png(3, 2, PICTURE)));
    const std::string tga = write_file(dir, "a.tga", tga_file(3, 2, false, PICTURE));
    const std::string bmp = write_file(dir, "a.bmp", bmp_file(3, 2, 24, PICTURE));
    Surface s;
    EXPECT_FALSE(decode_image_file(png, false, s));
    EXPECT_FALSE(decode_image_file(tga, false, s));
    EXPECT_TRUE(decode_image_file(bmp, false, s)) << "BMP is always read";
    // Each switch acts alone: with TGA on, the PNG must still be refused until its own switch is
    // set.
    rt::image_use_tga();
    EXPECT_TRUE(decode_image_file(tga, false, s));
    EXPECT_FALSE(decode_image_file(png, false, s));
    rt::image_use_png();
    EXPECT_TRUE(decode_image_file(png, false, s));
}

// Loading through the numbered objects: the file's sizes, alpha only for
// own-alpha sprites, and a failed load leaving the number empty.
TEST_F(DecodeFormats, SpritesAndImagesLoadFromFiles)
{
    rt::display::state().screen.allocate(4, 4);
    const std::string path = write_file(dir, "pic.png", png_file([] {
        PngLayout s{3, 2, PNG_COLOR_TYPE_RGBA, 8, false, {}, {}, {}};
        for (int y = 0; y < 2; ++y) {
            Bytes r;
            for (int x = 0; x < 3; ++x) {
                const std::uint32_t p = PICTURE[y * 3 + x];
                r.insert(r.end(), {std::uint8_t(p >> 16), std::uint8_t(p >> 8), std::uint8_t(p), std::uint8_t(p >> 24)});
            }
            s.rows.push_back(r);
        }
        return s;
    }()));
    // Only this load asks for its own alpha; sprite 2 and image 3 come from the same file and must
    // have it dropped.
    ASSERT_NE(rt::sprite_load(1, path, rt::SPRITE_TEXTURE | rt::SPRITE_OWN_ALPHA), 0);
    ASSERT_NE(rt::sprite_load(2, path), 0);
    ASSERT_NE(rt::image_load(3, path), 0);
    EXPECT_EQ(rt::sprite_width(1), 3);
    EXPECT_EQ(rt::sprite_height(2), 2);
    EXPECT_EQ(rt::image_width(3), 3);
    EXPECT_TRUE(rt::display::state().sprites.get(1)->texture && rt::display::state().sprites.get(1)->own_alpha);
    EXPECT_EQ(pixels_of(*rt::display::state().sprites.get(1)), PICTURE);
    EXPECT_EQ(pixels_of(*rt::display::state().sprites.get(2)), without_alpha(PICTURE));
    EXPECT_EQ(pixels_of(*rt::display::state().images.get(3)), without_alpha(PICTURE));
    rt::draw_begin(rt::image_output(3));
    // Point (1, 0) is the second pixel of the top row, 0x80FF0000, read back as plain red. A
    // flipped picture or swapped red and blue would fail here.
    EXPECT_EQ(rt::draw_point(1, 0), rt::rgb(255, 0, 0));
    rt::draw_end();

    // Numbers 1 and 3 are in use at this point, so the zero sizes below show that a failed load
    // drops the old picture instead of keeping it.
    EXPECT_EQ(rt::sprite_load(1, dir + "/missing.png"), 0);
    EXPECT_EQ(rt::image_load(3, dir + "/missing.png"), 0);
    EXPECT_EQ(rt::sprite_width(1), 0);
    EXPECT_EQ(rt::image_height(3), 0);
}

// The largest side allowed loads; one pixel more does not.
TEST_F(DecodeFormats, SidesUpToTheLimitLoad)
{
    // The other side is kept at 1, so files at the limit stay small. Width is tried with PNG and
    // BMP, height with TGA.
    const int limit = rt::display::MAX_SURFACE_SIDE;
    Surface s;
    EXPECT_TRUE(decode_image_file(write_file(dir, "wide.png", png_file(rgb_png(limit, 1, std::vector<std::uint32_t>(limit, 0xFF0000FFu)))), false, s));
    EXPECT_EQ(s.width, limit);
    Surface b;
    EXPECT_TRUE(decode_image_file(write_file(dir, "wide.bmp", bmp_file(limit, 1, 24, std::vector<std::uint32_t>(limit, 0))), false, b));
    EXPECT_EQ(b.width, limit);
    Surface g;
    EXPECT_TRUE(decode_image_file(write_file(dir, "tall.tga", tga_file(1, limit, false, std::vector<std::uint32_t>(limit, 0))), false, g));
    EXPECT_EQ(g.height, limit);
    // Shared by the three refused files, so the width check after them would show a size left
    // behind by the last one.
    Surface t;
    EXPECT_FALSE(decode_image_file(write_file(dir, "wider.png", png_file(rgb_png(limit + 1, 1, std::vector<std::uint32_t>(limit + 1, 0)))), false, t));
    EXPECT_FALSE(decode_image_file(write_file(dir, "wider.bmp", bmp_file(limit + 1, 1, 24, std::vector<std::uint32_t>(limit + 1, 0))), false, t));
    EXPECT_FALSE(decode_image_file(write_file(dir, "taller.tga", tga_file(1, limit + 1, false, std::vector<std::uint32_t>(limit + 1, 0))), false, t));
    EXPECT_EQ(t.width, 0) << "the surface is left untouched";
}

} // namespace
