// Small image files made by the decoder tests: PNG through libpng, BMP and
// TGA byte by byte, all from pixels given as 0xAARRGGBB words.
#pragma once

#include <png.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace decode_test {

using Bytes = std::vector<std::uint8_t>;

// A folder for one test's files, made empty.
// A 3 x 2 picture 0xAARRGGBB with varied alpha: odd width shows row padding.
inline const std::vector<std::uint32_t> PICTURE = {0xFF102030u, 0x80FF0000u, 0x0000FF00u,
                                                   0xFF0000FFu, 0x40FFFFFFu, 0xFF000000u};

inline std::string scratch_dir(const std::string& name)
{
    const std::filesystem::path dir = std::filesystem::path(ATELIER_TEST_OUTPUT_DIR) / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

inline std::string write_file(const std::string& dir, const std::string& name, const Bytes& bytes)
{
    const std::string path = dir + "/" + name;
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                 static_cast<std::streamsize>(bytes.size()));
    return path;
}

// ---------------------------------------------------------------- PNG

struct PngLayout {
    int width = 0, height = 0;
    int colour_type = PNG_COLOR_TYPE_RGB;
    int bit_depth = 8;
    bool interlaced = false;
    std::vector<Bytes> rows;             // packed samples as the PNG stores them
    std::vector<png_color> palette;
    Bytes transparency;                  // tRNS alphas for a palette
};

inline void append_to_bytes(png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

inline Bytes png_file(const PngLayout& layout)
{
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, append_to_bytes, nullptr);
    png_set_IHDR(png, info, layout.width, layout.height, layout.bit_depth, layout.colour_type,
                 layout.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (!layout.palette.empty())
        png_set_PLTE(png, info, layout.palette.data(), static_cast<int>(layout.palette.size()));
    if (!layout.transparency.empty())
        png_set_tRNS(png, info, layout.transparency.data(), static_cast<int>(layout.transparency.size()), nullptr);
    png_write_info(png, info);
    std::vector<png_bytep> rows;
    for (const Bytes& r : layout.rows)
        rows.push_back(const_cast<png_bytep>(r.data()));
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// 8-bit RGB rows of a picture.
inline PngLayout rgb_png(int w, int h, const std::vector<std::uint32_t>& argb)
{
    PngLayout s{w, h, PNG_COLOR_TYPE_RGB, 8, false, {}, {}, {}};
    for (int y = 0; y < h; ++y) {
        Bytes r;
        for (int x = 0; x < w; ++x) {
            const std::uint32_t p = argb[static_cast<std::size_t>(y) * w + x];
            r.insert(r.end(), {std::uint8_t(p >> 16), std::uint8_t(p >> 8), std::uint8_t(p)});
        }
        s.rows.push_back(r);
    }
    return s;
}

// ---------------------------------------------------------------- BMP

inline void put16(Bytes& b, std::uint32_t v) { b.insert(b.end(), {std::uint8_t(v), std::uint8_t(v >> 8)}); }
inline void put32(Bytes& b, std::uint32_t v)
{
    put16(b, v & 0xFFFFu);
    put16(b, v >> 16);
}

// A BMP with a 40-byte header, bottom-up unless top_down; bpp 8 (indices into
// palette), 24 or 32 (BGRA, alpha kept). Rows padded to four bytes.
inline Bytes bmp_file(int w, int h, int bpp, const std::vector<std::uint32_t>& argb,
                      const std::vector<std::uint32_t>& palette = {}, bool top_down = false)
{
    const std::uint32_t row_bytes = (static_cast<std::uint32_t>(w) * bpp + 31) / 32 * 4;
    const std::uint32_t offset = 14 + 40 + static_cast<std::uint32_t>(palette.size()) * 4;
    Bytes b{'B', 'M'};
    put32(b, offset + row_bytes * h);
    put32(b, 0);
    put32(b, offset);
    put32(b, 40);
    put32(b, static_cast<std::uint32_t>(w));
    put32(b, static_cast<std::uint32_t>(top_down ? -h : h));
    put16(b, 1);
    put16(b, static_cast<std::uint32_t>(bpp));
    put32(b, 0); // no compression
    put32(b, row_bytes * h);
    put32(b, 2835);
    put32(b, 2835);
    put32(b, static_cast<std::uint32_t>(palette.size()));
    put32(b, 0);
    for (std::uint32_t c : palette)
        put32(b, c & 0x00FFFFFFu);
    for (int i = 0; i < h; ++i) {
        const int y = top_down ? i : h - 1 - i;
        const std::size_t start = b.size();
        for (int x = 0; x < w; ++x) {
            const std::uint32_t p = argb[static_cast<std::size_t>(y) * w + x];
            if (bpp == 8)
                b.push_back(static_cast<std::uint8_t>(p));
            else
                b.insert(b.end(), {std::uint8_t(p), std::uint8_t(p >> 8), std::uint8_t(p >> 16)});
            if (bpp == 32)
                b.push_back(static_cast<std::uint8_t>(p >> 24));
        }
        b.resize(start + row_bytes, 0);
    }
    return b;
}

// A run-length BMP of the given runs, bottom-up: bpp 8 (RLE8) or 4 (RLE4),
// its palette's entries 0x00RRGGBB; the header says entries_said of them.
inline Bytes bmp_rle_of_runs(int w, int h, int bpp, const Bytes& runs, const std::vector<std::uint32_t>& palette,
                             std::uint32_t entries_said)
{
    const std::uint32_t offset = 14 + 40 + static_cast<std::uint32_t>(palette.size()) * 4;
    Bytes b{'B', 'M'};
    put32(b, offset + static_cast<std::uint32_t>(runs.size()));
    put32(b, 0);
    put32(b, offset);
    put32(b, 40);
    put32(b, static_cast<std::uint32_t>(w));
    put32(b, static_cast<std::uint32_t>(h));
    put16(b, 1);
    put16(b, static_cast<std::uint32_t>(bpp));
    put32(b, bpp == 8 ? 1 : 2);
    put32(b, static_cast<std::uint32_t>(runs.size()));
    put32(b, 2835);
    put32(b, 2835);
    put32(b, entries_said);
    put32(b, 0);
    for (std::uint32_t c : palette)
        put32(b, c & 0x00FFFFFFu);
    b.insert(b.end(), runs.begin(), runs.end());
    return b;
}

// A BMP compressed with runs, bottom-up: bpp 8 (RLE8) or 4 (RLE4), indices
// into palette. Each row is runs of equal pixels; with `absolute`, the first
// three pixels of each row go in one absolute (uncompressed) stretch. Rows end
// with an end-of-line mark, the file with an end-of-bitmap mark.
inline Bytes bmp_rle_file(int w, int h, int bpp, const std::vector<std::uint8_t>& indices,
                          const std::vector<std::uint32_t>& palette, bool absolute = false)
{
    Bytes runs;
    for (int y = h - 1; y >= 0; --y) {
        const std::uint8_t* row = indices.data() + static_cast<std::size_t>(y) * w;
        int x = 0;
        if (absolute && w >= 3) {
            runs.insert(runs.end(), {0, 3});
            if (bpp == 8) {
                runs.insert(runs.end(), {row[0], row[1], row[2], 0}); // padded to two bytes
            } else {
                runs.push_back(static_cast<std::uint8_t>(row[0] << 4 | row[1]));
                runs.push_back(static_cast<std::uint8_t>(row[2] << 4));
            }
            x = 3;
        }
        while (x < w) {
            int n = 1;
            while (x + n < w && n < 255 && row[x + n] == row[x])
                ++n;
            runs.push_back(static_cast<std::uint8_t>(n));
            runs.push_back(static_cast<std::uint8_t>(bpp == 8 ? row[x] : (row[x] << 4 | row[x])));
            x += n;
        }
        runs.insert(runs.end(), {0, 0});
    }
    runs.insert(runs.end(), {0, 1});
    return bmp_rle_of_runs(w, h, bpp, runs, palette, static_cast<std::uint32_t>(palette.size()));
}

// ---------------------------------------------------------------- TGA

// A TGA of true colour, 24 bits bottom-up (type 2) or 32 bits top-down in
// run-length packets (type 10): a run for each stretch of equal pixels.
inline Bytes tga_file(int w, int h, bool rle, const std::vector<std::uint32_t>& argb)
{
    const int bytes_per_pixel = rle ? 4 : 3;
    Bytes b{0, 0, std::uint8_t(rle ? 10 : 2), 0, 0, 0, 0, 0, 0, 0, 0, 0};
    put16(b, static_cast<std::uint32_t>(w));
    put16(b, static_cast<std::uint32_t>(h));
    b.push_back(static_cast<std::uint8_t>(bytes_per_pixel * 8));
    b.push_back(rle ? 0x28 : 0x00); // 8 alpha bits and top-left origin / bottom-left origin
    auto put_pixel = [&](std::uint32_t p) {
        b.insert(b.end(), {std::uint8_t(p), std::uint8_t(p >> 8), std::uint8_t(p >> 16)});
        if (bytes_per_pixel == 4)
            b.push_back(static_cast<std::uint8_t>(p >> 24));
    };
    for (int i = 0; i < h; ++i) {
        const int y = rle ? i : h - 1 - i;
        const std::uint32_t* row = argb.data() + static_cast<std::size_t>(y) * w;
        if (!rle) {
            for (int x = 0; x < w; ++x)
                put_pixel(row[x]);
            continue;
        }
        for (int x = 0; x < w;) {
            int run = 1;
            while (x + run < w && run < 128 && row[x + run] == row[x])
                ++run;
            if (run > 1) {
                b.push_back(static_cast<std::uint8_t>(0x80 | (run - 1)));
                put_pixel(row[x]);
            } else {
                b.push_back(0); // a raw packet of one pixel
                put_pixel(row[x]);
            }
            x += run;
        }
    }
    return b;
}

} // namespace decode_test
