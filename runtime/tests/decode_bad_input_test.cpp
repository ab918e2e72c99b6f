// Files that are not whole images load as absent, without a crash or a
// message: missing, empty, folders, cut short, corrupt, or announcing a side
// over the limit.
#include "decode_fixture.h"

#include "display/state.h"
#include "runtime/runtime.h"
#include "runtime/testing.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <filesystem>
#include <fstream>

namespace {

using namespace decode_test;
using rt::display::decode_image_file;
using rt::display::Surface;

const std::vector<std::uint32_t> PICTURE = {0xFF102030u, 0x80FF0000u, 0x0000FF00u,
                                            0xFF0000FFu, 0x40FFFFFFu, 0xFF000000u};

class DecodeBadInput : public ::testing::Test {
protected:
    void SetUp() override
    {
        rt::testing::reset();
        rt::image_use_png();
        rt::image_use_tga();
        dir = scratch_dir(::testing::UnitTest::GetInstance()->current_test_info()->name());
        ::testing::internal::CaptureStderr();
    }
    void TearDown() override { EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << "decoders stay quiet"; }

    // True when the bytes, written to a file, decode; the output surface must
    // stay as it was on failure.
    bool decodes(const Bytes& bytes, const std::string& name = "file")
    {
        Surface s;
        s.allocate(1, 1);
        s.pixels[0] = 0x12345678u;
        const bool ok = decode_image_file(write_file(dir, name, bytes), false, s);
        if (!ok) {
            EXPECT_TRUE(s.width == 1 && s.pixels[0] == 0x12345678u) << name << ": surface touched";
        }
        return ok;
    }

    std::string dir;
};

TEST_F(DecodeBadInput, MissingEmptyAndFolderPaths)
{
    Surface s;
    EXPECT_FALSE(decode_image_file(dir + "/no_such_file.png", false, s));
    EXPECT_FALSE(decode_image_file(dir, false, s)) << "a folder";
    EXPECT_FALSE(decode_image_file("", false, s));
    EXPECT_FALSE(decodes({}, "empty.bmp"));
    EXPECT_FALSE(decodes({'B'}, "one_byte.bmp"));
    EXPECT_FALSE(decodes({'B', 'M'}, "magic_only.bmp"));
    EXPECT_FALSE(decodes({0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}, "signature_only.png"));
}

// Every whole fixture decodes, and every shorter prefix of it does not.
TEST_F(DecodeBadInput, TruncatedFilesAreAbsent)
{
    PngLayout palette{4, 2, PNG_COLOR_TYPE_PALETTE, 2, false, {{0b00011000}, {0b10100100}},
                    {{255, 0, 255}, {10, 20, 30}, {200, 100, 50}}, {0, 128}};
    PngLayout interlaced = rgb_png(3, 2, PICTURE);
    interlaced.interlaced = true;
    const std::pair<const char*, Bytes> files[] = {
        {"rgb.png", png_file(rgb_png(3, 2, PICTURE))},
        {"palette.png", png_file(palette)},
        {"interlaced.png", png_file(interlaced)},
        {"p8.bmp", bmp_file(3, 2, 8, {0, 1, 2, 2, 1, 0}, {0x102030u, 0xFF0000u, 0x00FF00u})},
        {"rgb24.bmp", bmp_file(3, 2, 24, PICTURE)},
        {"argb32.bmp", bmp_file(3, 2, 32, PICTURE)},
        {"raw.tga", tga_file(3, 2, false, PICTURE)},
        {"rle.tga", tga_file(3, 2, true, {1, 1, 1, 2, 3, 3})},
        {"rle8.bmp", bmp_rle_file(3, 2, 8, {0, 1, 1, 2, 2, 2}, {0x102030u, 0xFF0000u, 0x00FF00u}, true)},
        {"rle4.bmp", bmp_rle_file(3, 2, 4, {0, 1, 1, 2, 2, 2}, {0x102030u, 0xFF0000u, 0x00FF00u})},
    };
    for (const auto& [name, bytes] : files) {
        ASSERT_TRUE(decodes(bytes, name)) << name << " whole";
        for (std::size_t cut = 1; cut < bytes.size(); ++cut)
            ASSERT_FALSE(decodes(Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut)), name))
                << name << " cut to " << cut << " of " << bytes.size() << " bytes";
    }
}

TEST_F(DecodeBadInput, CorruptFilesAreAbsent)
{
    Bytes png = png_file(rgb_png(3, 2, PICTURE));
    png[png.size() - 20] ^= 0x5A; // inside the compressed data: its check fails
    EXPECT_FALSE(decodes(png, "bad_crc.png"));
    Bytes garbage = png_file(rgb_png(3, 2, PICTURE));
    for (std::size_t i = 8; i < garbage.size(); ++i)
        garbage[i] = static_cast<std::uint8_t>(i * 37);
    EXPECT_FALSE(decodes(garbage, "garbage.png"));

    Bytes header = bmp_file(3, 2, 24, PICTURE);
    header[14] = 99; // no such header size
    EXPECT_FALSE(decodes(header, "header.bmp"));
    Bytes depth = bmp_file(3, 2, 24, PICTURE);
    depth[28] = 7; // no such bit count
    EXPECT_FALSE(decodes(depth, "depth.bmp"));
    Bytes rle = bmp_file(3, 2, 8, {0, 0, 0, 0, 0, 0}, {0});
    rle[30] = 2; // run-length with four bits a pixel, but eight
    EXPECT_FALSE(decodes(rle, "rle4_of_8_bits.bmp"));

    Bytes tga = tga_file(3, 2, false, PICTURE);
    tga[2] = 7; // no such image type
    EXPECT_FALSE(decodes(tga, "type.tga"));
    EXPECT_FALSE(decodes(Bytes(40, 0), "zeros.tga"));
}

// Bytes this process has read so far, by any means.
long long bytes_read_by_process()
{
    std::ifstream io("/proc/self/io");
    for (std::string name; io >> name;) {
        long long value = 0;
        io >> value;
        if (name == "rchar:")
            return value;
    }
    return -1;
}

// A file whose first bytes name no decoder is refused from them alone: its
// size does not matter, as nothing more of it is read.
TEST_F(DecodeBadInput, NonImagesAreRefusedFromTheirFirstBytes)
{
    ASSERT_GE(bytes_read_by_process(), 0) << "no /proc/self/io";
    const std::uintmax_t large = 64u << 20;
    const std::pair<const char*, Bytes> starts[] = {
        {"zeros.png", {}},
        {"text.bmp", {'h', 'e', 'l', 'l', 'o'}},
        {"gif.tga", {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0}},
        {"elf.png", {0x7F, 'E', 'L', 'F', 2, 1, 1}},
    };
    for (const auto& [name, start] : starts) {
        const std::string path = write_file(dir, name, start);
        std::filesystem::resize_file(path, large); // sparse: costs no disk
        const long long before = bytes_read_by_process();
        Surface s;
        EXPECT_FALSE(decode_image_file(path, false, s)) << name;
        EXPECT_LT(bytes_read_by_process() - before, 1 << 20) << name << " was read whole";
    }
}

// A PNG header chunk for w x h, RGB 8 bits, with a correct checksum.
Bytes png_header_only(std::uint32_t w, std::uint32_t h)
{
    Bytes b{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    for (std::uint32_t v : {w, h})
        b.insert(b.end(), {std::uint8_t(v >> 24), std::uint8_t(v >> 16), std::uint8_t(v >> 8), std::uint8_t(v)});
    b.insert(b.end(), {8, 2, 0, 0, 0});
    const std::uint32_t crc = static_cast<std::uint32_t>(crc32(0, b.data() + 12, 17));
    b.insert(b.end(), {std::uint8_t(crc >> 24), std::uint8_t(crc >> 16), std::uint8_t(crc >> 8), std::uint8_t(crc)});
    return b;
}

// Headers announcing huge pictures in small files are refused from the header
// alone (the whole-size allocation would be gigabytes).
TEST_F(DecodeBadInput, OversizeHeadersAreRefused)
{
    EXPECT_FALSE(decodes(png_header_only(16385, 1), "wide.png"));
    EXPECT_FALSE(decodes(png_header_only(1, 100000), "tall.png"));
    EXPECT_FALSE(decodes(png_header_only(0x7FFFFFFF, 0x7FFFFFFF), "huge.png"));
    EXPECT_FALSE(decodes(png_header_only(16384, 16384), "allowed_size_but_no_data.png"));

    Bytes bmp = bmp_file(1, 1, 24, {0});
    for (auto [w, h] : {std::pair{20000, 1}, {1, 20000}, {16384, 16384}, {1, -20000}}) {
        Bytes b = bmp;
        for (int i = 0; i < 4; ++i) {
            b[18 + i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(w) >> (8 * i));
            b[22 + i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(h) >> (8 * i));
        }
        EXPECT_FALSE(decodes(b, "big.bmp")) << w << " x " << h;
    }
    Bytes tga = tga_file(1, 1, false, {0});
    tga[12] = 0xFF;
    tga[13] = 0xFF; // 65535 wide
    EXPECT_FALSE(decodes(tga, "wide.tga"));
}

} // namespace
