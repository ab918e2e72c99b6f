// PNG through libpng: every colour type, bit depth and interlacing is
// expanded to 8-bit RGBA. libpng reports errors by longjmp; nothing it
// allocates outlives the call, and its messages are kept quiet.
//
// The file is pushed through libpng's progressive reader, which stops
// inflating once the last row is complete: compressed data after it, however
// much, is only skipped (the sequential reader would inflate all of it).
#include "display/decoders.h"

#include <png.h>

#include <csetjmp>
#include <vector>

namespace rt::display {

namespace {

void quiet_error(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void quiet_warning(png_structp, png_const_charp) {}

// zlib packs at best about 1032 bytes into one; a file shorter than the
// announced rows would need even at that rate is cut short.
constexpr unsigned long long BEST_DEFLATE_RATIO = 1032;

// What the callbacks share. Everything that must be freed lives here or in
// the caller, so a longjmp skips no destructor.
struct Progress {
    std::size_t file_size = 0;
    std::vector<std::uint8_t>* rgba = nullptr;
    png_uint_32 width = 0, height = 0;
    std::size_t stride = 0;
    int last_pass = 0;
    bool last_row_seen = false; // the final pass has delivered the bottom row
    bool ended = false;         // the end chunk has been read
};

Progress& progress_of(png_structp png) { return *static_cast<Progress*>(png_get_progressive_ptr(png)); }

void on_header(png_structp png, png_infop info)
{
    Progress& p = progress_of(png);
    png_uint_32 width = 0, height = 0;
    int depth = 0, colour_type = 0, interlace = 0;
    png_get_IHDR(png, info, &width, &height, &depth, &colour_type, &interlace, nullptr, nullptr);
    if (width == 0 || height == 0 || width > MAX_SURFACE_SIDE || height > MAX_SURFACE_SIDE)
        png_error(png, "size");
    const unsigned long long raw_bytes =
        (static_cast<unsigned long long>(png_get_rowbytes(png, info)) + 1) * height;
    if (p.file_size * BEST_DEFLATE_RATIO < raw_bytes)
        png_error(png, "short");

    if (colour_type == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(png);
    if (colour_type == PNG_COLOR_TYPE_GRAY && depth < 8)
        png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_tRNS_to_alpha(png);
    if (depth == 16)
        png_set_strip_16(png);
    if (colour_type == PNG_COLOR_TYPE_GRAY || colour_type == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER); // no effect when alpha is already there
    p.last_pass = png_set_interlace_handling(png) - 1;
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != static_cast<png_size_t>(width) * 4)
        png_error(png, "layout");

    p.width = width;
    p.height = height;
    p.stride = static_cast<std::size_t>(width) * 4;
    p.rgba->assign(p.stride * height, 0);
}

// With interlace handling every pass calls this for every row; a row the pass
// leaves unchanged comes as null.
void on_row(png_structp png, png_bytep row, png_uint_32 number, int pass)
{
    Progress& p = progress_of(png);
    if (number >= p.height)
        png_error(png, "row");
    if (row)
        png_progressive_combine_row(png, p.rgba->data() + number * p.stride, row);
    if (pass == p.last_pass && number == p.height - 1)
        p.last_row_seen = true;
}

void on_end(png_structp png, png_infop) { progress_of(png).ended = true; }

bool read_png(png_structp png, png_infop info, const std::uint8_t* data, std::size_t size, Progress& progress)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_user_limits(png, MAX_SURFACE_SIDE, MAX_SURFACE_SIDE);
    png_set_progressive_read_fn(png, &progress, on_header, on_row, on_end);
    png_process_data(png, info, const_cast<png_bytep>(data), size);
    // A file that stops early simply never reaches its end.
    return progress.ended && progress.last_row_seen;
}

} // namespace

bool is_png(const std::uint8_t* data, std::size_t size) { return size >= 8 && png_sig_cmp(data, 0, 8) == 0; }

bool decode_png(const std::uint8_t* data, std::size_t size, bool keep_alpha, Surface& out)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, quiet_error, quiet_warning);
    if (png == nullptr)
        return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    std::vector<std::uint8_t> rgba;
    Progress progress;
    progress.file_size = size;
    progress.rgba = &rgba;
    const bool ok = read_png(png, info, data, size, progress);
    png_destroy_read_struct(&png, &info, nullptr);
    if (ok)
        surface_from_rgba(rgba.data(), static_cast<int>(progress.width), static_cast<int>(progress.height),
                          progress.stride, keep_alpha, out);
    return ok;
}

} // namespace rt::display
