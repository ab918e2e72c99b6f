// Captures: a presented back buffer written as an 8-bit RGB PNG at the
// screen's own size, frame-000001.png for frame 1. Each is written under a
// temporary name and renamed, so a full disk or a killed process never leaves
// a cut picture under a capture's name; a capture that cannot be written is
// said once on stderr and makes the process end with a nonzero code.
#include "system/atomic_file.h"
#include "common/echo.h"
#include "platform/platform.h"
#include "system/system.h"

#include <png.h>

#include <cerrno>
#include <chrono>
#include <csetjmp>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace rt::system {
namespace {

void quiet_error(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void quiet_warning(png_structp, png_const_charp) {}

bool write_png_to(std::FILE* file, const display::Surface& surface)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, quiet_error, quiet_warning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    std::vector<png_byte> row(static_cast<std::size_t>(surface.width) * 3);
    volatile bool ok = false; // survives a longjmp from libpng
    if (setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, file);
        png_set_IHDR(png, info, static_cast<png_uint_32>(surface.width), static_cast<png_uint_32>(surface.height), 8,
                     PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int y = 0; y < surface.height; ++y) {
            const std::uint32_t* src = surface.row(y);
            for (int x = 0; x < surface.width; ++x) {
                row[static_cast<std::size_t>(x) * 3 + 0] = static_cast<png_byte>(src[x] >> 16);
                row[static_cast<std::size_t>(x) * 3 + 1] = static_cast<png_byte>(src[x] >> 8);
                row[static_cast<std::size_t>(x) * 3 + 2] = static_cast<png_byte>(src[x]);
            }
            png_write_row(png, row.data());
        }
        png_write_end(png, nullptr);
        ok = true;
    }
    // libpng's cleanup may touch errno; the reason of a failed write is kept.
    const int error = errno;
    png_destroy_write_struct(&png, &info);
    errno = error;
    return ok;
}

} // namespace

bool write_png_rgb(const std::string& path, const display::Surface& surface, std::string& why)
{
    if (surface.width <= 0 || surface.height <= 0) {
        why = "there is no picture";
        return false;
    }
    return write_file_atomically(path, [&](std::FILE* file) { return write_png_to(file, surface); }, why);
}

namespace {

// A temporary file that a capture or screenshot left when its process was
// killed mid-write: ".frame-NNNNNN.png." or ".screenshot-NNNNNN[-K].png."
// and the temporary part.
bool capture_temporary(const std::string& name)
{
    for (const char* stem : {".frame-", ".screenshot-"}) {
        const std::string prefix = stem;
        if (name.rfind(prefix, 0) != 0)
            continue;
        std::size_t i = prefix.size();
        const std::size_t digits = i;
        while (i < name.size() && ((name[i] >= '0' && name[i] <= '9') || name[i] == '-'))
            ++i;
        const std::size_t png = name.find(".png.", i);
        return i > digits && png == i && png + 5 < name.size();
    }
    return false;
}

// Older than this, a temporary file is no other run's write in progress.
constexpr auto STALE_AFTER = std::chrono::minutes(1);

} // namespace

void sweep_stale_captures(const std::string& folder)
{
    std::vector<std::string> names;
    if (folder.empty() || !platform::list_folder(folder, names))
        return;
    const auto now = std::filesystem::file_time_type::clock::now();
    for (const std::string& name : names) {
        if (!capture_temporary(name))
            continue;
        const std::filesystem::path path = platform::fs_path(folder) / platform::fs_path(name);
        std::error_code ec;
        const auto written = std::filesystem::last_write_time(path, ec);
        if (!ec && now - written > STALE_AFTER && std::filesystem::is_regular_file(path, ec))
            platform::remove_file(platform::utf8(path));
    }
}

bool make_folders(const std::filesystem::path& folder, std::string& why)
{
    std::error_code ec;
    if (std::filesystem::create_directories(folder, ec) || !ec)
        return true;
    why = ec.message();
    while (!why.empty() && (why.back() == '\n' || why.back() == '\r' || why.back() == ' ' || why.back() == '.'))
        why.pop_back();
    return false;
}

bool write_capture(const display::Surface& surface, long long frame)
{
    const std::string& dir = state().settings.capture_dir;
    if (dir.empty() || surface.width <= 0 || surface.height <= 0)
        return false;
    char name[32];
    std::snprintf(name, sizeof name, "frame-%06lld.png", frame);
    std::string path = platform::utf8(platform::fs_path(dir) / name);
    std::string why;
    if (!make_folders(platform::fs_path(dir), why) || !write_png_rgb(path, surface, why)) {
        // Once: a full disk would otherwise give a line for every frame.
        if (!state().capture_failed)
            std::fprintf(stderr, "atelier: cannot write the capture %s: %s\n", common::echoed(path, common::MAX_ECHOED_PATH).c_str(),
                         why.c_str());
        std::fflush(stderr);
        state().capture_failed = true;
        return false;
    }
    return true;
}

} // namespace rt::system
