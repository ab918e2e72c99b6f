// decode_image_file: reads a whole file and hands it to the decoder its
// first bytes name, whatever the file is called.
#include "decode_internal.h"
#include "platform/platform.h"

#include <vector>

namespace rt::display_detail {

namespace {

// The contents of a regular file; false for a folder, a missing or an unreadable file.
// No whole image of the largest allowed size needs more than this: the pixels
// of an uncompressed 32-bit picture plus room for headers and a palette.
constexpr std::uint64_t MAX_IMAGE_FILE_BYTES =
    static_cast<std::uint64_t>(core::MAX_SURFACE_SIDE) * core::MAX_SURFACE_SIDE * 4 + (1u << 20);

bool read_whole_file(const std::string& path, std::vector<std::uint8_t>& out)
{
    return platform::read_regular_file(path, MAX_IMAGE_FILE_BYTES, out);
}

} // namespace

void surface_from_rgba(const std::uint8_t* rgba, int width, int height, std::size_t stride, bool keep_alpha,
                       core::Surface& out)
{
    out.allocate(width, height);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* p = rgba + static_cast<std::size_t>(y) * stride;
        std::uint32_t* row = out.row(y);
        for (int x = 0; x < width; ++x, p += 4) {
            const std::uint32_t a = keep_alpha ? p[3] : 0u;
            row[x] = (a << 24) | (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
        }
    }
}

} // namespace rt::display_detail

namespace rt::core {

bool decode_image_file(const std::string& host_path, bool keep_alpha, Surface& out)
{
    std::vector<std::uint8_t> bytes;
    if (!display_detail::read_whole_file(host_path, bytes) || bytes.empty())
        return false;
    const Display& d = display();
    const std::uint8_t* data = bytes.data();
    const std::size_t size = bytes.size();
    Surface decoded;
    bool ok = false;
    if (display_detail::is_png(data, size))
        ok = d.png_enabled && display_detail::decode_png(data, size, keep_alpha, decoded);
    else if (display_detail::is_bmp(data, size))
        ok = display_detail::decode_bmp(data, size, keep_alpha, decoded);
    else if (d.tga_enabled)
        ok = display_detail::decode_tga(data, size, keep_alpha, decoded);
    if (ok)
        out = std::move(decoded);
    return ok;
}

} // namespace rt::core
