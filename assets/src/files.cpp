/*
 * Encodes pictures as PNG or BMP and writes them, or plain text, to disk, creating the parent
 * directories first. The two public PNG functions share one routine that hands libpng a row at a
 * time, and libpng passes its output back through callbacks into an open stream. The BMP is
 * instead assembled byte by byte in memory and written in one go. Stream failures surface as
 * exceptions naming the path.
 */
#include "files.h"

#include <png.h>

#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace gen {
namespace {

void make_parent(const std::filesystem::path& path)
{
    // A bare file name has no parent part, so there is nothing to create; directories that already
    // exist are accepted.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
}

// libpng writes into a stream, which opens the path's own wide or narrow name.
void write_to_stream(png_structp png, png_bytep data, png_size_t length)
{
    // The pointer is the stream that write_png registers with png_set_write_fn. A failed write
    // only marks that stream, and write_png tests the mark at its end.
    static_cast<std::ofstream*>(png_get_io_ptr(png))->write(reinterpret_cast<const char*>(data),
                                                             static_cast<std::streamsize>(length));
}

void flush_stream(png_structp png) { static_cast<std::ofstream*>(png_get_io_ptr(png))->flush(); }

void write_png(const std::filesystem::path& path, const Picture& picture, bool with_alpha)
{
    make_parent(path);
    std::ofstream file(path, std::ios::binary);
    if (!file) throw std::runtime_error("cannot write " + path.string());
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("libpng failed on " + path.string());
    }
    png_set_write_fn(png, &file, write_to_stream, flush_stream);
    png_set_compression_level(png, 9);
    // One filter for each row, instead of letting libpng choose, keeps the output independent of
    // its heuristics.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_PAETH);
    png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width), static_cast<png_uint_32>(picture.height), 8,
                 with_alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    png_write_info(png, info);
    const int channels = with_alpha ? 4 : 3;
    // One row buffer serves the whole picture: 3 or 4 bytes per pixel, without padding.
    std::vector<png_byte> row(static_cast<std::size_t>(picture.width) * channels);
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const Pixel& p = picture.at(x, y);
            png_byte* out = &row[static_cast<std::size_t>(x) * channels];
            out[0] = p.r;
            out[1] = p.g;
            out[2] = p.b;
            if (with_alpha) out[3] = p.a;
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Closing flushes what the stream still buffers, so the test must come afterwards to notice a
    // disk that fills up at the last moment.
    file.close();
    if (!file) throw std::runtime_error("cannot write " + path.string());
}

// Low byte first, as BMP requires, whatever the host's byte order: 0x1234 becomes 34 12.
void put16(std::vector<unsigned char>& out, unsigned v)
{
    out.push_back(static_cast<unsigned char>(v & 255));
    out.push_back(static_cast<unsigned char>((v >> 8) & 255));
}

void put32(std::vector<unsigned char>& out, unsigned v)
{
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

} // namespace

void write_png_rgb(const std::filesystem::path& path, const Picture& picture) { write_png(path, picture, false); }
void write_png_rgba(const std::filesystem::path& path, const Picture& picture) { write_png(path, picture, true); }

void write_bmp(const std::filesystem::path& path, const Picture& picture)
{
    // Rounds the row up to a multiple of four: 13 pixels take 39 bytes, and (39 + 3) & ~3 gives
    // 40, so one byte is padding.
    const unsigned row_bytes = (static_cast<unsigned>(picture.width) * 3 + 3) & ~3u;
    const unsigned data_bytes = row_bytes * static_cast<unsigned>(picture.height);
    std::vector<unsigned char> out;
    out.reserve(54 + data_bytes);
    // File header.
    out.push_back('B');
    out.push_back('M');
    put32(out, 54 + data_bytes);
    put32(out, 0);
    // Pixel data starts right after the 14-byte file header and the 40-byte information header.
    put32(out, 54);
    // Information header: 24 bits, no compression, no palette, 72 dpi.
    put32(out, 40);
    put32(out, static_cast<unsigned>(picture.width));
    // A positive height declares bottom-up rows, so it must agree with the loop direction below.
    put32(out, static_cast<unsigned>(picture.height));
    put16(out, 1);
    put16(out, 24);
    put32(out, 0);
    put32(out, data_bytes);
    // Pixels per metre: 72 / 0.0254 is about 2835.
    put32(out, 2835);
    put32(out, 2835);
    put32(out, 0);
    put32(out, 0);
    // Rows from the bottom up, blue green red, each padded to four bytes.
    for (int y = picture.height - 1; y >= 0; --y) {
        for (int x = 0; x < picture.width; ++x) {
            const Pixel& p = picture.at(x, y);
            out.push_back(p.b);
            out.push_back(p.g);
            out.push_back(p.r);
        }
        for (unsigned pad = static_cast<unsigned>(picture.width) * 3; pad < row_bytes; ++pad) out.push_back(0);
    }
    make_parent(path);
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    if (!file) throw std::runtime_error("cannot write " + path.string());
}

void write_text(const std::filesystem::path& path, const std::string& text)
{
    make_parent(path);
    // Binary mode keeps line ends exactly as given, also on Windows.
    std::ofstream file(path, std::ios::binary);
    file << text;
    if (!file) throw std::runtime_error("cannot write " + path.string());
}

} // namespace gen
