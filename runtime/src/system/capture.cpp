// Captures: a presented back buffer written as an 8-bit RGB PNG at the
// screen's own size, frame-000001.png for frame 1.
#include "system/system.h"

#include <png.h>

#include <cstdio>
#include <filesystem>
#include <vector>

namespace rt::system {

bool write_png_rgb(const std::string& path, const display::Surface& surface)
{
    if (surface.width <= 0 || surface.height <= 0)
        return false;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        std::fclose(file);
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
    png_destroy_write_struct(&png, &info);
    bool closed = std::fclose(file) == 0;
    return closed && ok;
}

bool write_capture(const display::Surface& surface, long long frame)
{
    const std::string& dir = state().settings.capture_dir;
    if (dir.empty() || surface.width <= 0 || surface.height <= 0)
        return false;
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    char name[32];
    std::snprintf(name, sizeof name, "frame-%06lld.png", frame);
    std::string path = (std::filesystem::path(dir) / name).string();
    if (!write_png_rgb(path, surface)) {
        std::fprintf(stderr, "atelier: cannot write the capture %s\n", path.c_str());
        return false;
    }
    return true;
}

} // namespace rt::system
