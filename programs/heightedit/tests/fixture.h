// Test helpers: heightedit's globals back to their start values, scripts and pixel grabs.
#pragma once

#include "heightedit.h"
#include "runtime/testing.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

inline void reset_heightedit(const std::map<std::string, std::string>& settings = {})
{
    rt::testing::reset(settings);
    heightedit::Map = {};
    heightedit::sel_x = heightedit::sel_y = 1;
    heightedit::key_latch = 0;
    heightedit::place_x = heightedit::place_y = heightedit::rows_placed = 0;
}

// Starts the program in-process with an input script.
inline void start_with_script(const std::string& name, const std::string& script)
{
    const auto dir = std::filesystem::path(ATELIER_TEST_OUTPUT_DIR) / "heightedit";
    std::filesystem::create_directories(dir);
    const auto path = dir / (name + ".txt");
    std::ofstream(path) << script;
    reset_heightedit({{"ATELIER_SCRIPT", path.string()}});
    heightedit::start_up();
}

// The Colours of a w x h block of a target, row by row.
inline std::vector<rt::Colour> grab(rt::Handle target, int x, int y, int w, int h)
{
    std::vector<rt::Colour> out;
    rt::draw_begin(target);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            out.push_back(rt::draw_point(x + i, y + j));
    rt::draw_end();
    return out;
}
