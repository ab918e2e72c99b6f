// Test helpers: heightwire's globals back to their start values, and small BMP files.
#pragma once

#include "heightwire.h"
#include "runtime/testing.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

// The box heightwire opens to ask for its picture, as the headless run reports it.
inline const std::string ATTENTION = "message_box: ATTENTION: Choissisez un bitmap de 128x128\n";

inline void reset_heightwire(const std::map<std::string, std::string>& settings = {})
{
    rt::testing::reset(settings);
    heightwire::mesh = {};
    heightwire::mesh.create(heightwire::MESH_SIZE, heightwire::MESH_SIZE);
    heightwire::origin_x = 400;
    heightwire::origin_y = 200;
    heightwire::place_x = heightwire::place_y = heightwire::rows_placed = 0;
    heightwire::chosen_path.clear();
}

inline std::filesystem::path scratch_dir(const std::string& name)
{
    const auto dir = std::filesystem::path(ATELIER_TEST_OUTPUT_DIR) / "heightwire" / name;
    std::filesystem::create_directories(dir);
    return dir;
}

// Writes a 24-bit bottom-up BMP of width x height; colour(x, y) gives 0x00RRGGBB, y from the top.
inline void write_bmp(const std::filesystem::path& path, int width, int height,
                      const std::function<std::uint32_t(int, int)>& colour)
{
    const int row_bytes = (width * 3 + 3) / 4 * 4;
    const std::uint32_t data_size = static_cast<std::uint32_t>(row_bytes * height);
    std::vector<std::uint8_t> out;
    const auto put = [&out](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    out.push_back('B');
    out.push_back('M');
    put(54 + data_size, 4);
    put(0, 4);
    put(54, 4);
    put(40, 4);
    put(static_cast<std::uint32_t>(width), 4);
    put(static_cast<std::uint32_t>(height), 4);
    put(1, 2);
    put(24, 2);
    put(0, 4);
    put(data_size, 4);
    put(2835, 4);
    put(2835, 4);
    put(0, 4);
    put(0, 4);
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x) {
            const std::uint32_t c = colour(x, y);
            out.push_back(static_cast<std::uint8_t>(c));       // blue
            out.push_back(static_cast<std::uint8_t>(c >> 8));  // green
            out.push_back(static_cast<std::uint8_t>(c >> 16)); // red
        }
        for (int pad = width * 3; pad < row_bytes; ++pad)
            out.push_back(0);
    }
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(out.data()),
                                                static_cast<std::streamsize>(out.size()));
}
