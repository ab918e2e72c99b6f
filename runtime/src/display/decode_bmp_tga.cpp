// BMP and TGA through stb_image. stb_image reads past the end of a short
// file as zeros, so each header is checked first against the file's size:
// a file that cannot hold the pixels it announces, or an image with a side
// over the limit, is refused before anything is allocated.
#include "display/decoders.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_BMP
#define STBI_ONLY_TGA
#define STBI_NO_STDIO
#define STBI_NO_FAILURE_STRINGS
#define STBI_MAX_DIMENSIONS 16384
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#endif
#include <stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

#include <cstdlib>
#include <memory>

namespace rt::display {

namespace {

std::uint32_t le16(const std::uint8_t* p) { return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8); }
std::uint32_t le32(const std::uint8_t* p) { return le16(p) | (le16(p + 2) << 16); }

bool side_allowed(long long side) { return side > 0 && side <= MAX_SURFACE_SIDE; }

// True when the BMP's headers are whole, its size allowed and its pixel rows all in the file.
bool bmp_complete(const std::uint8_t* data, std::size_t size)
{
    if (size < 14 + 12)
        return false;
    const std::uint32_t offset = le32(data + 10);
    const std::uint32_t header = le32(data + 14);
    long long width = 0, height = 0;
    std::uint32_t bpp = 0, compression = 0;
    if (header == 12) {
        width = le16(data + 18);
        height = le16(data + 20);
        bpp = le16(data + 24);
    } else {
        if (header < 40 || size < 14 + std::size_t{header})
            return false;
        width = static_cast<std::int32_t>(le32(data + 18));
        height = static_cast<std::int32_t>(le32(data + 22));
        bpp = le16(data + 28);
        compression = le32(data + 30);
    }
    if (height < 0)
        height = -height; // rows stored top-down
    if (!side_allowed(width) || !side_allowed(height))
        return false;
    if (compression != 0 && compression != 3)
        return false; // the run-length forms are read elsewhere
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)
        return false;
    const unsigned long long row_bytes = (static_cast<unsigned long long>(width) * bpp + 31) / 32 * 4;
    return offset >= 14 + header && offset + row_bytes * static_cast<unsigned long long>(height) <= size;
}

// True when the TGA's header is sound, its size allowed and every pixel (raw or
// in run-length packets) present in the file.
bool tga_complete(const std::uint8_t* data, std::size_t size)
{
    if (size < 18)
        return false;
    const unsigned id_length = data[0];
    const unsigned map_type = data[1];
    const unsigned type = data[2];
    const unsigned map_length = le16(data + 5);
    const unsigned map_entry_bits = data[7];
    const long long width = le16(data + 12);
    const long long height = le16(data + 14);
    const unsigned bits = data[16];
    if (map_type > 1 || !side_allowed(width) || !side_allowed(height))
        return false;
    const unsigned base = type & ~8u;
    if (base != 1 && base != 2 && base != 3)
        return false;
    if (base == 1 && map_type != 1)
        return false;
    const unsigned pixel_bytes = (bits + 7) / 8;
    if (pixel_bytes == 0 || pixel_bytes > 4)
        return false;
    unsigned long long pos = 18ull + id_length;
    if (map_type == 1)
        pos += static_cast<unsigned long long>(map_length) * ((map_entry_bits + 7) / 8);
    const unsigned long long pixels = static_cast<unsigned long long>(width) * static_cast<unsigned long long>(height);
    if ((type & 8u) == 0)
        return pos + pixels * pixel_bytes <= size;
    unsigned long long seen = 0;
    while (seen < pixels) {
        if (pos >= size)
            return false;
        const unsigned packet = data[pos++];
        const unsigned count = (packet & 0x7Fu) + 1;
        pos += (packet & 0x80u) ? pixel_bytes : static_cast<unsigned long long>(count) * pixel_bytes;
        if (pos > size)
            return false;
        seen += count;
    }
    return true;
}

bool decode_with_stb(const std::uint8_t* data, std::size_t size, bool keep_alpha, Surface& out)
{
    if (size > static_cast<std::size_t>(INT32_MAX))
        return false;
    int w = 0, h = 0, channels = 0;
    const int len = static_cast<int>(size);
    // For a top-down BMP stb_image's info gives the height negative.
    if (!stbi_info_from_memory(data, len, &w, &h, &channels) || !side_allowed(w) || !side_allowed(std::llabs(h)))
        return false;
    std::unique_ptr<stbi_uc, void (*)(void*)> rgba(stbi_load_from_memory(data, len, &w, &h, &channels, 4),
                                                    stbi_image_free);
    if (!rgba)
        return false;
    surface_from_rgba(rgba.get(), w, h, static_cast<std::size_t>(w) * 4, keep_alpha, out);
    return true;
}

} // namespace

bool is_bmp(const std::uint8_t* data, std::size_t size) { return size >= 2 && data[0] == 'B' && data[1] == 'M'; }

bool is_tga(const std::uint8_t* data, std::size_t size)
{
    if (size < 18)
        return false;
    const unsigned map_type = data[1], base = data[2] & ~8u, pixel_bytes = (data[16] + 7u) / 8u;
    return map_type <= 1 && (base == 1 || base == 2 || base == 3) && side_allowed(le16(data + 12)) &&
           side_allowed(le16(data + 14)) && pixel_bytes >= 1 && pixel_bytes <= 4;
}

bool decode_bmp(const std::uint8_t* data, std::size_t size, bool keep_alpha, Surface& out)
{
    if (is_bmp_run_length(data, size))
        return decode_bmp_run_length(data, size, keep_alpha, out);
    return bmp_complete(data, size) && decode_with_stb(data, size, keep_alpha, out);
}

bool decode_tga(const std::uint8_t* data, std::size_t size, bool keep_alpha, Surface& out)
{
    return tga_complete(data, size) && decode_with_stb(data, size, keep_alpha, out);
}

} // namespace rt::display
