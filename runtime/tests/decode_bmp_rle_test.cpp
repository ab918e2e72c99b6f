// The run-length BMP decoder: on well-formed files it gives SDL2's BMP reader's
// pixels (the reader it replaces, where SDL2 is there to ask), on hand-made
// streams and on many random ones; where the files are not well formed it
// drops what falls outside the picture and refuses what is cut short.
#include "decode_fixture.h"
#include "display/decoders.h"

#include <gtest/gtest.h>

#if defined(ATELIER_TEST_HAS_SDL)
#define SDL_MAIN_HANDLED
#include <SDL.h>
#endif

#include <memory>
#include <random>

namespace {

using decode_test::Bytes;
using rt::display::Surface;

// A run-length BMP of w x h with the given runs. The palette holds `colours`
// entries (entry i is 0x00RRGGBB of i * 0x0A1B2C); the header says
// `entries_said` of them.
Bytes rle_bmp(int w, int h, int bpp, const Bytes& runs, int colours, std::uint32_t entries_said)
{
    std::vector<std::uint32_t> palette;
    for (int i = 0; i < colours; ++i)
        palette.push_back(static_cast<std::uint32_t>(i) * 0x0A1B2Cu);
    return decode_test::bmp_rle_of_runs(w, h, bpp, runs, palette, entries_said);
}

Bytes rle_bmp(int w, int h, int bpp, const Bytes& runs)
{
    return rle_bmp(w, h, bpp, runs, 1 << bpp, 1u << bpp);
}

std::uint32_t entry(int i) { return 0xFF000000u | ((static_cast<std::uint32_t>(i) * 0x0A1B2Cu) & 0x00FFFFFFu); }

// Our pixels, 0xAARRGGBB, alpha kept; empty when the file is refused. The
// pixels without alpha are checked to be the same colours.
std::vector<std::uint32_t> ours(const Bytes& file)
{
    Surface keep, drop;
    const bool kept = rt::display::decode_bmp_run_length(file.data(), file.size(), true, keep);
    const bool dropped = rt::display::decode_bmp_run_length(file.data(), file.size(), false, drop);
    EXPECT_EQ(kept, dropped);
    if (!kept)
        return {};
    std::vector<std::uint32_t> out;
    for (int y = 0; y < keep.height; ++y)
        for (int x = 0; x < keep.width; ++x) {
            out.push_back(keep.row(y)[x]);
            EXPECT_EQ(drop.row(y)[x], keep.row(y)[x] & 0x00FFFFFFu) << x << "," << y;
        }
    return out;
}

#if defined(ATELIER_TEST_HAS_SDL)
// SDL2's pixels as 0xAARRGGBB; empty when it refuses the file.
std::vector<std::uint32_t> sdls(const Bytes& file)
{
    using SurfacePtr = std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)>;
    SurfacePtr loaded(SDL_LoadBMP_RW(SDL_RWFromConstMem(file.data(), static_cast<int>(file.size())), 1),
                      SDL_FreeSurface);
    if (!loaded)
        return {};
    SurfacePtr argb(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0), SDL_FreeSurface);
    std::vector<std::uint32_t> out;
    for (int y = 0; y < argb->h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(argb->pixels) +
                                                                 static_cast<std::ptrdiff_t>(y) * argb->pitch);
        out.insert(out.end(), row, row + argb->w);
    }
    return out;
}
#endif

struct Case {
    const char* name;
    int width, height, bpp;
    Bytes runs;
    std::vector<std::uint32_t> expected; // top row first
};

// Every escape and run kind, with the pixels they give written out.
const Case WELL_FORMED[] = {
    {"rows of runs", 3, 2, 8, {3, 1, 0, 0, 2, 2, 1, 3, 0, 1},
     {entry(2), entry(2), entry(3), entry(1), entry(1), entry(1)}},
    {"rle4 runs alternate the two indices", 5, 1, 4, {5, 0x12, 0, 1},
     {entry(1), entry(2), entry(1), entry(2), entry(1)}},
    {"rle8 absolute stretch, odd length padded", 4, 1, 8, {0, 3, 5, 6, 7, 0, 1, 9, 0, 1},
     {entry(5), entry(6), entry(7), entry(9)}},
    {"rle4 absolute stretch of 5, three bytes padded to four", 6, 1, 4, {0, 5, 0x12, 0x34, 0x50, 0, 1, 0xEE, 0, 1},
     {entry(1), entry(2), entry(3), entry(4), entry(5), entry(14)}},
    {"rle4 absolute stretch of 3, two bytes unpadded", 3, 1, 4, {0, 3, 0xAB, 0xC0, 0, 1},
     {entry(10), entry(11), entry(12)}},
    {"a move right and up leaves entry 0 behind", 3, 3, 8, {1, 4, 0, 2, 1, 1, 1, 5, 0, 1},
     {entry(0), entry(0), entry(0), entry(0), entry(0), entry(5), entry(4), entry(0), entry(0)}},
    {"a short row and an early end keep entry 0", 3, 3, 8, {1, 7, 0, 0, 2, 8, 0, 1},
     {entry(0), entry(0), entry(0), entry(8), entry(8), entry(0), entry(7), entry(0), entry(0)}},
    {"bytes after the end are not read", 2, 1, 8, {2, 3, 0, 1, 9, 9, 9}, {entry(3), entry(3)}},
};

TEST(DecodeBmpRunLength, EveryKindOfRunGivesItsPixels)
{
    for (const Case& c : WELL_FORMED) {
        const Bytes file = rle_bmp(c.width, c.height, c.bpp, c.runs);
        EXPECT_EQ(ours(file), c.expected) << c.name;
#if defined(ATELIER_TEST_HAS_SDL)
        EXPECT_EQ(ours(file), sdls(file)) << c.name;
#endif
    }
}

// The palette as the header gives it: all 2^bpp entries when it says 0 or
// more; those it does not hold are black.
TEST(DecodeBmpRunLength, PaletteEntriesAsTheHeaderSays)
{
    const Bytes runs{1, 0, 1, 1, 1, 2, 1, 3, 0, 1};
    const Bytes said_zero = rle_bmp(4, 1, 8, runs, 256, 0);
    EXPECT_EQ(ours(said_zero), (std::vector<std::uint32_t>{entry(0), entry(1), entry(2), entry(3)}));
    const Bytes said_too_many = rle_bmp(4, 1, 8, runs, 256, 300);
    EXPECT_EQ(ours(said_too_many), ours(said_zero));
#if defined(ATELIER_TEST_HAS_SDL)
    EXPECT_EQ(ours(said_zero), sdls(said_zero));
    EXPECT_EQ(ours(said_too_many), sdls(said_too_many));
#endif
    // Two entries held: indices 2 and 3 are past them.
    EXPECT_EQ(ours(rle_bmp(4, 1, 8, runs, 2, 2)),
              (std::vector<std::uint32_t>{entry(0), entry(1), 0xFF000000u, 0xFF000000u}));
    // A palette longer than the file is no image.
    Bytes cut = rle_bmp(4, 1, 8, runs, 2, 2);
    cut[46] = 200;
    EXPECT_TRUE(ours(cut).empty());
}

#if defined(ATELIER_TEST_HAS_SDL)
// Random pictures of runs, stretches, moves and short rows that stay inside
// the picture: every pixel as SDL2 gives it.
TEST(DecodeBmpRunLength, RandomStreamsGiveSdlsPixels)
{
    std::mt19937 random(23);
    auto below = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    for (int file = 0; file < 400; ++file) {
        const int bpp = below(2) == 0 ? 8 : 4;
        const int w = 1 + below(40), h = 1 + below(12);
        const int colours = 1 + below(1 << bpp);
        Bytes runs;
        int x = 0, y = 0;
        while (y < h && below(60) != 0) {
            const int room = w - x;
            const int kind = below(10);
            if (room == 0 || kind == 0) {
                runs.insert(runs.end(), {0, 0});
                x = 0;
                ++y;
            } else if (kind == 1 && y + 1 < h) {
                const int right = below(room + 1), up = below(h - y);
                runs.insert(runs.end(), {0, 2, std::uint8_t(right), std::uint8_t(up)});
                x += right;
                y += up;
            } else if (kind <= 4 && room >= 3) {
                const int n = 3 + below(std::min(room, 255) - 2);
                runs.insert(runs.end(), {0, std::uint8_t(n)});
                const int bytes = bpp == 8 ? n : (n + 1) / 2;
                for (int i = 0; i < bytes; ++i)
                    runs.push_back(bpp == 8 ? std::uint8_t(below(colours))
                                            : std::uint8_t(below(colours) << 4 | below(colours)));
                if (bytes % 2 != 0)
                    runs.push_back(0);
                x += n;
            } else {
                const int n = 1 + below(std::min(room, 255));
                runs.insert(runs.end(), {std::uint8_t(n), std::uint8_t(bpp == 8 ? below(colours)
                                                                               : below(colours) << 4 | below(colours))});
                x += n;
            }
        }
        runs.insert(runs.end(), {0, 1});
        const Bytes bmp = rle_bmp(w, h, bpp, runs, colours, static_cast<std::uint32_t>(colours));
        const std::vector<std::uint32_t> expected = sdls(bmp);
        ASSERT_FALSE(expected.empty()) << "file " << file;
        ASSERT_EQ(ours(bmp), expected) << "file " << file << ": " << w << "x" << h << " at " << bpp << " bits";
    }
}
#endif

// Where the runs leave the picture, what falls outside is dropped: a run past
// the row's end does not reach into the next row, nor a move past the top.
// Runs cut short, or without their end mark, are no image.
TEST(DecodeBmpRunLength, OutsideThePictureIsDroppedAndACutFileRefused)
{
    EXPECT_EQ(ours(rle_bmp(2, 2, 8, {5, 1, 0, 0, 5, 2, 0, 1})),
              (std::vector<std::uint32_t>{entry(2), entry(2), entry(1), entry(1)}));
    EXPECT_EQ(ours(rle_bmp(2, 2, 8, {0, 2, 200, 200, 1, 3, 0, 0, 0, 0, 0, 0, 1, 4, 0, 1})),
              (std::vector<std::uint32_t>{entry(0), entry(0), entry(0), entry(0)}));
    EXPECT_EQ(ours(rle_bmp(2, 1, 8, {0, 2, 1, 0, 1, 6, 0, 1})), (std::vector<std::uint32_t>{entry(0), entry(6)}));
    const Bytes cut_short[] = {
        {2, 1, 0, 0},        // no end mark
        {2, 1, 0},           // half an escape
        {0, 3, 1, 2},        // a stretch of 3 with 2 indices
        {0, 3, 1, 2, 3},     // a stretch without its padding
        {0, 2, 1},           // half a move
    };
    for (const Bytes& runs : cut_short) {
        EXPECT_TRUE(ours(rle_bmp(2, 2, 8, runs)).empty()) << runs.size();
#if defined(ATELIER_TEST_HAS_SDL)
        EXPECT_TRUE(sdls(rle_bmp(2, 2, 8, runs)).empty()) << runs.size();
#endif
    }
}

// Sides over the limit, or more pixels than the runs could ever give, are
// refused from the header.
TEST(DecodeBmpRunLength, HeaderRefusesBombsAndBadSides)
{
    EXPECT_TRUE(ours(rle_bmp(16385, 1, 8, {0, 1})).empty());
    EXPECT_TRUE(ours(rle_bmp(0, 1, 8, {0, 1})).empty());
    EXPECT_TRUE(ours(rle_bmp(16384, 16384, 8, {0, 1})).empty());
    EXPECT_EQ(ours(rle_bmp(512, 1, 8, {0, 1})), std::vector<std::uint32_t>(512, entry(0)));
    Bytes offset_past_end = rle_bmp(2, 1, 8, {2, 1, 0, 1});
    offset_past_end[10] = 0xFF;
    offset_past_end[11] = 0xFF;
    EXPECT_TRUE(ours(offset_past_end).empty());
}

} // namespace
