/*
 * Reads whole files into memory and turns PNG and 24-bit BMP bytes into the one FilePicture form,
 * so tests can compare pixels without caring about the file format. Format facts such as depth and
 * alpha come straight from the header bytes, while PNG pixels come from libpng and BMP pixels are
 * unpacked by hand. A reader that gives up returns early with ok still false, so callers must
 * check ok before touching pixels.
 */
#include "picture_files.h"

#include <png.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace assets_test {
namespace {

// Big-endian, as PNG stores its numbers. The caller must make sure that at + 3 is inside s. The
// unsigned char casts keep bytes of 0x80 and above from being sign-extended.
unsigned be32(const std::string& s, std::size_t at)
{
    return (static_cast<unsigned char>(s[at]) << 24) | (static_cast<unsigned char>(s[at + 1]) << 16) |
           (static_cast<unsigned char>(s[at + 2]) << 8) | static_cast<unsigned char>(s[at + 3]);
}

// Little-endian, as BMP stores its numbers, taking the last byte first: 36 00 00 00 (hex) gives
// 54.
unsigned le(const std::string& s, std::size_t at, int bytes)
{
    unsigned v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(s[at + static_cast<std::size_t>(i)]);
    return v;
}

} // namespace

std::string read_bytes(const std::string& path)
{
    // The name is UTF-8 on every system.
    std::ifstream file(std::filesystem::path(reinterpret_cast<const char8_t*>(path.c_str())), std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::string assets_dir(const std::string& program) { return std::string(ATELIER_ASSETS_DIR) + "/" + program; }

FilePicture read_png(const std::string& path)
{
    FilePicture out;
    const std::string bytes = read_bytes(path);
    // 33 bytes are the 8-byte signature plus the whole IHDR chunk, so the fixed header offsets
    // read below all exist.
    if (bytes.size() < 33 || bytes.compare(12, 4, "IHDR") != 0) return out;
    const int depth = static_cast<unsigned char>(bytes[24]);
    const int colour_type = static_cast<unsigned char>(bytes[25]);
    // Samples per pixel by PNG colour type; palette and grey count as one. Depth 8 with type 6
    // gives 32 bits, with type 2 gives 24.
    const int channels = colour_type == 2 ? 3 : colour_type == 6 ? 4 : colour_type == 4 ? 2 : 1;
    out.bits_per_pixel = depth * channels;
    out.has_alpha = colour_type == 4 || colour_type == 6;

    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return out;
    // Whatever the file holds, libpng expands it to four bytes per pixel, which the copy loop
    // below relies on.
    image.format = PNG_FORMAT_RGBA;
    std::vector<png_byte> data(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, data.data(), 0, nullptr)) return out;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    if (out.width != static_cast<int>(be32(bytes, 16)) || out.height != static_cast<int>(be32(bytes, 20))) return out;
    out.pixels.resize(static_cast<std::size_t>(out.width) * out.height);
    for (std::size_t i = 0; i < out.pixels.size(); ++i)
        out.pixels[i] = {data[4 * i], data[4 * i + 1], data[4 * i + 2], data[4 * i + 3]};
    out.ok = true;
    return out;
}

FilePicture read_bmp(const std::string& path)
{
    FilePicture out;
    const std::string s = read_bytes(path);
    if (s.size() < 54 || s[0] != 'B' || s[1] != 'M') return out;
    const unsigned offset = le(s, 10, 4);
    const int width = static_cast<int>(le(s, 18, 4));
    const int height = static_cast<int>(le(s, 22, 4));
    out.bits_per_pixel = static_cast<int>(le(s, 28, 2));
    const unsigned compression = le(s, 30, 4);
    // A positive height means the rows are stored bottom-up; top-down files have a negative one
    // and are refused.
    if (out.bits_per_pixel != 24 || compression != 0 || width <= 0 || height <= 0) return out;
    // Rows are padded to a multiple of four bytes: width 5 needs 15 bytes and takes 16.
    const std::size_t row = (static_cast<std::size_t>(width) * 3 + 3) & ~static_cast<std::size_t>(3);
    if (s.size() < offset + row * static_cast<std::size_t>(height)) return out;
    out.width = width;
    out.height = height;
    out.pixels.resize(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Picture row 0 is the last row in the file, and each pixel is stored blue, green,
            // red. Alpha keeps its default of 255.
            const std::size_t at = offset + row * static_cast<std::size_t>(height - 1 - y) + 3 * static_cast<std::size_t>(x);
            out.pixels[static_cast<std::size_t>(y) * width + x] = {static_cast<unsigned char>(s[at + 2]),
                                                                   static_cast<unsigned char>(s[at + 1]),
                                                                   static_cast<unsigned char>(s[at])};
        }
    out.ok = true;
    return out;
}

} // namespace assets_test
