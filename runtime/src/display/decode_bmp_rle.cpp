// BMP with run-length compression (RLE8, RLE4), which stb_image does not read.
// The header is checked first: a side over the limit, or far more pixels than
// the runs of the file could hold, is refused before anything is allocated.
//
// The runs fill the picture from its bottom row up. Pixels no run reaches keep
// palette entry 0; pixels a run or a move sends past the end of a row, or
// above the top row, are dropped. An index past the palette's entries is
// black. The runs must end with the end-of-picture mark: a file cut short is
// not a whole image.
#include "display/decoders.h"

#include <algorithm>
#include <array>
#include <utility>

namespace rt::display {

namespace {

std::uint32_t le16(const std::uint8_t* p) { return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8); }
std::uint32_t le32(const std::uint8_t* p) { return le16(p) | (le16(p + 2) << 16); }

constexpr std::uint32_t BI_RLE8 = 1;
constexpr std::uint32_t BI_RLE4 = 2;

// A run of two bytes gives at most 255 pixels; room is left for end-of-line marks.
constexpr unsigned long long MAX_PIXELS_PER_BYTE = 256;

// The escapes that follow a zero count.
constexpr std::uint8_t END_OF_LINE = 0;
constexpr std::uint8_t END_OF_PICTURE = 1;
constexpr std::uint8_t MOVE = 2;

// Where the next pixel goes: x along the row, y rows up from the bottom. Both
// stop at the picture's side, past which nothing is written.
struct Pen {
    Surface& out;
    const std::array<std::uint32_t, 256>& colours;
    int x = 0;
    int y = 0;

    void put(std::uint8_t index)
    {
        if (x < out.width && y < out.height)
            out.row(out.height - 1 - y)[x++] = colours[index];
    }
    void move(int right, int up)
    {
        x = std::min(x + right, out.width);
        y = std::min(y + up, out.height);
    }
};

// The runs from data[at] on, RLE8 or RLE4; false when they end before the
// end-of-picture mark.
bool read_runs(const std::uint8_t* data, std::size_t at, std::size_t size, bool four_bits, Pen& pen)
{
    while (size - at >= 2) {
        const std::uint8_t count = data[at];
        const std::uint8_t value = data[at + 1];
        at += 2;
        if (count > 0) {
            // RLE4 alternates the two indices of the byte, high first.
            for (int i = 0; i < count; ++i)
                pen.put(!four_bits ? value : (i % 2 == 0 ? value >> 4 : value & 0x0F));
            continue;
        }
        switch (value) {
        case END_OF_LINE:
            pen.x = 0;
            pen.move(0, 1);
            break;
        case END_OF_PICTURE:
            return true;
        case MOVE:
            if (size - at < 2)
                return false;
            pen.move(data[at], data[at + 1]);
            at += 2;
            break;
        default: {
            // value indices as they are, in bytes padded to an even count.
            const std::size_t bytes = four_bits ? (value + 1u) / 2 : value;
            const std::size_t padded = bytes + bytes % 2;
            if (size - at < padded)
                return false;
            for (int i = 0; i < value; ++i) {
                const std::uint8_t byte = data[at + (four_bits ? i / 2 : i)];
                pen.put(!four_bits ? byte : (i % 2 == 0 ? byte >> 4 : byte & 0x0F));
            }
            at += padded;
            break;
        }
        }
    }
    return false;
}

} // namespace

bool is_bmp_run_length(const std::uint8_t* data, std::size_t size)
{
    if (size < 14 + 40 || le32(data + 14) < 40)
        return false;
    const std::uint32_t compression = le32(data + 30);
    return compression == BI_RLE8 || compression == BI_RLE4;
}

bool decode_bmp_run_length(const std::uint8_t* data, std::size_t size, bool keep_alpha, Surface& out)
{
    if (!is_bmp_run_length(data, size))
        return false;
    const std::uint32_t header = le32(data + 14);
    const std::uint32_t offset = le32(data + 10);
    const auto width = static_cast<std::int32_t>(le32(data + 18));
    const auto height = static_cast<std::int32_t>(le32(data + 22)); // run-length rows are always bottom-up
    const std::uint32_t bpp = le16(data + 28);
    const std::uint32_t compression = le32(data + 30);
    if (width <= 0 || height <= 0 || width > MAX_SURFACE_SIDE || height > MAX_SURFACE_SIDE)
        return false;
    if ((compression == BI_RLE8 && bpp != 8) || (compression == BI_RLE4 && bpp != 4))
        return false;
    if (header > size - 14 || offset < 14 + std::size_t{header} || offset >= size)
        return false;
    const unsigned long long pixels = static_cast<unsigned long long>(width) * static_cast<unsigned long long>(height);
    if (pixels > (size - offset) * MAX_PIXELS_PER_BYTE)
        return false;

    // The palette follows the header: as many entries as it says (all 2^bpp
    // when it says 0 or more than that), 4 bytes each, blue first.
    const std::uint32_t most = 1u << bpp;
    std::uint32_t entries = le32(data + 46);
    if (entries == 0 || entries > most)
        entries = most;
    const std::size_t palette_at = 14 + header;
    if (entries * 4ull > size - palette_at)
        return false;
    const std::uint32_t opaque = keep_alpha ? 0xFF000000u : 0u;
    std::array<std::uint32_t, 256> colours;
    colours.fill(opaque);
    for (std::uint32_t i = 0; i < entries; ++i) {
        const std::uint8_t* bgr = data + palette_at + 4 * i;
        colours[i] = opaque | std::uint32_t{bgr[2]} << 16 | std::uint32_t{bgr[1]} << 8 | bgr[0];
    }

    Surface picture;
    picture.allocate(width, height);
    std::fill(picture.pixels.begin(), picture.pixels.end(), colours[0]);
    Pen pen{picture, colours};
    if (!read_runs(data, offset, size, bpp == 4, pen))
        return false;
    out = std::move(picture);
    return true;
}

} // namespace rt::display
