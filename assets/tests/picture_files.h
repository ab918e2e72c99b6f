// Reading the generated pictures back in the tests: the header fields that
// tell the format, and the pixels.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace assets_test {

struct Rgba {
    int r = 0, g = 0, b = 0, a = 255;
    bool magenta() const { return r == 255 && g == 0 && b == 255; }
    bool greenish() const { return g > r + 25 && g > b + 25; }
};

struct FilePicture {
    bool ok = false;
    int width = 0, height = 0;
    int bits_per_pixel = 0;   // BMP: from its header; PNG: bit depth x channels
    bool has_alpha = false;
    std::vector<Rgba> pixels;
    const Rgba& at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

FilePicture read_png(const std::string& path);
FilePicture read_bmp(const std::string& path);
std::string read_bytes(const std::string& path);

// The folder that the build filled for one program.
std::string assets_dir(const std::string& program);

} // namespace assets_test
