// Shared set-up of the editor's in-process tests: a fresh runtime with a
// scripted input, every editor global back to its start value, and the
// editor started in an empty folder (so every sprite is absent until a test
// makes the ones it needs).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "isoedit.h"
#include "runtime/testing.h"

namespace isoedit_test {

inline std::string scratch_dir(const std::string& name)
{
    const std::filesystem::path dir = std::filesystem::path(ATELIER_TEST_OUTPUT_DIR) / "isoedit" / name;
    std::filesystem::create_directories(dir);
    return dir.string();
}

// The name of the running test, usable as a file name.
inline std::string test_name()
{
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    for (char& ch : name)
        if (ch == '/')
            ch = '_';
    return name;
}

inline void reset_globals()
{
    using namespace isoedit;
    screen_width = screen_height = last_event = 0;
    map = rt::Grid<MapCell>();
    place_x = place_y = rows_placed = 0;
    camera_x = camera_y = picked_column = picked_row = view_map_x = view_map_y = 0;
    brush_tile = brush_size = 0;
    minimap_scale_x = minimap_scale_y = 0.0f;
    minimap_colour = 0;
    tiles_across = tiles_down = 0;
    view_marker_origin_x = view_marker_origin_y = 0.0f;
}

// Restarts the runtime with the input script (may be empty) and starts the
// editor in an empty folder.
inline void start_editor(const std::string& script = "")
{
    const std::string dir = scratch_dir(test_name());
    const std::string script_path = dir + "/input.script";
    std::ofstream(script_path) << script;
    rt::testing::reset({{"ATELIER_SCRIPT", script_path}});
    std::filesystem::current_path(dir);
    reset_globals();
    ASSERT_TRUE(isoedit::start_up());
}

// Takes the snapshots of the current frame.
inline void examine()
{
    rt::key_examine();
    rt::mouse_examine();
}

// Presents the current frame and takes the snapshots of the next.
inline void next_frame()
{
    rt::screen_flip();
    examine();
}

// Makes sprite n a solid block of one colour (never the key colour).
inline void make_solid_sprite(int n, int width, int height, rt::Colour colour)
{
    rt::sprite_create(n, width, height);
    rt::draw_begin(rt::sprite_output(n));
    rt::draw_box(0, 0, width, height, colour);
    rt::draw_end();
}

// A pixel of the back buffer as a Colour.
inline rt::Colour screen_point(int x, int y)
{
    rt::draw_begin(rt::screen_output());
    const rt::Colour c = rt::draw_point(x, y);
    rt::draw_end();
    return c;
}

inline rt::Colour minimap_point(int x, int y)
{
    rt::draw_begin(rt::image_output(isoedit::MINIMAP_IMAGE));
    const rt::Colour c = rt::draw_point(x, y);
    rt::draw_end();
    return c;
}

// Every placed cell set to one tile.
inline void fill_map(int tile)
{
    for (int c = 1; c <= isoedit::MAP_COLUMNS; ++c)
        for (int r = 1; r <= isoedit::MAP_ROWS; ++r)
            isoedit::map(c, r).sprite = tile;
}

} // namespace isoedit_test
