// Screenshots: F12 in a window saves the frame it presents next, at the
// screen's own size, into the capture folder (atelier-capture in the working
// folder when ATELIER_CAPTURE is unset, said once), as
// screenshot-NNNNNN.png after the frame's number, never over an older file.
#include "common/echo.h"
#include "platform/platform.h"
#include "system/system.h"

#include <cstdio>
#include <filesystem>

namespace rt::system {
namespace {

// Where a screenshot went, escaped but whole.
constexpr std::size_t MAX_SHOWN_PATH = 4096;
std::string shown(const std::filesystem::path& path)
{
    std::error_code ec;
    std::filesystem::path full = std::filesystem::absolute(path, ec);
    return common::echoed(platform::utf8(ec ? path : full), MAX_SHOWN_PATH);
}

} // namespace

std::filesystem::path screenshot_path(const std::filesystem::path& folder, long long frame)
{
    char name[64];
    std::snprintf(name, sizeof name, "screenshot-%06lld.png", frame);
    std::filesystem::path path = folder / name;
    std::error_code ec;
    for (long long n = 2; std::filesystem::exists(path, ec); ++n) {
        std::snprintf(name, sizeof name, "screenshot-%06lld-%lld.png", frame, n);
        path = folder / name;
    }
    return path;
}

void save_screenshot_if_asked(const display::Surface& back_buffer)
{
    State& s = state();
    if (!s.input.raw.screenshot_asked)
        return;
    s.input.raw.screenshot_asked = false;
    const std::string& setting = s.settings.capture_dir;
    const std::filesystem::path folder = platform::fs_path(setting.empty() ? SCREENSHOT_FOLDER : setting);
    if (setting.empty() && !s.screenshot_folder_named) {
        s.screenshot_folder_named = true;
        std::fprintf(stderr, "atelier: ATELIER_CAPTURE is unset; screenshots go to %s\n", shown(folder).c_str());
    }
    std::string why;
    const bool made = make_folders(folder, why);
    const std::filesystem::path path = screenshot_path(folder, s.frame);
    if (made && write_png_rgb(platform::utf8(path), back_buffer, why))
        std::fprintf(stderr, "atelier: screenshot of frame %lld saved as %s\n", s.frame, shown(path).c_str());
    else
        std::fprintf(stderr, "atelier: cannot write the screenshot %s: %s\n", shown(path).c_str(), why.c_str());
    std::fflush(stderr);
}

} // namespace rt::system
