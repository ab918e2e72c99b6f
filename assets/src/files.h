// Writing pictures and text files: PNG through libpng with fixed settings and
// no time stamp, BMP as plain 24-bit bottom-up files, so that the same
// picture always gives the same bytes.
#pragma once

#include "picture.h"

#include <filesystem>
#include <string>

namespace gen {

// An 8-bit RGB PNG (the alpha is dropped).
void write_png_rgb(const std::filesystem::path& path, const Picture& picture);
// An 8-bit RGBA PNG.
void write_png_rgba(const std::filesystem::path& path, const Picture& picture);
// A 24-bit uncompressed BMP.
void write_bmp(const std::filesystem::path& path, const Picture& picture);
void write_text(const std::filesystem::path& path, const std::string& text);

} // namespace gen
