// Bad picture files through the loads that programs call (sprite_load,
// image_load) and file_open_read: files cut short, damaged bytes, header fields
// out of range, sizes far beyond the limit, empty files, folders and files
// that cannot be read. Each loads as absent: the number is left empty, its
// sizes read 0, nothing is drawn for it and nothing is written to standard
// error. Where damaged bytes still make a whole image, the picture is within
// the limits and draws without touching memory outside it (the sanitizers
// watch the memory).
#include "decode_fixture.h"

#include "runtime/runtime.h"
#include "runtime/testing.h"

#include <gtest/gtest.h>

#include <zlib.h>

#if defined(_WIN32)
#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <winioctl.h>
#else
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <random>
#include <set>

#if defined(__SANITIZE_ADDRESS__)
#define BAD_FILES_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BAD_FILES_UNDER_ASAN 1
#endif
#endif

#if defined(BAD_FILES_UNDER_ASAN)
// From the AddressSanitizer runtime: called after every allocation and before every free.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, std::size_t),
                                                         void (*free_hook)(const volatile void*));
#endif

namespace {

using namespace decode_test;

constexpr int LIMIT = 16384; // the largest side a picture may have
constexpr int SPRITE = 7;
constexpr int ALPHA_SPRITE = 8;
constexpr int IMAGE = 7;
constexpr int SCREEN_W = 40;
constexpr int SCREEN_H = 30;

// A 5 x 3 picture of fixed noise with varied alpha: odd width shows row padding.
std::vector<std::uint32_t> noise_picture(int w, int h)
{
    std::mt19937 noise(11);
    std::vector<std::uint32_t> p(static_cast<std::size_t>(w) * h);
    for (auto& v : p)
        v = static_cast<std::uint32_t>(noise());
    return p;
}

const int PIC_W = 5;
const int PIC_H = 3;
const std::vector<std::uint32_t> PICTURE = noise_picture(PIC_W, PIC_H);

PngLayout rgba_png(int w, int h, const std::vector<std::uint32_t>& argb)
{
    PngLayout s{w, h, PNG_COLOR_TYPE_RGBA, 8, false, {}, {}, {}};
    for (int y = 0; y < h; ++y) {
        Bytes r;
        for (int x = 0; x < w; ++x) {
            const std::uint32_t p = argb[static_cast<std::size_t>(y) * w + x];
            r.insert(r.end(), {std::uint8_t(p >> 16), std::uint8_t(p >> 8), std::uint8_t(p), std::uint8_t(p >> 24)});
        }
        s.rows.push_back(r);
    }
    return s;
}

PngLayout palette_png()
{
    PngLayout s{PIC_W, PIC_H, PNG_COLOR_TYPE_PALETTE, 4, true, {}, {{255, 0, 255}, {10, 20, 30}, {200, 100, 50}},
              {0, 128}};
    s.rows = {{0x01, 0x20, 0x10}, {0x22, 0x11, 0x00}, {0x12, 0x01, 0x20}};
    return s;
}

// A valid file of each kind. checksummed: every byte is covered by a check
// (PNG without ancillary chunks), so no damaged byte can go unseen.
struct GoodFile {
    const char* name;
    Bytes bytes;
    bool checksummed;
};

std::vector<GoodFile> good_files()
{
    std::vector<std::uint32_t> indices(PICTURE.size());
    for (std::size_t i = 0; i < indices.size(); ++i)
        indices[i] = static_cast<std::uint32_t>(i % 3);
    std::vector<std::uint32_t> runs = PICTURE;
    std::fill(runs.begin(), runs.begin() + 4, PICTURE[0]); // a run packet and raw packets
    std::vector<std::uint8_t> small_indices(indices.begin(), indices.end());
    std::fill(small_indices.begin() + 5, small_indices.begin() + 9, 2); // a run across a row's end
    const std::vector<std::uint32_t> palette = {0x102030u, 0xFF0000u, 0x00FF00u};
    return {
        {"rgb.png", png_file(rgb_png(PIC_W, PIC_H, PICTURE)), true},
        {"rgba.png", png_file(rgba_png(PIC_W, PIC_H, PICTURE)), true},
        {"palette_interlaced.png", png_file(palette_png()), false},
        {"rgb24.bmp", bmp_file(PIC_W, PIC_H, 24, PICTURE), false},
        {"argb32.bmp", bmp_file(PIC_W, PIC_H, 32, PICTURE), false},
        {"p8.bmp", bmp_file(PIC_W, PIC_H, 8, indices, {0x102030u, 0xFF0000u, 0x00FF00u}), false},
        {"raw.tga", tga_file(PIC_W, PIC_H, false, PICTURE), false},
        {"rle.tga", tga_file(PIC_W, PIC_H, true, runs), false},
        {"rle8.bmp", bmp_rle_file(PIC_W, PIC_H, 8, small_indices, palette, true), false},
        {"rle4.bmp", bmp_rle_file(PIC_W, PIC_H, 4, small_indices, palette), false},
    };
}

enum class Loaded { Absent, Picture };

const char* describe(Loaded l) { return l == Loaded::Absent ? "absent" : "a picture"; }

// Reads every word of a target's pixel memory, so a buffer smaller than its
// sizes shows as a memory fault.
std::uint32_t touch_pixels(rt::Handle target, int w, int h)
{
    std::uint32_t sum = 0;
    if (!rt::draw_begin(target))
        return sum;
    const std::uint8_t* base = rt::draw_buffer();
    const int pitch = rt::draw_buffer_pitch();
    for (int y = 0; base != nullptr && y < h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(base + static_cast<std::ptrdiff_t>(y) * pitch);
        for (int x = 0; x < w; ++x)
            sum += row[x];
    }
    rt::draw_end();
    return sum;
}

// Loads path into a texture sprite, an own-alpha sprite and an image, each
// number made present beforehand so that a failed load is seen to empty it.
// The three must agree; an absent result must read as absent everywhere, and
// a picture must be within the limits and draw in every way.
Loaded load_everywhere(const std::string& path, const std::string& what)
{
    rt::sprite_create(SPRITE, 2, 2, rt::SPRITE_TEXTURE);
    rt::sprite_create(ALPHA_SPRITE, 2, 2, rt::SPRITE_OWN_ALPHA);
    rt::image_create(IMAGE, 2, 2);
    const bool sprite = rt::sprite_load(SPRITE, path, rt::SPRITE_TEXTURE) != 0;
    const bool alpha = rt::sprite_load(ALPHA_SPRITE, path, rt::SPRITE_TEXTURE | rt::SPRITE_OWN_ALPHA) != 0;
    const bool image = rt::image_load(IMAGE, path) != 0;
    EXPECT_EQ(sprite, image) << what << ": sprite and image loads disagree";
    EXPECT_EQ(alpha, image) << what << ": own-alpha sprite and image loads disagree";

    if (!sprite || !alpha || !image) {
        for (int n : {SPRITE, ALPHA_SPRITE}) {
            EXPECT_EQ(rt::sprite_width(n), 0) << what;
            EXPECT_EQ(rt::sprite_height(n), 0) << what;
            EXPECT_EQ(rt::sprite_output(n), 0) << what;
            EXPECT_EQ(rt::quad_create(n, n), 0) << what << ": a quad of an absent sprite";
        }
        EXPECT_EQ(rt::image_width(IMAGE), 0) << what;
        EXPECT_EQ(rt::image_height(IMAGE), 0) << what;
        EXPECT_EQ(rt::image_handle(IMAGE), 0) << what;
        EXPECT_EQ(rt::image_output(IMAGE), 0) << what;
        // Drawing what is absent does nothing.
        rt::screen_clear(rt::rgb(1, 2, 3));
        rt::sprite_display_keyed(SPRITE, 0, 0);
        rt::sprite_display(ALPHA_SPRITE, 0, 0);
        rt::quad_begin();
        rt::quad_display(SPRITE, 0, 0);
        rt::quad_end();
        rt::draw_begin(rt::screen_output());
        rt::draw_image(rt::image_handle(IMAGE), 0, 0);
        EXPECT_EQ(rt::draw_point(0, 0), rt::rgb(1, 2, 3)) << what << ": something drawn for an absent picture";
        rt::draw_end();
        return Loaded::Absent;
    }

    const int w = rt::image_width(IMAGE);
    const int h = rt::image_height(IMAGE);
    EXPECT_TRUE(w >= 1 && w <= LIMIT && h >= 1 && h <= LIMIT) << what << ": " << w << " x " << h;
    for (int n : {SPRITE, ALPHA_SPRITE}) {
        EXPECT_EQ(rt::sprite_width(n), w) << what;
        EXPECT_EQ(rt::sprite_height(n), h) << what;
        touch_pixels(rt::sprite_output(n), w, h);
        EXPECT_NE(rt::quad_create(n, n), 0) << what;
    }
    touch_pixels(rt::image_output(IMAGE), w, h);
    for (auto [x, y] : {std::pair{0, 0}, {-w + 1, -h + 1}, {SCREEN_W - 1, SCREEN_H - 1}, {-1, 3}}) {
        rt::sprite_display_keyed(SPRITE, x, y);
        rt::sprite_display(ALPHA_SPRITE, x, y);
        rt::quad_begin();
        rt::quad_quality(1);
        rt::quad_display(SPRITE, static_cast<float>(x), static_cast<float>(y));
        rt::quad_display(ALPHA_SPRITE, static_cast<float>(x) + 0.5f, static_cast<float>(y), 128);
        rt::quad_end();
        rt::draw_begin(rt::screen_output());
        rt::draw_image(rt::image_handle(IMAGE), x, y);
        rt::draw_end();
    }
    return Loaded::Picture;
}

class BadFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        rt::testing::reset();
        rt::screen_init();
        rt::quad_init();
        rt::screen_open(SCREEN_W, SCREEN_H, 32, "");
        rt::image_use_png();
        rt::image_use_tga();
        dir_ = scratch_dir(std::string("bad_files_") +
                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        ::testing::internal::CaptureStderr();
    }
    void TearDown() override
    {
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << "bad files are not reported";
    }

    // The path as a program gives it: backslashes between the components.
    std::string program_path(const std::string& name) const { return dir_ + "\\" + name; }

    Loaded load_bytes(const Bytes& bytes, const std::string& name, const std::string& what)
    {
        write_file(dir_, name, bytes);
        return load_everywhere(program_path(name), what);
    }

    std::string dir_;
};

TEST_F(BadFiles, FilesCutShortLoadAsAbsent)
{
    for (const GoodFile& f : good_files()) {
        SCOPED_TRACE(f.name);
        ASSERT_EQ(load_bytes(f.bytes, f.name, "whole"), Loaded::Picture);
        EXPECT_EQ(rt::image_width(IMAGE), PIC_W);
        EXPECT_EQ(rt::image_height(IMAGE), PIC_H);
        // Within the signature, at the end of the first header, inside the
        // pixel data and just short of the end.
        const std::size_t size = f.bytes.size();
        const std::set<std::size_t> cuts = {1, 2, 7, 8, 17, 18, 33, 54, size / 2, size - 4, size - 1};
        for (std::size_t cut : cuts) {
            if (cut >= size)
                continue;
            const Bytes cut_bytes(f.bytes.begin(), f.bytes.begin() + static_cast<std::ptrdiff_t>(cut));
            EXPECT_EQ(load_bytes(cut_bytes, f.name, "cut to " + std::to_string(cut)), Loaded::Absent)
                << "cut to " << cut << " of " << size << " bytes";
        }
    }
}

// Every byte of every file damaged in turn, three ways. Files with checksums
// over every byte never load damaged; the others may, as sound pictures.
TEST_F(BadFiles, DamagedBytesLoadAsAbsentOrAsASoundPicture)
{
    for (const GoodFile& f : good_files()) {
        SCOPED_TRACE(f.name);
        int pictures = 0;
        for (std::size_t at = 0; at < f.bytes.size(); ++at)
            for (std::uint8_t flip : {std::uint8_t{0x01}, std::uint8_t{0x80}, std::uint8_t{0xFF}}) {
                Bytes damaged = f.bytes;
                damaged[at] ^= flip;
                const std::string what =
                    std::string(f.name) + " byte " + std::to_string(at) + " ^ " + std::to_string(flip);
                const Loaded got = load_bytes(damaged, f.name, what);
                pictures += got == Loaded::Picture;
                if (f.checksummed) {
                    EXPECT_EQ(got, Loaded::Absent) << what;
                }
                if (::testing::Test::HasFailure())
                    return;
            }
        if (!f.checksummed) {
            EXPECT_GT(pictures, 0) << "some damage (to pixel bytes) leaves a whole picture";
        }
    }
}

// ---------------------------------------------------------------- header fields out of range

void put_le(Bytes& b, std::size_t at, std::uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
}

void put_be32(Bytes& b, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
}

// The header chunk's checksum made right again after its fields were changed.
void fix_png_header_crc(Bytes& b)
{
    put_be32(b, 29, static_cast<std::uint32_t>(crc32(0, b.data() + 12, 17)));
}

enum class Expect { Absent, Picture, Either };

struct FieldEdit {
    std::size_t at;
    std::uint64_t value;
    int bytes; // little-endian for BMP and TGA; 1 or big-endian 4 for PNG
};

struct FieldCase {
    const char* what;
    const char* file; // a name from good_files()
    std::vector<FieldEdit> edits;
    Expect expect;
};

const std::vector<FieldCase> FIELD_CASES = {
    // BMP: offset 10, header size 14, width 18, height 22, planes 26, bits 28,
    // compression 30, colours used 46.
    {"bmp pixel offset 0", "rgb24.bmp", {{10, 0, 4}}, Expect::Absent},
    {"bmp pixel offset past the end", "rgb24.bmp", {{10, 0xFFFFFFFF, 4}}, Expect::Absent},
    {"bmp header size 0", "rgb24.bmp", {{14, 0, 4}}, Expect::Absent},
    {"bmp header size 4 GiB", "rgb24.bmp", {{14, 0xFFFFFFFF, 4}}, Expect::Absent},
    {"bmp header size of a longer header", "rgb24.bmp", {{14, 124, 4}}, Expect::Absent},
    {"bmp old 12-byte header", "rgb24.bmp", {{14, 12, 4}}, Expect::Either},
    {"bmp width 0", "rgb24.bmp", {{18, 0, 4}}, Expect::Absent},
    {"bmp width -1", "rgb24.bmp", {{18, 0xFFFFFFFF, 4}}, Expect::Absent},
    {"bmp width most negative", "rgb24.bmp", {{18, 0x80000000, 4}}, Expect::Absent},
    {"bmp width one past the limit", "rgb24.bmp", {{18, LIMIT + 1, 4}}, Expect::Absent},
    {"bmp wider than its rows", "rgb24.bmp", {{18, PIC_W + 2, 4}}, Expect::Absent},
    {"bmp height 0", "rgb24.bmp", {{22, 0, 4}}, Expect::Absent},
    {"bmp height most negative", "rgb24.bmp", {{22, 0x80000000, 4}}, Expect::Absent},
    {"bmp taller than its rows", "rgb24.bmp", {{22, PIC_H + 1, 4}}, Expect::Absent},
    {"bmp negative height: rows top-down", "rgb24.bmp", {{22, static_cast<std::uint32_t>(-PIC_H), 4}},
     Expect::Picture},
    {"bmp no planes", "rgb24.bmp", {{26, 0, 2}}, Expect::Either},
    {"bmp 0 bits", "rgb24.bmp", {{28, 0, 2}}, Expect::Absent},
    {"bmp 1 bit without a palette", "rgb24.bmp", {{28, 1, 2}}, Expect::Either},
    {"bmp 4 bits without a palette", "rgb24.bmp", {{28, 4, 2}}, Expect::Either},
    {"bmp 16 bits", "rgb24.bmp", {{28, 16, 2}}, Expect::Either},
    {"bmp 32 bits: rows missing", "rgb24.bmp", {{28, 32, 2}}, Expect::Absent},
    {"bmp 33 bits", "rgb24.bmp", {{28, 33, 2}}, Expect::Absent},
    {"bmp 65535 bits", "rgb24.bmp", {{28, 0xFFFF, 2}}, Expect::Absent},
    {"bmp raw indices read as run-length 8", "p8.bmp", {{30, 1, 4}}, Expect::Either},
    {"bmp run-length 4 with 8 bits a pixel", "p8.bmp", {{30, 2, 4}}, Expect::Absent},
    {"bmp run-length 8 with 24 bits a pixel", "rgb24.bmp", {{30, 1, 4}}, Expect::Absent},
    {"bmp bit fields with masks from the pixels", "argb32.bmp", {{30, 3, 4}}, Expect::Either},
    {"bmp embedded JPEG", "rgb24.bmp", {{30, 4, 4}}, Expect::Absent},
    {"bmp compression 4 Gi", "rgb24.bmp", {{30, 0xFFFFFFFF, 4}}, Expect::Absent},
    {"bmp 4 Gi palette colours", "p8.bmp", {{46, 0xFFFFFFFF, 4}}, Expect::Either},
    {"bmp 257 palette colours", "p8.bmp", {{46, 257, 4}}, Expect::Either},
    {"bmp palette of 1 colour for 3 indices", "p8.bmp", {{46, 1, 4}}, Expect::Either},
    // TGA: id length 0, colour map type 1, image type 2, map length 5, map
    // entry bits 7, width 12, height 14, bits 16, descriptor 17.
    {"tga id field past the end", "raw.tga", {{0, 255, 1}}, Expect::Absent},
    {"tga empty colour map", "raw.tga", {{1, 1, 1}}, Expect::Either},
    {"tga colour map of 65535 entries", "raw.tga", {{1, 1, 1}, {5, 0xFFFF, 2}, {7, 24, 1}}, Expect::Absent},
    {"tga colour map type 2", "raw.tga", {{1, 2, 1}}, Expect::Absent},
    {"tga no image data", "raw.tga", {{2, 0, 1}}, Expect::Absent},
    {"tga colour-mapped without a map", "raw.tga", {{2, 1, 1}}, Expect::Absent},
    {"tga colour-mapped with a map of 0-bit entries", "raw.tga", {{1, 1, 1}, {2, 1, 1}, {5, 4, 2}, {7, 0, 1}, {16, 8, 1}},
     Expect::Either},
    {"tga grey of 24 bits", "raw.tga", {{2, 3, 1}}, Expect::Either},
    {"tga raw bytes read as run-length", "raw.tga", {{2, 10, 1}}, Expect::Either},
    {"tga run-length grey", "rle.tga", {{2, 11, 1}}, Expect::Either},
    {"tga image type 255", "raw.tga", {{2, 255, 1}}, Expect::Absent},
    {"tga width 0", "raw.tga", {{12, 0, 2}}, Expect::Absent},
    {"tga width 65535", "raw.tga", {{12, 0xFFFF, 2}}, Expect::Absent},
    {"tga wider than its pixels", "raw.tga", {{12, PIC_W + 1, 2}}, Expect::Absent},
    {"tga height 0", "raw.tga", {{14, 0, 2}}, Expect::Absent},
    {"tga run-length taller than its packets", "rle.tga", {{14, PIC_H + 1, 2}}, Expect::Absent},
    {"tga 0 bits", "raw.tga", {{16, 0, 1}}, Expect::Absent},
    {"tga 8 bits", "raw.tga", {{16, 8, 1}}, Expect::Either},
    {"tga 15 bits", "raw.tga", {{16, 15, 1}}, Expect::Either},
    {"tga 16 bits", "raw.tga", {{16, 16, 1}}, Expect::Either},
    {"tga 32 bits: pixels missing", "raw.tga", {{16, 32, 1}}, Expect::Absent},
    {"tga 40 bits", "raw.tga", {{16, 40, 1}}, Expect::Absent},
    {"tga 255 bits", "raw.tga", {{16, 255, 1}}, Expect::Absent},
    {"tga rows top-down", "raw.tga", {{17, 0x20, 1}}, Expect::Picture},
    {"tga every descriptor bit", "raw.tga", {{17, 0xFF, 1}}, Expect::Either},
    // PNG header chunk with its checksum made right: width 16, height 20,
    // bit depth 24, colour type 25, compression 26, filter 27, interlace 28.
    {"png width 0", "rgb.png", {{16, 0, 4}}, Expect::Absent},
    {"png height 2^31", "rgb.png", {{20, 0x80000000, 4}}, Expect::Absent},
    {"png wider than its data", "rgb.png", {{16, PIC_W + 1, 4}}, Expect::Absent},
    {"png taller than its data", "rgb.png", {{20, PIC_H + 1, 4}}, Expect::Absent},
    {"png bit depth 3", "rgb.png", {{24, 3, 1}}, Expect::Absent},
    {"png bit depth 16: data too short", "rgb.png", {{24, 16, 1}}, Expect::Absent},
    {"png colour type 1", "rgb.png", {{25, 1, 1}}, Expect::Absent},
    {"png colour type 7", "rgb.png", {{25, 7, 1}}, Expect::Absent},
    {"png palette colour type without a palette", "rgb.png", {{25, 3, 1}}, Expect::Absent},
    {"png colour type with alpha: data too short", "rgb.png", {{25, 6, 1}}, Expect::Absent},
    {"png compression method 1", "rgb.png", {{26, 1, 1}}, Expect::Absent},
    {"png filter method 1", "rgb.png", {{27, 1, 1}}, Expect::Absent},
    {"png interlace method 2", "rgb.png", {{28, 2, 1}}, Expect::Absent},
    {"png interlaced, data laid out plain", "rgb.png", {{28, 1, 1}}, Expect::Absent},
};

TEST_F(BadFiles, HeaderFieldsOutOfRange)
{
    std::map<std::string, Bytes> files;
    for (GoodFile& f : good_files())
        files[f.name] = std::move(f.bytes);
    for (const FieldCase& c : FIELD_CASES) {
        SCOPED_TRACE(c.what);
        const std::string name = c.file;
        Bytes b = files.at(name);
        const bool png = name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0;
        for (const FieldEdit& e : c.edits) {
            if (png && e.bytes == 4)
                put_be32(b, e.at, static_cast<std::uint32_t>(e.value));
            else
                put_le(b, e.at, e.value, e.bytes);
        }
        if (png)
            fix_png_header_crc(b);
        const Loaded got = load_bytes(b, name, c.what);
        if (c.expect == Expect::Absent) {
            EXPECT_EQ(got, Loaded::Absent) << c.what << " gave " << describe(got);
        } else if (c.expect == Expect::Picture) {
            EXPECT_EQ(got, Loaded::Picture) << c.what;
            EXPECT_EQ(rt::image_width(IMAGE), PIC_W);
            EXPECT_EQ(rt::image_height(IMAGE), PIC_H);
        }
    }
}

// ---------------------------------------------------------------- enormous sizes

// A PNG of w x h, 8-bit RGB, whose data holds a few rows of zeros and then
// stops: small on disk, gigabytes once decoded.
Bytes png_announcing(std::uint32_t w, std::uint32_t h)
{
    Bytes b{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    auto chunk = [&b](const char* type, const Bytes& data) {
        const std::size_t start = b.size();
        b.resize(start + 8);
        put_be32(b, start, static_cast<std::uint32_t>(data.size()));
        std::copy(type, type + 4, b.begin() + static_cast<std::ptrdiff_t>(start) + 4);
        b.insert(b.end(), data.begin(), data.end());
        const std::uint32_t crc = static_cast<std::uint32_t>(
            crc32(0, b.data() + start + 4, static_cast<uInt>(data.size() + 4)));
        b.resize(b.size() + 4);
        put_be32(b, b.size() - 4, crc);
    };
    Bytes header(13, 0);
    put_be32(header, 0, w);
    put_be32(header, 4, h);
    header[8] = 8;
    header[9] = 2;
    chunk("IHDR", header);
    const Bytes rows(std::min<std::size_t>(std::size_t{w} * 3 + 1, 1u << 20) * 4, 0);
    uLongf packed_size = compressBound(static_cast<uLong>(rows.size()));
    Bytes packed(packed_size);
    compress(packed.data(), &packed_size, rows.data(), static_cast<uLong>(rows.size()));
    packed.resize(packed_size);
    chunk("IDAT", packed);
    chunk("IEND", {});
    return b;
}

std::atomic<std::size_t> largest_allocation{0};

#if defined(BAD_FILES_UNDER_ASAN)
void note_allocation(const volatile void*, std::size_t size)
{
    std::size_t seen = largest_allocation.load(std::memory_order_relaxed);
    while (size > seen && !largest_allocation.compare_exchange_weak(seen, size, std::memory_order_relaxed)) {
    }
}
void note_free(const volatile void*) {}
#elif !defined(_WIN32)
// Memory the process has mapped now, in bytes.
std::size_t mapped_bytes()
{
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0;
    statm >> pages;
    return pages * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}
#endif

// Runs in a child process: loads each file and exits 0 when each loads as
// absent with no large allocation. Under AddressSanitizer every allocation is
// watched and none may reach 4 MiB; otherwise the address space is held to
// what the process has plus 256 MiB, so an attempt at a huge picture aborts
// (Windows has no such cap: there only the absence is checked).
[[noreturn]] void load_enormous_files_in_child(const std::vector<std::pair<std::string, std::string>>& files)
{
    constexpr std::size_t SMALL = 4u << 20;
#if defined(BAD_FILES_UNDER_ASAN)
    __sanitizer_install_malloc_and_free_hooks(note_allocation, note_free);
#elif !defined(_WIN32)
    const rlimit limit{mapped_bytes() + (256u << 20), mapped_bytes() + (256u << 20)};
    setrlimit(RLIMIT_AS, &limit);
#endif
    int status = 0;
    for (const auto& [what, path] : files) {
        largest_allocation = 0;
        const int sprite = rt::sprite_load(SPRITE, path, rt::SPRITE_TEXTURE);
        const int image = rt::image_load(IMAGE, path);
        const std::size_t largest = largest_allocation.load();
        if (sprite != 0 || image != 0 || rt::sprite_width(SPRITE) != 0 || rt::image_height(IMAGE) != 0) {
            std::fprintf(stderr, "%s: loaded\n", what.c_str());
            status = 1;
        }
        if (largest >= SMALL) {
            std::fprintf(stderr, "%s: an allocation of %zu bytes\n", what.c_str(), largest);
            status = 1;
        }
    }
    std::_Exit(status);
}

// Headers announcing pictures of gigabytes in files of a few kilobytes are
// refused from the header alone, before anything of the picture's size is
// allocated.
TEST(BadFilesEnormous, RefusedBeforeAnyLargeAllocation)
{
    rt::testing::reset();
    rt::image_use_png();
    rt::image_use_tga();
    const std::string dir = scratch_dir("bad_files_enormous");

    Bytes bmp = bmp_file(1, 1, 24, {0});
    put_le(bmp, 18, 100000, 4);
    put_le(bmp, 22, 100000, 4);
    Bytes tga = tga_file(1, 1, false, {0});
    put_le(tga, 12, 0xFFFF, 2);
    put_le(tga, 14, 0xFFFF, 2);
    const std::vector<std::pair<std::string, Bytes>> made = {
        {"png 100000 x 100000", png_announcing(100000, 100000)},
        {"png 2^31 - 1 a side", png_announcing(0x7FFFFFFF, 0x7FFFFFFF)},
        {"png 16385 x 1", png_announcing(LIMIT + 1, 1)},
        {"png 1 x 100000", png_announcing(1, 100000)},
        {"png 16384 x 16384 with a few rows", png_announcing(LIMIT, LIMIT)},
        {"bmp 100000 x 100000", bmp},
        {"tga 65535 x 65535", tga},
    };
    std::vector<std::pair<std::string, std::string>> files;
    int i = 0;
    for (const auto& [what, bytes] : made) {
        ASSERT_LT(bytes.size(), 64u << 10) << what;
        files.emplace_back(what, write_file(dir, "enormous" + std::to_string(i++), bytes));
    }
    EXPECT_EXIT(load_enormous_files_in_child(files), ::testing::ExitedWithCode(0), "");
}

// Files far larger than any whole picture (sparse, so they take no disk) are
// refused from their size, without being read into memory whole.
TEST(BadFilesEnormous, HugeFilesAreRefusedWithoutBeingReadWhole)
{
    rt::testing::reset();
    rt::image_use_png();
    rt::image_use_tga();
    const std::string dir = scratch_dir("bad_files_huge");
    const std::pair<const char*, Bytes> starts[] = {
        {"bmp", bmp_file(1, 1, 24, {0})},
        {"png", png_file(rgb_png(PIC_W, PIC_H, PICTURE))},
        {"tga", tga_file(1, 1, false, {0})},
    };
    std::vector<std::pair<std::string, std::string>> files;
    for (const auto& [kind, start] : starts) {
        const std::string path = write_file(dir, std::string("huge.") + kind, start);
#if defined(_WIN32)
        HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(h, INVALID_HANDLE_VALUE);
        DWORD unused = 0;
        const bool sparse = DeviceIoControl(h, FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &unused, nullptr);
        LARGE_INTEGER size{};
        size.QuadPart = std::int64_t{64} << 30;
        const bool grown = sparse && SetFilePointerEx(h, size, nullptr, FILE_BEGIN) && SetEndOfFile(h);
        CloseHandle(h);
        ASSERT_TRUE(grown) << "a sparse file of 64 GiB";
#else
        ASSERT_EQ(truncate(path.c_str(), off_t{64} << 30), 0) << "a sparse file of 64 GiB";
#endif
        files.emplace_back(std::string("64 GiB ") + kind, path);
    }
    EXPECT_EXIT(load_enormous_files_in_child(files), ::testing::ExitedWithCode(0), "");
}

// ---------------------------------------------------------------- empty files, folders, non-files

TEST_F(BadFiles, EmptyFilesFoldersAndOtherNonPictures)
{
    namespace fs = std::filesystem;
    for (const char* name : {"empty.png", "empty.bmp", "empty.tga", "empty"})
        write_file(dir_, name, {});
    std::ofstream(dir_ + "/notes.png") << "Ceci n'est pas une image.\r\n";
    std::ofstream(dir_ + "/notes.bmp") << "BM but nothing after the magic\n";
    write_file(dir_, "real.bmp", bmp_file(PIC_W, PIC_H, 24, PICTURE));
    fs::create_directories(dir_ + "/folder");
    fs::create_directories(dir_ + "/folder.png");
    fs::create_directories(dir_ + "/Gfx");
    write_file(dir_ + "/Gfx", "tile.bmp", bmp_file(PIC_W, PIC_H, 24, PICTURE));

    const struct {
        const char* what;
        std::string path;
        bool is_folder;
    } cases[] = {
        {"zero-byte png", program_path("empty.png"), false},
        {"zero-byte bmp", program_path("empty.bmp"), false},
        {"zero-byte tga", program_path("empty.tga"), false},
        {"zero-byte, no extension", program_path("EMPTY"), false},
        {"text named .png", program_path("notes.png"), false},
        {"text starting like a bmp", program_path("notes.bmp"), false},
        {"a folder", program_path("folder"), true},
        {"a folder named like a picture", program_path("Folder.PNG"), true},
        {"a folder, trailing separator", program_path("folder.png") + "\\", true},
        {"the working folder", "", true},
        {"a folder holding pictures", program_path("gfx"), true},
        {"a picture as a folder", program_path("real.bmp\\tile.bmp"), false},
        {"a picture's name with a separator after it", program_path("gfx\\tile.bmp\\"), false},
        {"a missing file", program_path("gfx\\missing.bmp"), false},
    };
    ASSERT_EQ(load_everywhere(program_path("GFX\\Tile.BMP"), "the good file beside them"), Loaded::Picture);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(load_everywhere(c.path, c.what), Loaded::Absent);
        if (c.is_folder) {
            EXPECT_EQ(rt::file_open_read(2, c.path), 0) << "a folder does not open as a file";
            EXPECT_EQ(rt::file_read_line(2), "");
            EXPECT_NE(rt::file_eof(2), 0);
        }
    }
    // An empty file is a file, with no lines.
    ASSERT_NE(rt::file_open_read(2, program_path("empty.bmp")), 0);
    EXPECT_NE(rt::file_eof(2), 0);
    EXPECT_EQ(rt::file_read_line(2), "");
    rt::file_close(2);
}

#if defined(_WIN32)
// Windows' pipes and devices where a picture or a text file is expected: a
// pipe that a server offers but never writes, the empty device and the console.
TEST(BadFilesNonFiles, PipesAndDevicesAreNotOpened)
{
    rt::testing::reset();
    rt::image_use_png();
    rt::image_use_tga();
    const std::string pipe = "\\\\.\\pipe\\atelier-bad-files-" + std::to_string(GetCurrentProcessId());
    HANDLE server = CreateNamedPipeA(pipe.c_str(), PIPE_ACCESS_OUTBOUND, PIPE_TYPE_BYTE | PIPE_WAIT, 4, 4096, 4096,
                                     0, nullptr);
    ASSERT_NE(server, INVALID_HANDLE_VALUE);
    for (const std::string& path : {pipe, std::string("NUL"), std::string("CON")}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(rt::sprite_load(SPRITE, path), 0);
        EXPECT_EQ(rt::image_load(IMAGE, path), 0);
        EXPECT_EQ(rt::file_open_read(2, path), 0);
        EXPECT_TRUE(rt::file_read_line(2).empty());
    }
    CloseHandle(server);
}

// A file that another handle holds open without sharing cannot be read:
// Windows' counterpart of a file without read permission.
TEST(BadFilesUnreadable, LoadAsAbsentAndDoNotOpen)
{
    rt::testing::reset();
    rt::image_use_png();
    const std::string dir = scratch_dir("bad_files_unreadable");
    const Bytes picture = bmp_file(PIC_W, PIC_H, 24, PICTURE);
    write_file(dir, "readable.bmp", picture);
    std::vector<HANDLE> held;
    for (const char* name : {"locked.bmp", "locked.png"}) {
        const std::string path = write_file(dir, name, picture);
        held.push_back(CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                                   nullptr));
        ASSERT_NE(held.back(), INVALID_HANDLE_VALUE);
    }
    EXPECT_NE(rt::sprite_load(SPRITE, dir + "\\readable.bmp"), 0) << "the readable file loads";
    for (const char* name : {"locked.bmp", "locked.png", "Locked.BMP"}) {
        const std::string path = dir + "\\" + name;
        SCOPED_TRACE(path);
        rt::sprite_create(SPRITE, 2, 2);
        rt::image_create(IMAGE, 2, 2);
        EXPECT_TRUE(rt::sprite_load(SPRITE, path) == 0 && rt::sprite_width(SPRITE) == 0);
        EXPECT_TRUE(rt::image_load(IMAGE, path) == 0 && rt::image_width(IMAGE) == 0);
        EXPECT_EQ(rt::file_open_read(2, path), 0);
        EXPECT_TRUE(rt::file_read_line(2).empty() && rt::file_eof(2) != 0);
    }
    for (HANDLE h : held)
        CloseHandle(h);
}
#else
// A named pipe where a picture or a text file is expected: nothing writes to
// it, so opening it as a file would wait for ever. It is not a file, and
// loads as absent at once. The loads run in a child that an alarm ends if
// they wait.
TEST(BadFilesNonFiles, NamedPipesAreNotOpened)
{
    rt::testing::reset();
    rt::image_use_png();
    rt::image_use_tga();
    const std::string dir = scratch_dir("bad_files_pipe");
    const std::string pipe = dir + "/Pipe.bmp";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
    EXPECT_EXIT(
        {
            alarm(20);
            const std::string path = dir + "\\pipe.BMP";
            const bool absent = rt::sprite_load(SPRITE, path) == 0 && rt::image_load(IMAGE, path) == 0 &&
                                rt::file_open_read(2, path) == 0 && rt::file_read_line(2).empty();
            std::_Exit(absent ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// ---------------------------------------------------------------- unreadable files

constexpr int CANNOT_DROP_PRIVILEGES = 77;

// The checks of an unreadable file and folder, by a process that cannot read them.
int check_unreadable(const std::string& dir)
{
    int failures = 0;
    auto check = [&failures](bool ok, const char* what) {
        if (!ok) {
            std::fprintf(stderr, "unreadable files: %s\n", what);
            ++failures;
        }
    };
    // The readable file beside them loads, so what fails below fails for the permissions.
    check(rt::sprite_load(SPRITE, dir + "\\readable.bmp") != 0, "the readable file loads");
    for (const std::string name : {"locked.bmp", "locked.png", "Locked.BMP", "shut\\inside.bmp", "SHUT\\Inside.bmp"}) {
        const std::string path = dir + "\\" + name;
        rt::sprite_create(SPRITE, 2, 2);
        rt::image_create(IMAGE, 2, 2);
        check(rt::sprite_load(SPRITE, path) == 0 && rt::sprite_width(SPRITE) == 0, "sprite absent");
        check(rt::image_load(IMAGE, path) == 0 && rt::image_width(IMAGE) == 0, "image absent");
        check(rt::file_open_read(2, path) == 0, "file does not open");
        check(rt::file_read_line(2).empty() && rt::file_eof(2) != 0, "nothing to read");
    }
    return failures == 0 ? 0 : 1;
}

// A folder that the unprivileged user of the check can reach whatever the
// permissions of the checkout's folders (a home folder is often 0700): a
// fresh one in the system's temporary folder, which everyone may enter.
std::string reachable_scratch_dir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "atelier-unreadable-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        return {};
    chmod(pattern.c_str(), 0755);
    return pattern;
}

TEST(BadFilesUnreadable, LoadAsAbsentAndDoNotOpen)
{
    rt::testing::reset();
    rt::image_use_png();
    const std::string dir = reachable_scratch_dir();
    ASSERT_FALSE(dir.empty()) << "cannot make a folder in " << std::filesystem::temp_directory_path();
    const Bytes picture = bmp_file(PIC_W, PIC_H, 24, PICTURE);
    write_file(dir, "readable.bmp", picture);
    write_file(dir, "locked.bmp", picture);
    write_file(dir, "locked.png", png_file(rgb_png(PIC_W, PIC_H, PICTURE)));
    std::filesystem::create_directories(dir + "/shut");
    write_file(dir + "/shut", "inside.bmp", picture);
    chmod((dir + "/locked.bmp").c_str(), 0);
    chmod((dir + "/locked.png").c_str(), 0);
    chmod((dir + "/shut").c_str(), 0);

    if (geteuid() != 0) {
        EXPECT_EQ(check_unreadable(dir), 0);
    } else {
        // Permissions do not stop root from reading: the checks run in a
        // child that has given up root for an unprivileged user.
        std::fflush(nullptr);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            if (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0 || geteuid() == 0)
                std::_Exit(CANNOT_DROP_PRIVILEGES);
            std::_Exit(check_unreadable(dir));
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status)) << "the child ended by signal " << WTERMSIG(status);
        if (WEXITSTATUS(status) == CANNOT_DROP_PRIVILEGES) {
            chmod((dir + "/shut").c_str(), 0755);
            std::filesystem::remove_all(dir);
            GTEST_SKIP() << "running as root, which reads any file, and no unprivileged user could be taken";
        }
        EXPECT_EQ(WEXITSTATUS(status), 0) << "see the child's messages above";
    }
    chmod((dir + "/shut").c_str(), 0755);
    std::filesystem::remove_all(dir);
}
#endif

} // namespace
