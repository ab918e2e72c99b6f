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

#include "fixture.h"
#include "runtime/testing.h"

namespace fs = std::filesystem;
using rt::testing::Picture;

namespace {

// ---------------------------------------------------------------- small PNG files

// An 8-bit RGB PNG whose pixel (x, y) is colour(x, y), 0x00RRGGBB.
std::string png_of(int w, int h, const std::function<std::uint32_t(int, int)>& colour)
{
    Picture picture;
    picture.width = w;
    picture.height = h;
    picture.pixels.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            picture.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)] =
                colour(x, y);
    return rt::testing::png_bytes(picture);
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
