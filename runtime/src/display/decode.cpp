// decode_image_file: reads a whole file and hands it to the decoder its
// first bytes name, whatever the file is called.
#include "display/decoders.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace rt::display {

namespace {

// The contents of a regular file; false for a folder, a missing or an unreadable file.
// No whole image of the largest allowed size needs more than this: the pixels
// of an uncompressed 32-bit picture plus room for headers and a palette.
constexpr std::uint64_t MAX_IMAGE_FILE_BYTES =
    static_cast<std::uint64_t>(MAX_SURFACE_SIDE) * MAX_SURFACE_SIDE * 4 + (1u << 20);

bool read_whole_file(const std::string& path, std::vector<std::uint8_t>& out)
{
    // Non-blocking, so that a pipe or device named like a picture cannot hang the open.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
              static_cast<std::uint64_t>(st.st_size) <= MAX_IMAGE_FILE_BYTES;
    if (ok) {
        out.resize(static_cast<std::size_t>(st.st_size));
        std::size_t done = 0;
        while (ok && done < out.size()) {
            const ssize_t got = ::read(fd, out.data() + done, out.size() - done);
            if (got < 0)
                ok = false;
            else if (got == 0)
                out.resize(done); // shrank while being read
            else
                done += static_cast<std::size_t>(got);
        }
    }
    ::close(fd);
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
    std::vector<std::uint8_t> bytes;
    if (!read_whole_file(host_path, bytes) || bytes.empty())
        return false;
    const State& d = state();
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
