// Reading the input script's file: a regular file of bounded size, opened so
// that a pipe or a device cannot hang the start, read whole in one go.
#pragma once

#include <cstddef>
#include <string>

namespace rt::backend {

// Larger scripts are refused: hours of recorded input fit many times over.
constexpr std::size_t MAX_SCRIPT_BYTES = std::size_t{16} << 20;

// The file's text; false with what is wrong ("it is a folder", ...) otherwise.
bool read_script_file(const std::string& path, std::string& text, std::string& why);

} // namespace rt::backend
