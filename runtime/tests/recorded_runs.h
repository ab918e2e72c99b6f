// What the tests of recorded and replayed runs read back: a file's bytes, the
// "frame ..." lines a probe printed, and every capture of a run.
#pragma once

#include "runtime/testing.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace recorded_runs {

inline std::string read_file(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The "frame ..." lines a probe printed, in order.
inline std::vector<std::string> frame_lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("frame ", 0) == 0)
            lines.push_back(line);
    return lines;
}

// Every capture of the run, by file name, as bytes.
inline std::map<std::string, std::string> capture_bytes(const rt::testing::Run& run)
{
    std::map<std::string, std::string> files;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(run.capture_dir, ec))
        files[e.path().filename().string()] = read_file(e.path());
    return files;
}

} // namespace recorded_runs
