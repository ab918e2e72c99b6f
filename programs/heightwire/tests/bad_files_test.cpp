// heightwire given a file that holds no bitmap it can read: a text file, a
// text starting with the bitmap's magic letters, an empty file, a PNG (which
// the program does not enable), a folder. The image stays absent, every
// height becomes 255, and the program runs its frames and ends with 0,
// showing the whole mesh lifted.
#include "fixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using rt::testing::Picture;


struct Case {
    const char* what;
    const char* name; // as the requester gives it back, below the scratch folder
};

const Case CASES[] = {
    {"text", "notes.bmp"},
    {"text starting with BM", "BMW.bmp"},
    {"zero bytes", "empty.bmp"},
    {"a PNG picture", "picture.bmp"},
    {"a folder", "folder"},
    {"a folder named like a bitmap", "heights.bmp"},
    {"a folder, trailing separator", "heights.bmp\\"},
};

std::filesystem::path make_bad_files()
{
    const auto dir = scratch_dir("bad_files");
    std::ofstream(dir / "notes.bmp") << "Hauteurs du relief\r\n128 x 128, niveaux de gris\r\n";
    std::ofstream(dir / "BMW.bmp") << "BMW 320i, 1984\n";
    std::ofstream(dir / "empty.bmp").close();
    // The signature and header of an 8-bit grey 128x128 PNG: a picture, but not a bitmap.
    const unsigned char png[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                                 0, 0, 0, 128, 0, 0, 0, 128, 8, 0, 0, 0, 0, 0xE6, 0x55, 0x3E, 0x17};
    std::ofstream(dir / "picture.bmp", std::ios::binary).write(reinterpret_cast<const char*>(png), sizeof png);
    std::filesystem::create_directories(dir / "folder");
    std::filesystem::create_directories(dir / "heights.bmp");
    return dir;
}

std::string program_path(const std::filesystem::path& dir, const char* name)
{
    return dir.string() + "\\" + name;
}

TEST(HeightwireBadFiles, EveryHeightIs255)
{
    const auto dir = make_bad_files();
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.what);
        reset_heightwire();
        EXPECT_EQ(rt::image_load(heightwire::HEIGHT_IMAGE, program_path(dir, c.name)), 0);
        EXPECT_EQ(rt::image_width(heightwire::HEIGHT_IMAGE), 0);
        heightwire::read_heights();
        int wrong = 0;
        for (int r = 1; r <= heightwire::MESH_SIZE; ++r)
            for (int col = 1; col <= heightwire::MESH_SIZE; ++col)
                wrong += heightwire::mesh(col, r).z != 255.0f;
        EXPECT_EQ(wrong, 0) << "points not at 255";
    }
}

// The first frame of a mesh lifted by 255 everywhere, drawn in this process.
std::vector<std::uint32_t> lifted_mesh_frame()
{
    reset_heightwire();
    rt::screen_init();
    rt::screen_open(heightwire::SCREEN_WIDTH, heightwire::SCREEN_HEIGHT, 32, "");
    for (int r = 1; r <= heightwire::MESH_SIZE; ++r)
        for (int c = 1; c <= heightwire::MESH_SIZE; ++c)
            heightwire::mesh(c, r).z = 255.0f;
    heightwire::build_mesh();
    rt::screen_clear(rt::rgb(0, 0, 0));
    heightwire::render_mesh();
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(heightwire::SCREEN_WIDTH) * heightwire::SCREEN_HEIGHT);
    rt::draw_begin(rt::screen_output());
    for (int y = 0; y < heightwire::SCREEN_HEIGHT; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(rt::draw_buffer() +
                                                                static_cast<std::ptrdiff_t>(y) * rt::draw_buffer_pitch());
        for (int x = 0; x < heightwire::SCREEN_WIDTH; ++x)
            pixels[static_cast<std::size_t>(y) * heightwire::SCREEN_WIDTH + x] = row[x] & 0x00FFFFFFu;
    }
    rt::draw_end();
    return pixels;
}

TEST(HeightwireBadFiles, TheProgramRunsAndShowsTheLiftedMesh)
{
    const auto dir = make_bad_files();
    const std::vector<std::uint32_t> expected = lifted_mesh_frame();
    ASSERT_NE(std::count(expected.begin(), expected.end(), 0x00FFFFFFu), 0) << "the lifted mesh shows lines";
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.what);
        // Three frames, Escape held in the third.
        const rt::testing::Run run =
            rt::testing::run_program(ATELIER_BIN_DIR "/heightwire", scratch_dir("bad_files_run").string(),
                                     "3 key 1 down\n", {{"ATELIER_OPEN_FILE", program_path(dir, c.name)},
                                                        {"ATELIER_CAPTURE_FRAMES", "1-3"}});
        EXPECT_EQ(run.exit_code, 0) << run.stderr_text;
        EXPECT_EQ(run.stderr_text, ATTENTION) << "nothing reported beyond the opening box";
        for (int n = 1; n <= 3; ++n) {
            Picture frame;
            ASSERT_TRUE(run.frame(n, frame)) << "frame " << n;
            ASSERT_EQ(frame.width, heightwire::SCREEN_WIDTH);
            ASSERT_EQ(frame.height, heightwire::SCREEN_HEIGHT);
            EXPECT_TRUE(frame.pixels == expected) << "frame " << n << " is not the mesh lifted by 255";
        }
        Picture after;
        EXPECT_FALSE(run.frame(4, after)) << "Escape ends the program after frame 3";
    }
}

} // namespace
