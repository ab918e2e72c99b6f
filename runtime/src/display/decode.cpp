// decode_image_file: reads the first bytes of a file, and only when they name
// a decoder that is switched on (whatever the file is called) reads the rest
// and hands the whole file to it.
#include "display/decoders.h"
#include "platform/platform.h"

#include <algorithm>
#include <vector>

namespace rt::display {

namespace {

// The contents of a regular file; false for a folder, a missing or an unreadable file.
// No whole image of the largest allowed size needs more than this: the pixels
// of an uncompressed 32-bit picture plus room for headers and a palette.
constexpr std::uint64_t MAX_IMAGE_FILE_BYTES =
    static_cast<std::uint64_t>(MAX_SURFACE_SIDE) * MAX_SURFACE_SIDE * 4 + (1u << 20);

// Enough for the header of every format read.
constexpr std::size_t HEADER_BYTES = 64;

// The contents of a regular file whose first bytes the check accepts; false for
// a folder, a missing or unreadable file, or one the check refuses, which
// costs no more than reading its header.
template <typename HeaderCheck>
bool read_image_file(const std::string& path, HeaderCheck header_accepted, std::vector<std::uint8_t>& out)
{
    std::uint64_t size = 0;
    std::FILE* file = platform::open_regular_file(path, &size);
    if (!file)
        return false;
    bool ok = size <= MAX_IMAGE_FILE_BYTES;
    std::size_t done = 0;
    if (ok) {
        out.resize(std::min<std::size_t>(static_cast<std::size_t>(size), HEADER_BYTES));
        done = std::fread(out.data(), 1, out.size(), file);
        ok = !std::ferror(file) && header_accepted(out.data(), done);
    }
    if (ok && done == HEADER_BYTES) {
        out.resize(static_cast<std::size_t>(size));
        done += std::fread(out.data() + done, 1, out.size() - done, file); // less if it shrank
        ok = !std::ferror(file);
    }
    out.resize(ok ? done : 0);
    std::fclose(file);
    return ok;
}

} // namespace

void surface_from_rgba(const std::uint8_t* rgba, int width, int height, std::size_t stride, bool keep_alpha,
                       Surface& out)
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


bool decode_image_file(const std::string& host_path, bool keep_alpha, Surface& out)
{
    const State& d = state();
    auto decoder_for = [&d](const std::uint8_t* data, std::size_t size) {
        return is_png(data, size)   ? d.png_enabled
               : is_bmp(data, size) ? true
                                                    : d.tga_enabled && is_tga(data, size);
    };
    std::vector<std::uint8_t> bytes;
    if (!read_image_file(host_path, decoder_for, bytes) || bytes.empty())
        return false;
    const std::uint8_t* data = bytes.data();
    const std::size_t size = bytes.size();
    Surface decoded;
    bool ok = false;
    if (is_png(data, size))
        ok = d.png_enabled && decode_png(data, size, keep_alpha, decoded);
    else if (is_bmp(data, size))
        ok = decode_bmp(data, size, keep_alpha, decoded);
    else if (d.tga_enabled)
        ok = decode_tga(data, size, keep_alpha, decoded);
    if (ok)
        out = std::move(decoded);
    return ok;
}

} // namespace rt::display
