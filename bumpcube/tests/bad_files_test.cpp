// The program run headless on pictures that do not fit its 256x256 texture:
// a 512x512 height map with a 16x16 colour map (and the other way round),
// pictures of one pixel, and files that are no picture at all. Each run
// goes to its frame limit and ends with 0, showing the cube's edges and,
// where the height map covers the texture, its lit faces.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <functional>
#include <string>

#include "runtime/testing.h"

namespace fs = std::filesystem;
using rt::testing::Picture;

namespace {

// ---------------------------------------------------------------- small PNG files

std::uint32_t crc_of(const std::string& bytes)
{
    std::uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : bytes) {
        c ^= b;
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return ~c;
}

void put_be32(std::string& out, std::uint32_t v)
{
    for (int i = 3; i >= 0; --i) out.push_back(static_cast<char>(v >> (8 * i)));
}

void put_chunk(std::string& out, const char* type, const std::string& data)
{
    put_be32(out, static_cast<std::uint32_t>(data.size()));
    const std::string body = std::string(type, 4) + data;
    out += body;
    put_be32(out, crc_of(body));
}

// An 8-bit RGB PNG whose pixel (x, y) is colour(x, y), 0x00RRGGBB, its rows
// kept in stored (uncompressed) deflate blocks.
std::string png_of(int w, int h, const std::function<std::uint32_t(int, int)>& colour)
{
    std::string raw;
    for (int y = 0; y < h; ++y) {
        raw.push_back(0);  // no filter
        for (int x = 0; x < w; ++x) {
            const std::uint32_t c = colour(x, y);
            raw += {static_cast<char>(c >> 16), static_cast<char>(c >> 8), static_cast<char>(c)};
        }
    }
    std::string z = {0x78, 0x01};
    for (std::size_t at = 0; at < raw.size(); at += 65535) {
        const std::size_t n = std::min<std::size_t>(65535, raw.size() - at);
        z.push_back(at + n >= raw.size() ? 1 : 0);
        z += {static_cast<char>(n), static_cast<char>(n >> 8), static_cast<char>(~n), static_cast<char>(~n >> 8)};
        z.append(raw, at, n);
    }
    std::uint32_t a = 1, b = 0;
    for (unsigned char c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    put_be32(z, (b << 16) | a);

    std::string png = "\x89PNG\r\n\x1a\n";
    std::string header;
    put_be32(header, static_cast<std::uint32_t>(w));
    put_be32(header, static_cast<std::uint32_t>(h));
    header += {8, 2, 0, 0, 0};
    put_chunk(png, "IHDR", header);
    put_chunk(png, "IDAT", z);
    put_chunk(png, "IEND", "");
    return png;
}

// Round bumps on a grid, 32 pixels apart: grey levels that make slopes.
std::uint32_t bumps(int x, int y)
{
    const int dx = x % 32 - 16, dy = y % 32 - 16;
    const int grey = std::max(0, 255 - (dx * dx + dy * dy));
    return static_cast<std::uint32_t>(grey * 0x010101);
}

std::uint32_t colours(int x, int y) { return static_cast<std::uint32_t>((x * 16) << 16 | (y * 16) << 8 | 0x80); }

// ---------------------------------------------------------------- what the frames show

constexpr std::uint32_t EDGE = 0x006464FF;  // the cube's edges, rgb(100, 100, 255)

// The cube's eight corners in the first frame.
constexpr int CORNERS[8][2] = {{396, 270}, {624, 272}, {621, 500}, {394, 497},
                               {609, 291}, {423, 289}, {421, 475}, {607, 477}};

// Pixels of a box well inside the cube's outline that are neither black,
// edge nor wave grid: the lit texture.
int texture_inside(const Picture& p, bool grey_only = false)
{
    int n = 0;
    for (int y = 300; y < 470; ++y)
        for (int x = 430; x < 590; ++x) {
            const std::uint32_t c = p.at(x, y);
            const bool grey = (c >> 16) == (c & 255) && ((c >> 8) & 255) == (c & 255);
            n += c != 0 && c != EDGE && ((c >> 8) & 255) != 250 && (grey || !grey_only);
        }
    return n;
}

struct PictureFile {
    enum Kind { Png, Text, Empty, Folder, Cut } kind;
    int w = 0, h = 0;
    std::function<std::uint32_t(int, int)> colour = nullptr;
};

void make(const fs::path& path, const PictureFile& f)
{
    switch (f.kind) {
    case PictureFile::Png:
        std::ofstream(path, std::ios::binary) << png_of(f.w, f.h, f.colour);
        break;
    case PictureFile::Cut: {
        const std::string whole = png_of(f.w, f.h, f.colour);
        std::ofstream(path, std::ios::binary) << whole.substr(0, whole.size() / 2);
        break;
    }
    case PictureFile::Text:
        std::ofstream(path) << "relief de la surface\n";
        break;
    case PictureFile::Empty:
        std::ofstream(path).close();
        break;
    case PictureFile::Folder:
        fs::create_directories(path);
        break;
    }
}

struct Case {
    const char* name;
    PictureFile bump;
    PictureFile diffuse;
    bool lit;   // the height map covers the texture: the faces show it lit
    bool grey;  // the colour map ends short of the faces' middle, which reads black there: lit in greys only
    friend void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }
};

class BadPictures : public ::testing::TestWithParam<Case> {};

TEST_P(BadPictures, RunToTheFrameLimitAndShowTheCube)
{
    const Case& c = GetParam();
    const fs::path dir = fs::path(ATELIER_TEST_OUTPUT_DIR) / "bumpcube_bad_files" / c.name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    make(dir / "Bump.png", c.bump);
    make(dir / "Diffuse.png", c.diffuse);

    const rt::testing::Run run = rt::testing::run_program(ATELIER_BIN_DIR "/bumpcube", dir.string(), "",
                                                          {{"ATELIER_FRAMES", "3"}, {"ATELIER_CAPTURE_FRAMES", "1-3"}});
    ASSERT_EQ(run.exit_code, 0) << run.stderr_text;
    EXPECT_EQ(run.stderr_text, "");
    Picture first, third;
    ASSERT_TRUE(run.frame(1, first));
    ASSERT_TRUE(run.frame(3, third));
    ASSERT_EQ(first.width, 1024);
    ASSERT_EQ(first.height, 768);
    for (const auto& corner : CORNERS) EXPECT_EQ(first.at(corner[0], corner[1]), EDGE) << corner[0] << "," << corner[1];
    EXPECT_EQ(texture_inside(first), 0) << "no face is drawn in the first frame";
    if (c.lit) {
        EXPECT_GT(texture_inside(third), 160 * 170 / 10);
        if (c.grey) {
            EXPECT_EQ(texture_inside(third, true), texture_inside(third)) << "the faces show colours that are not there";
        }
    } else {
        // Texels beyond the height map are never lit and stay black.
        EXPECT_EQ(texture_inside(third), 0) << "the middle of the faces is black";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadPictures,
    ::testing::Values(
        Case{"large_height_map_tiny_colour_map", {PictureFile::Png, 512, 512, bumps}, {PictureFile::Png, 16, 16, colours},
             true, true},
        Case{"tiny_height_map_large_colour_map", {PictureFile::Png, 16, 16, bumps}, {PictureFile::Png, 512, 512, colours},
             false, false},
        Case{"one_pixel_each", {PictureFile::Png, 1, 1, bumps}, {PictureFile::Png, 1, 1, colours}, false, false},
        Case{"height_map_of_text_colour_map_empty", {PictureFile::Text}, {PictureFile::Empty}, false, false},
        Case{"height_map_a_folder_colour_map_cut", {PictureFile::Folder}, {PictureFile::Cut, 256, 256, colours}, false, false},
        Case{"height_map_cut_colour_map_a_folder", {PictureFile::Cut, 256, 256, bumps}, {PictureFile::Folder}, false, false}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
