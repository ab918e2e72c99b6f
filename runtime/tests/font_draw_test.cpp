// Text in a loaded TrueType font: the coverage FreeType itself makes for
// each glyph, blended with the pen by the documented rounding, the glyph
// cache, the same pixels in every band and at every count of drawing
// threads, and files that are no whole font loading as absent.
#include "display/figures.h"
#include "display/font_face.h"
#include "display/pending_drawing.h"
#include "display/screen_commands.h"
#include "display_fixture.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

namespace fs = std::filesystem;
using display_test::fresh_display;
using display_test::pixels_of;

const std::string FONT = ATELIER_TEST_FONT; // DejaVu Sans, from Debian's fonts-dejavu-core
constexpr int SIZE = 20;

// A glyph as FreeType rasterises it from its outline, unhinted, to 256 levels.
struct Reference {
    // Both are offsets in whole pixels: left runs from the pen to the bitmap's first column, top
    // from the baseline up to its first row.
    int left = 0, top = 0, width = 0, rows = 0;
    // In 64ths of a pixel, as FreeType gives it, so fractions survive until the pen is rounded.
    long advance = 0;
    // Row after row, top first, exactly width bytes each, so column c of row r is at r * width +
    // c.
    std::vector<unsigned char> coverage;
};

// What FreeType itself gives for the text's characters at SIZE, and the ascender in whole pixels.
std::vector<Reference> reference_glyphs(const std::vector<unsigned>& codes, int& ascent)
{
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    EXPECT_EQ(FT_Init_FreeType(&library), 0);
    EXPECT_EQ(FT_New_Face(library, FONT.c_str(), 0, &face), 0);
    EXPECT_EQ(FT_Set_Pixel_Sizes(face, 0, SIZE), 0);
    // The metrics are in 64ths of a pixel; adding 63 before the division rounds a positive value
    // up, so 1152 gives 18 and 1153 gives 19.
    ascent = static_cast<int>((face->size->metrics.ascender + 63) / 64);
    std::vector<Reference> out;
    for (unsigned code : codes) {
        // Without hinting the outline and the advance keep their fractions. NO_BITMAP passes over
        // any ready-made strike in the file, so the coverage comes from the outline.
        EXPECT_EQ(FT_Load_Char(face, code, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP), 0);
        EXPECT_EQ(FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL), 0);
        // The bitmap belongs to the face's one glyph slot, and the next FT_Load_Char overwrites
        // it. Everything needed is therefore copied into r within this turn of the loop.
        const FT_Bitmap& b = face->glyph->bitmap;
        Reference r{face->glyph->bitmap_left, face->glyph->bitmap_top, static_cast<int>(b.width),
                    static_cast<int>(b.rows), face->glyph->advance.x, {}};
        // FreeType's rows lie pitch bytes apart, which can be more than the width. Copying width
        // bytes from each row drops the padding and keeps coverage tightly packed.
        for (int y = 0; y < r.rows; ++y)
            r.coverage.insert(r.coverage.end(), b.buffer + y * b.pitch, b.buffer + y * b.pitch + r.width);
        out.push_back(std::move(r));
    }
    // The face goes before its library, since FT_Done_FreeType also destroys the faces still open
    // in it.
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    return out;
}

// The coverage of the whole text at (x, y) on a w x h picture: each glyph at
// the pen's whole pixel, to nearest with ties to even. The letters chosen do
// not overlap, which the picture checks.
std::vector<int> reference_picture(const std::vector<unsigned>& codes, int x, int y, int w, int h)
{
    int ascent = 0;
    std::vector<int> picture(static_cast<std::size_t>(w * h), 0);
    long pen = 0;
    for (const Reference& g : reference_glyphs(codes, ascent)) {
        // The pen is in 64ths, so a remainder of 32 is exactly half a pixel. A pen of 96 (1.5
        // pixels) goes up to 2 because 1 is odd, while 160 (2.5 pixels) stays at 2, and 97 is past
        // the half and goes up to 2. The pen starts at 0 and moves right, so the division does not
        // meet a negative value.
        const long whole = pen / 64 + ((pen % 64 > 32 || (pen % 64 == 32 && (pen / 64) % 2 == 1)) ? 1 : 0);
        for (int r = 0; r < g.rows; ++r)
            for (int c = 0; c < g.width; ++c) {
                // y is the top of the line, not the baseline: the baseline lies ascent rows below
                // it, and the glyph's first row is g.top above the baseline.
                const int px = static_cast<int>(x + whole + g.left + c), py = y + ascent - g.top + r;
                const int a = g.coverage[static_cast<std::size_t>(r * g.width + c)];
                // Empty pixels are passed over before the overlap check, so the boxes of two
                // glyphs may cross as long as their ink does not. Ink outside the picture is
                // dropped, as clipping on the screen would do.
                if (a == 0 || px < 0 || py < 0 || px >= w || py >= h)
                    continue;
                // Two glyphs inking one pixel would blend the pen twice, and a single coverage
                // value per pixel cannot stand for that. A change of text, size or font that trips
                // this needs other letters.
                EXPECT_EQ(picture[static_cast<std::size_t>(py * w + px)], 0) << "the test's glyphs overlap";
                picture[static_cast<std::size_t>(py * w + px)] = a;
            }
        // The unrounded advance is added, so the error of rounding one glyph's place is not
        // carried to the next.
        pen += g.advance;
    }
    return picture;
}

// The test's own form of the rule: (pen x a + dest x (255 - a)) / 255 to nearest, per channel.
std::uint32_t blended(std::uint32_t pen, std::uint32_t dest, int a)
{
    std::uint32_t out = 0;
    for (int shift : {0, 8, 16}) {
        // Doubling the sum and adding 255 before dividing by 510 rounds to nearest, and an odd
        // divisor leaves no ties. With p = 230, d = 20 and a = 100 the sum is 26100, and (52200 +
        // 255) / 510 gives 102. An a of 0 gives back d exactly and 255 gives p exactly.
        const int p = (pen >> shift) & 255, d = (dest >> shift) & 255;
        out |= static_cast<std::uint32_t>((2 * (p * a + d * (255 - a)) + 255) / 510) << shift;
    }
    return out;
}

// The multiplication is unsigned, so it wraps without undefined behaviour, and the mask keeps the
// three colour channels. Scattered colours make a pixel blended with its neighbour's backdrop show
// up as a difference.
std::uint32_t backdrop(int x, int y) { return static_cast<std::uint32_t>((x * 7 + y * 131) * 2654435761u) & 0x00FFFFFFu; }

void paint_backdrop()
{
    // This writes straight into the surface, past the drawing commands, so drawing recorded
    // earlier must be finished before it is called.
    rt::display::Surface& s = rt::display::state().screen;
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x)
            s.row(y)[x] = backdrop(x, y);
}

// These code points and the UTF-8 bytes of TEXT must name the same characters in the same order:
// the first feed FreeType directly, the second go through the runtime's own decoding.
const std::vector<unsigned> TEXT_CODES = {'H', 'x', '4', 0xE9, 0x20AC, 'k'};
const char* const TEXT = "Hx4\xC3\xA9\xE2\x82\xAC" "k"; // "Hx4é€k"

TEST(FontDraw, WhiteOnBlackIsFreeTypesOwnCoverage)
{
    constexpr int W = 150, H = 40;
    for (unsigned threads : {1u, 3u}) {
        SCOPED_TRACE("threads " + std::to_string(threads));
        fresh_display(W, H);
        rt::display::use_drawing_threads(threads);
        ASSERT_EQ(rt::font_load(1, FONT, SIZE), 1);
        rt::draw_begin(rt::screen_output());
        rt::draw_mode(rt::DRAW_TRANSPARENT_TEXT);
        rt::draw_colour(rt::rgb(255, 255, 255));
        rt::draw_font(1);
        // The negative x puts the start of the line beyond the left edge, so clipping is compared
        // too; reference_picture drops the same columns.
        rt::draw_text(-3, 4, TEXT);
        rt::draw_end();
        const std::vector<int> expected = reference_picture(TEXT_CODES, -3, 4, W, H);
        const std::vector<std::uint32_t> got = pixels_of(rt::display::state().screen);
        int inked = 0;
        for (int i = 0; i < W * H; ++i) {
            const std::uint32_t a = static_cast<std::uint32_t>(expected[static_cast<std::size_t>(i)]);
            // White over black blends to the coverage itself, since (2 * 255 * a + 255) / 510 is
            // a. The factor repeats it in all three channels: a coverage of 128 is expected as
            // 0x808080.
            ASSERT_EQ(got[static_cast<std::size_t>(i)], a * 0x010101u) << "pixel (" << i % W << ", " << i / W << ")";
            inked += a != 0;
        }
        // Two blank pictures would also match, so a fair amount of ink is demanded.
        EXPECT_GT(inked, 200);
    }
}

TEST(FontDraw, CoverageBlendsThePenOverTheBackdropOrTheBackground)
{
    constexpr int W = 160, H = 36;
    const rt::Colour pen = rt::rgb(230, 90, 13), background = rt::rgb(20, 40, 250);
    for (bool opaque : {false, true}) {
        SCOPED_TRACE(opaque ? "on the background" : "transparent");
        fresh_display(W, H);
        paint_backdrop();
        ASSERT_EQ(rt::font_load(3, FONT, SIZE), 1);
        rt::draw_begin(rt::screen_output());
        rt::draw_mode(opaque ? 0 : rt::DRAW_TRANSPARENT_TEXT);
        rt::draw_colour(pen);
        rt::draw_background(background);
        rt::draw_font(3);
        rt::draw_text(7, 5, TEXT);
        // Measured while font 3 is still the selected one, because both calls answer for the
        // current font.
        const int box_w = rt::text_width(TEXT), box_h = rt::text_height();
        rt::draw_end();
        const std::vector<int> cover = reference_picture(TEXT_CODES, 7, 5, W, H);
        const std::vector<std::uint32_t> got = pixels_of(rt::display::state().screen);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                // The box takes in its left and top edges but not its right and bottom ones. Ink
                // reaching outside it is expected to blend with the backdrop, even in opaque mode.
                const bool in_box = opaque && x >= 7 && x < 7 + box_w && y >= 5 && y < 5 + box_h;
                const std::uint32_t under = in_box ? rt::display::pixel_from_colour(background) : backdrop(x, y);
                ASSERT_EQ(got[static_cast<std::size_t>(y * W + x)],
                          blended(rt::display::pixel_from_colour(pen), under, cover[static_cast<std::size_t>(y * W + x)]))
                    << "pixel (" << x << ", " << y << ")";
            }
    }
}

// At an opacity o below 255 each pixel's coverage c counts as (c x o + 127) / 255,
// the background box mixed in at o as well.
TEST(FontDraw, OpacityScalesTheCoverageAndTheBackground)
{
    constexpr int W = 160, H = 36, O = 100;
    const rt::Colour pen = rt::rgb(230, 90, 13), background = rt::rgb(20, 40, 250);
    fresh_display(W, H);
    paint_backdrop();
    ASSERT_EQ(rt::font_load(3, FONT, SIZE), 1);
    // No draw_mode is called, so the box expected below relies on draw_begin leaving text opaque.
    rt::draw_begin(rt::screen_output());
    rt::draw_colour(pen);
    rt::draw_background(background);
    rt::draw_font(3);
    rt::draw_opacity(O);
    rt::draw_text(7, 5, TEXT);
    const int box_w = rt::text_width(TEXT), box_h = rt::text_height();
    rt::draw_end();
    const std::vector<int> cover = reference_picture(TEXT_CODES, 7, 5, W, H);
    const std::vector<std::uint32_t> got = pixels_of(rt::display::state().screen);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const bool in_box = x >= 7 && x < 7 + box_w && y >= 5 && y < 5 + box_h;
            // The order matters: the background is first mixed into the backdrop at O, and the
            // glyph is then blended over that result, not over the plain backdrop.
            const std::uint32_t under =
                in_box ? blended(rt::display::pixel_from_colour(background), backdrop(x, y), O) : backdrop(x, y);
            const int c = cover[static_cast<std::size_t>(y * W + x)];
            // With O = 100 a full coverage of 255 becomes 100, and 128 becomes 12927 / 255 = 50.
            // The scaling is rounded once here and the blend rounds again, so merging the two
            // steps could change a pixel by one.
            ASSERT_EQ(got[static_cast<std::size_t>(y * W + x)],
                      blended(rt::display::pixel_from_colour(pen), under, (c * O + 127) / 255))
                << "pixel (" << x << ", " << y << ")";
        }
}

TEST(FontDraw, TheLineFollowsTheFontAndTheDefaultFontComesBack)
{
    fresh_display(64, 32);
    const int default_height = rt::text_height(), default_width = rt::text_width("abc");
    ASSERT_EQ(rt::font_load(2, FONT, SIZE), 1);
    rt::draw_begin(rt::screen_output());
    rt::draw_font(2);
    // DejaVu Sans: ascender 0.928 and descender 0.236 of the em, "H" 0.752 em wide.
    EXPECT_EQ(rt::text_height(), 19 + 5);
    // At 20 pixels an H advances 15.04, so one measures 15 and two, 30.08 together, measure 30.
    EXPECT_EQ(rt::text_width("H"), 15);
    EXPECT_EQ(rt::text_width("HH"), 30);
    EXPECT_EQ(rt::text_width(""), 0);
    rt::draw_font(0);
    EXPECT_EQ(rt::text_height(), default_height);
    EXPECT_EQ(rt::text_width("abc"), default_width);
    rt::draw_font(7); // holds no font
    EXPECT_EQ(rt::text_height(), default_height);
    rt::draw_font(2);
    // The font is freed while it is selected; measuring must then fall back to the default font
    // and not reach for the freed one.
    rt::font_free(2);
    EXPECT_EQ(rt::text_height(), default_height);
    rt::draw_end();
    ASSERT_EQ(rt::font_load(2, FONT, SIZE), 1);
    rt::draw_font(2);
    rt::draw_begin(rt::screen_output());
    EXPECT_EQ(rt::text_height(), default_height) << "draw_begin starts with the default font";
    rt::draw_end();
}

TEST(FontDraw, EachGlyphIsRasterisedOnce)
{
    fresh_display(200, 40);
    ASSERT_EQ(rt::font_load(1, FONT, SIZE), 1);
    // The reference holds as long as font 1 is neither freed nor loaded again, which this test
    // does not do. The assertion above makes sure that there is a font to refer to.
    const rt::display::Font& font = *rt::display::state().fonts.loaded.get(1);
    rt::draw_begin(rt::screen_output());
    rt::draw_font(1);
    rt::draw_text(0, 0, "aaaa");
    EXPECT_EQ(font.rasterised, 1);
    const std::vector<std::uint32_t> first = pixels_of(rt::display::state().screen);
    for (int i = 0; i < 5; ++i) {
        // Drawing over the old text can give the same pixels because the mode is opaque: the box
        // is filled anew first. In transparent mode the partly covered edges would gather more of
        // the pen each time.
        rt::draw_text(0, 0, "aaaa");
        rt::text_width("a");
    }
    EXPECT_EQ(font.rasterised, 1);
    EXPECT_EQ(pixels_of(rt::display::state().screen), first);
    rt::draw_text(0, 0, "abab\xE2\x82\xAC");
    // The a is already cached, so only b and the euro sign are added: 1 + 2 = 3.
    EXPECT_EQ(font.rasterised, 3);
    rt::draw_end();
}

// A TrueType text as a figure, cut into bands of any height, gives the whole
// figure's pixels, and the rows it is recorded with hold all it draws.
TEST(FontDraw, BandsOfAnyHeightGiveTheWholeTextsPixels)
{
    constexpr int W = 120, H = 60;
    fresh_display(W, H);
    ASSERT_EQ(rt::font_load(1, FONT, 32), 1);
    rt::draw_begin(rt::screen_output());
    rt::draw_font(1);
    rt::draw_colour(rt::rgb(250, 240, 10));
    struct Case {
        int x, y;
        const char* text;
        int mode;
    };
    // The cases cut the text at the left, bottom and top edges, put one far outside the screen,
    // and leave one just the last three rows. At 32 pixels the line is about 38 rows high, so the
    // text at y = 40 runs past row 60.
    const Case cases[] = {{2, 3, "\xC3\x89gypt, jq", 0}, {-9, 40, "bottom", rt::DRAW_TRANSPARENT_TEXT},
                          {50, -20, "Top \xC3\x85", 0}, {-1000000, 10, "far", 0}, {3, 57, "gy", rt::DRAW_TRANSPARENT_TEXT}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        rt::draw_mode(c.mode);
        rt::display::Surface& screen = rt::display::state().screen;
        paint_backdrop();
        // Every band height below starts from this copy, so each banded result differs from the
        // whole one just by how the rows were cut.
        const rt::display::Surface before = screen;
        rt::draw_text(c.x, c.y, c.text);
        rt::display::finish_pending_drawing(); // a text of this much work may be recorded for bands
        const rt::display::Surface whole = screen;
        // The same text as a command object, so that rows() can be called directly with bands of
        // the test's choosing.
        const rt::display::FontText f = rt::display::font_text_command(*rt::display::current_font(), c.x, c.y, c.text);
        rt::display::Extent extent;
        f.extent(screen, extent);
        const int top = extent.top, bottom = extent.bottom;
        // One scratch table serves all the cases and bands, so rows() must not depend on what an
        // earlier call left in it.
        static rt::display::ColumnTable scratch;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                if (whole.row(y)[x] != before.row(y)[x]) {
                    // Just one direction is checked: a changed pixel must lie within the recorded
                    // rows, but the extent may take in rows where nothing changes.
                    ASSERT_TRUE(y >= top && y < bottom) << "row " << y << " outside [" << top << ", " << bottom << ")";
                }
        for (int band : {1, 2, 5, 13, 64}) {
            rt::display::Surface banded = before;
            // The bands start above the surface and go on past its end, so rows() also meets
            // ranges partly or wholly outside. With a height of 13 they start at -13, 0, 13 and so
            // on up to 65.
            for (int y = -band; y < H + band; y += band)
                f.rows(banded, y, y + band, scratch);
            EXPECT_EQ(banded.pixels, whole.pixels) << "bands of " << band;
        }
    }
    rt::draw_end();
}

// A frame of many texts in a font, with enough work to be banded, at each count of drawing threads.
std::vector<std::uint32_t> text_frames(unsigned threads)
{
    rt::testing::reset();
    rt::display::use_drawing_threads(threads);
    // EXPECT and not ASSERT, since a fatal assertion can stand only in a function that returns
    // void.
    EXPECT_NE(rt::screen_open(320, 240, 32, ""), 0);
    EXPECT_EQ(rt::font_load(1, FONT, 17), 1);
    EXPECT_EQ(rt::font_load(2, FONT, 40), 1);
    for (int frame = 0; frame < 3; ++frame) {
        rt::screen_clear(rt::rgb(10, 20, 30));
        rt::draw_begin(rt::screen_output());
        for (int i = 0; i < 40; ++i) {
            // Each box lies partly over the one before it, so the pixels depend on the order in
            // which boxes and texts are carried out.
            rt::draw_box(i * 7 - 20, i * 5, 90, 30, rt::rgb(i * 6, 100, 200 - i * 4));
            // i % 3 % 2 runs 0, 1, 0, so the fonts alternate as 1, 2, 1 and a frame keeps
            // switching between two glyph caches.
            rt::draw_font(1 + i % 3 % 2);
            rt::draw_mode(i % 2 ? rt::DRAW_TRANSPARENT_TEXT : 0);
            rt::draw_colour(rt::rgb(255 - i * 5, 200, i * 6));
            rt::draw_text(i * 11 - 30, i * 6 - 25, "Score \xE2\x82\xAC" + std::to_string(i * 1234) + " \xC3\xA9t\xC3\xA9");
        }
        rt::draw_end();
        rt::screen_flip();
    }
    return pixels_of(rt::display::state().screen);
}

TEST(FontDraw, EveryCountOfDrawingThreadsGivesTheSamePixels)
{
    const std::vector<std::uint32_t> one = text_frames(1);
    for (unsigned threads : {2u, 3u, 8u})
        EXPECT_EQ(text_frames(threads), one) << threads << " threads";
}

class BadFonts : public ::testing::Test {
protected:
    fs::path dir = fs::path(ATELIER_TEST_OUTPUT_DIR) / "bad_fonts";
    void SetUp() override
    {
        fs::remove_all(dir);
        // Makes the parent as well, and a folder whose name ends like a font file's for the case
        // that tries to load one.
        fs::create_directories(dir / "folder.ttf");
    }
    std::string file(const char* name, const std::string& bytes)
    {
        // The stream is a temporary, closed at the end of this statement, so the bytes are in the
        // file before its path is returned.
        std::ofstream(dir / name, std::ios::binary) << bytes;
        return (dir / name).generic_string();
    }
};

TEST_F(BadFonts, LoadAsAbsentAndTheLogSaysWhy)
{
    std::ifstream in(FONT, std::ios::binary);
    const std::string whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Shows that the font was really read, and that the cuts below at half, 12 and 400 bytes do
    // shorten it.
    ASSERT_GT(whole.size(), 100000u);
    std::string garbage(5000, '\0');
    for (std::size_t i = 0; i < garbage.size(); ++i)
        garbage[i] = static_cast<char>((i * 2654435761u) >> 13);
    // The table directory of the real font with garbage after it.
    std::string scrambled = whole.substr(0, 400) + garbage;
    struct Case {
        std::string path;
        int size;
        const char* reason_has;
    };
    const Case cases[] = {
        {file("half.ttf", whole.substr(0, whole.size() / 2)), SIZE, "FreeType"},
        {file("head.ttf", whole.substr(0, 12)), SIZE, "not a font FreeType reads"},
        {file("garbage.ttf", garbage), SIZE, "not a TrueType or OpenType font"},
        {file("scrambled.ttf", scrambled), SIZE, "FreeType"},
        {file("empty.ttf", ""), SIZE, "not a TrueType or OpenType font"},
        {file("woff.ttf", "wOFF" + garbage), SIZE, "not a TrueType or OpenType font"},
        {(dir / "missing.ttf").generic_string(), SIZE, "no such file"},
        {(dir / "folder.ttf").generic_string(), SIZE, "folder"},
        {FONT, 0, "it must be 1 to 512"},
        {FONT, 513, "it must be 1 to 512"},
    };
    // The messages checked below are captured from stderr, so the log is switched on for the fresh
    // runtime.
    rt::testing::reset({{"ATELIER_LOG", "1"}});
    rt::display::state().screen.allocate(40, 20);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path + " at " + std::to_string(c.size));
        ASSERT_EQ(rt::font_load(4, FONT, SIZE), 1); // replaced by the failed load
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(rt::font_load(4, c.path, c.size), 0);
        const std::string said = ::testing::internal::GetCapturedStderr();
        // A failed load empties the number instead of leaving the font that was there before.
        EXPECT_EQ(rt::display::state().fonts.loaded.get(4), nullptr);
        EXPECT_EQ(said.rfind("atelier: font_load \"", 0), 0u) << said;
        EXPECT_NE(said.find(c.reason_has), std::string::npos) << said;
        // One newline in all: the reason stays on a single line, whatever the path or the cause.
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        rt::draw_font(4);
        EXPECT_EQ(rt::text_height(), 13) << "an absent font is the default one";
    }
    ::testing::internal::CaptureStderr();
    // Number 0 selects the default font in draw_font, so no file can be loaded under it.
    EXPECT_EQ(rt::font_load(0, FONT, SIZE), 0);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("numbered from 1"), std::string::npos);
}

} // namespace
