// Shared helpers of the tank tests: a scratch folder per test, the runtime
// and the program's globals put back to their start, a headless screen and
// an input script.
#pragma once

#include "tanks.h"

#include "runtime/runtime.h"
#include "runtime/testing.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace tanks_test {

namespace fs = std::filesystem;

// A fresh, empty folder named after the running test.
inline fs::path scratch_folder()
{
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    for (char& c : name)
        if (c == '/')
            c = '_';
    const fs::path folder = fs::path(ATELIER_TEST_OUTPUT_DIR) / "tanks" / name;
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

inline void write_file(const fs::path& path, const std::string& bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

// Empties the program's lists and sets its variables as before start-up.
inline void reset_program()
{
    tanks::selected_tank = 0;
    tanks::camera_x = 0;
    tanks::camera_y = 0;
    tanks::shadow_pass = 1;
    tanks::catalogue.clear();
    tanks::tank_list.clear();
    tanks::particle_list.clear();
}

// The runtime at its start with the given input script (may be empty), the
// program's state cleared, the quad layer started and a 1024x768 screen open. The script file goes
// into folder.
inline void start_runtime(const fs::path& folder, const std::string& script = "")
{
    std::map<std::string, std::string> settings;
    if (!script.empty()) {
        const fs::path path = folder / "input.script";
        write_file(path, script);
        settings["ATELIER_SCRIPT"] = path.string();
    }
    rt::testing::reset(settings);
    reset_program();
    rt::screen_init();
    rt::quad_init();
    rt::screen_open(tanks::SCREEN_WIDTH, tanks::SCREEN_HEIGHT, 32, "");
    rt::sprite_set_transparent(-1, rt::rgb(255, 0, 255));
}

// The pixel 0x00RRGGBB of the back buffer at (x, y).
inline std::uint32_t screen_pixel(int x, int y)
{
    rt::draw_begin(rt::screen_output());
    const auto* row = rt::draw_buffer() + static_cast<std::size_t>(y) * rt::draw_buffer_pitch();
    const std::uint32_t pixel = reinterpret_cast<const std::uint32_t*>(row)[x] & 0x00FFFFFFu;
    rt::draw_end();
    return pixel;
}

// A copy of the whole back buffer, 0x00RRGGBB row by row.
inline std::vector<std::uint32_t> screen_pixels()
{
    std::vector<std::uint32_t> pixels;
    rt::draw_begin(rt::screen_output());
    const int pitch = rt::draw_buffer_pitch();
    for (int y = 0; y < rt::screen_height(); ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(rt::draw_buffer() + static_cast<std::size_t>(y) * pitch);
        for (int x = 0; x < rt::screen_width(); ++x)
            pixels.push_back(row[x] & 0x00FFFFFFu);
    }
    rt::draw_end();
    return pixels;
}

// A texture sprite of one colour (a Colour 0x00BBGGRR) with a quad of the same number.
inline void make_plain_sprite(int n, int width, int height, rt::Colour colour)
{
    rt::sprite_create(n, width, height, rt::SPRITE_TEXTURE);
    rt::draw_begin(rt::sprite_output(n));
    rt::draw_box(0, 0, width, height, colour);
    rt::draw_end();
    rt::quad_create(n, n);
}

constexpr std::uint32_t RED = 0xFF0000;
constexpr std::uint32_t GREEN = 0x00FF00;
constexpr std::uint32_t BLUE = 0x0000FF;
constexpr std::uint32_t WHITE = 0xFFFFFF;
constexpr std::uint32_t BLACK = 0x000000;

} // namespace tanks_test
