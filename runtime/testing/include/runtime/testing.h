// Helpers for the tests of the runtime and of the programs: putting the
// runtime back to its start state inside one test process, and running a
// program headless as a separate process to look at its captures.
#pragma once

#include "runtime/runtime.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace rt::testing {

// Releases every object and puts the runtime back as at process start, with the
// headless backend, no frame limit, no capture and the given settings
// (the same names as the environment's, e.g. {"ATELIER_SEED", "7"}).
void reset(const std::map<std::string, std::string>& settings = {});

// The pixel 0x00RRGGBB that a capture holds where a Colour (0x00BBGGRR, as
// rt::rgb makes it) was drawn: pixel(rt::rgb(255, 0, 0)) is 0xFF0000.
constexpr std::uint32_t pixel(Colour c)
{
    return static_cast<std::uint32_t>(colour_red(c)) << 16 | static_cast<std::uint32_t>(colour_green(c)) << 8 |
           static_cast<std::uint32_t>(colour_blue(c));
}

// A picture read back from a capture: pixels 0x00RRGGBB, row by row.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// Reads an 8-bit RGB or RGBA PNG; false when it cannot.
bool read_png(const std::string& path, Picture& out);

// The bytes of an 8-bit RGB PNG file showing the picture; "" when it cannot be made.
std::string png_bytes(const Picture& picture);

// A fresh folder in the system's temporary folder, removed with all it holds
// when the object goes. path() is "" when no folder could be made.
class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& stem);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// What a program run gave. Its captures stay until the last copy of it goes.
struct Run {
    int exit_code = -1;
    std::string stderr_text;
    std::string capture_dir;       // where its captures went
    std::shared_ptr<const ScratchFolder> scratch;
    // The capture of frame n (frame-00000n.png); false when it is not there.
    bool frame(int n, Picture& out) const;
};

// Runs bin_path headless in work_dir with the input script text (may be empty),
// the given extra environment, and captures into a fresh folder.
Run run_program(const std::string& bin_path, const std::string& work_dir, const std::string& script,
                const std::map<std::string, std::string>& env = {});

} // namespace rt::testing
