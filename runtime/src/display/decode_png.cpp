// PNG through libpng: every colour type, bit depth and interlacing is
// expanded to 8-bit RGBA. libpng reports errors by longjmp; nothing it
// allocates outlives the call, and its messages are kept quiet.
#include "display/decoders.h"

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <vector>

namespace rt::display {

namespace {

struct MemoryReader {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t pos;
};

void read_from_memory(png_structp png, png_bytep out, png_size_t length)
{
    auto* r = static_cast<MemoryReader*>(png_get_io_ptr(png));
    if (length > r->size - r->pos)
        png_error(png, "truncated");
    std::memcpy(out, r->data + r->pos, length);
    r->pos += length;
}

void quiet_error(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void quiet_warning(png_structp, png_const_charp) {}

// zlib packs at best about 1032 bytes into one; a file shorter than the
// announced rows would need even at that rate is cut short.
constexpr unsigned long long BEST_DEFLATE_RATIO = 1032;

// Does the libpng work. Everything that must be freed lives in the caller,
// so a longjmp back into this frame skips no destructor.
bool read_png(png_structp png, png_infop info, MemoryReader& reader, bool keep_alpha,
              std::vector<std::uint8_t>& rgba, std::vector<png_bytep>& rows, Surface& out)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_read_fn(png, &reader, read_from_memory);
    png_set_user_limits(png, MAX_SURFACE_SIDE, MAX_SURFACE_SIDE);
    png_read_info(png, info);
    png_uint_32 width = 0, height = 0;
    int depth = 0, colour_type = 0, interlace = 0;
    png_get_IHDR(png, info, &width, &height, &depth, &colour_type, &interlace, nullptr, nullptr);
    if (width == 0 || height == 0 || width > MAX_SURFACE_SIDE || height > MAX_SURFACE_SIDE)
        return false;
    const unsigned long long raw_bytes =
        (static_cast<unsigned long long>(png_get_rowbytes(png, info)) + 1) * height;
    if (reader.size * BEST_DEFLATE_RATIO < raw_bytes)
        return false;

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
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != static_cast<png_size_t>(width) * 4)
        return false;

    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    rgba.resize(stride * height);
    rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y)
        rows[y] = rgba.data() + y * stride;
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    surface_from_rgba(rgba.data(), static_cast<int>(width), static_cast<int>(height), stride, keep_alpha, out);
    return true;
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
    MemoryReader reader{data, size, 0};
    std::vector<std::uint8_t> rgba;
    std::vector<png_bytep> rows;
    Surface decoded;
    const bool ok = read_png(png, info, reader, keep_alpha, rgba, rows, decoded);
    png_destroy_read_struct(&png, &info, nullptr);
    if (ok)
        out = std::move(decoded);
    return ok;
}

} // namespace rt::display
