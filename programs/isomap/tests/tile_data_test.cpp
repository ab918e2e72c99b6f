// The tile picture held in the program: its silhouette, outline and colour layout.
#include "fixture.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

constexpr rt::Colour MAGENTA = 0x00FF00FF;
// Red is the low byte and blue the third, so this is red 35, green 155, blue 1.
constexpr rt::Colour OUTLINE = 0x00019B23;

// Both ends are included; first > last means an empty span.
struct Span {
    int first;
    int last;
};

// Opaque columns of each row of the block's outline.
Span silhouette(int y)
{
    // The top widens by two columns a side per row: row 0 is 31 to 32, row 14 is 3 to 60.
    if (y <= 14)
        return {31 - 2 * y, 32 + 2 * y};
    if (y <= 48)
        return {1, 62};
    // Mirror of the top: row 49 is 3 to 60, row 63 is 31 to 32. Columns 0 and 63 are therefore
    // transparent in every row.
    return {2 * y - 95, 158 - 2 * y};
}

// Columns of the grass diamond in row y; first > last below it.
Span top_face(int y)
{
    if (y <= 16)
        return silhouette(y);
    // The diamond narrows again, from 3 to 60 in row 17 to 29 to 34 in row 30.
    if (y <= 30)
        return {3 + 2 * (y - 17), 60 - 2 * (y - 17)};
    if (y == 31)
        return {31, 31};
    // An empty span, so in_top_face is false for every x in these rows.
    return {1, 0};
}

bool in_top_face(int x, int y)
{
    const Span s = top_face(y);
    return x >= s.first && x <= s.last;
}

bool is_grass_green(rt::Colour c)
{
    // For example, 0x001B7C3B splits into red 59, green 124, blue 27 and passes.
    const int r = rt::colour_red(c), g = rt::colour_green(c), b = rt::colour_blue(c);
    return r >= 3 && r <= 71 && g >= 68 && g <= 136 && b >= 0 && b <= 39;
}

bool is_dark_green(rt::Colour c)
{
    return rt::colour_blue(c) == 0 && rt::colour_green(c) >= 6 && rt::colour_green(c) <= 0x24 &&
           rt::colour_red(c) <= 8;
}

TEST(TileData, SilhouetteIsOneRunPerRowWithMagentaAround)
{
    int magenta = 0, opaque = 0;
    for (int y = 0; y < 64; ++y) {
        const Span s = silhouette(y);
        for (int x = 0; x < 64; ++x) {
            const rt::Colour c = tile(x, y);
            // Colours are compared as whole values, so a stray top byte would stop a magenta pixel
            // from matching MAGENTA.
            EXPECT_EQ(c & 0xFF000000, 0) << "top byte at " << x << "," << y;
            const bool inside = x >= s.first && x <= s.last;
            EXPECT_EQ(c != MAGENTA, inside) << "at column " << x << ", row " << y;
            (c == MAGENTA ? magenta : opaque)++;
        }
    }
    // The sloping rows 0 to 14 and 49 to 63 hold 450 opaque pixels each and the 34 straight rows
    // hold 62 each: 450 + 2108 + 450 = 3008, leaving 1088 of 4096.
    EXPECT_EQ(magenta, 1088);
    EXPECT_EQ(opaque, 3008);
}

TEST(TileData, TellingPixelsAreExact)
{
    // A strip of expected pixels starting at (x, y) and stepping by (dx, dy).
    struct Run {
        int x, y, dx, dy;
        std::vector<rt::Colour> values;
    };
    // Column 1 from row 15 to row 48: 19 outline pixels, then the 15 darkening ones appended
    // below, 34 in all.
    std::vector<rt::Colour> column1(19, OUTLINE);
    for (rt::Colour c : {0x00019923, 0x00019522, 0x00018D20, 0x00017E1D, 0x00006C18, 0x00005B15, 0x00004911,
                         0x00003A0D, 0x00002C09, 0x00002107, 0x00001804, 0x00001103, 0x00000C01, 0x00000901,
                         0x00000901})
        column1.push_back(c);
    const Run runs[] = {
        {31, 0, 1, 0, {OUTLINE, OUTLINE}},
        {29, 1, 1, 0, {OUTLINE, OUTLINE, 0x001B7C3B, 0x000A6B2A, OUTLINE, OUTLINE}},
        {27, 2, 1, 0,
         {OUTLINE, OUTLINE, 0x00107130, 0x00127332, 0x00086928, 0x000A6B2A, 0x000F702F, 0x001D7E3D, OUTLINE,
          OUTLINE}},
        {29, 62, 1, 0, {0x00000700, 0x00000600, 0x00000601, 0x00020D19, 0x00000701, 0x00000A01}},
        {31, 63, 1, 0, {0x00000701, 0x00000702}},
        {1, 15, 0, 1, column1},
    };
    for (const Run& run : runs) {
        // The run covers exactly the row's opaque pixels.
        if (run.dy == 0) {
            EXPECT_EQ(silhouette(run.y).first, run.x);
            EXPECT_EQ(silhouette(run.y).last, run.x + static_cast<int>(run.values.size()) - 1);
        }
        for (std::size_t i = 0; i < run.values.size(); ++i) {
            const int x = run.x + run.dx * static_cast<int>(i), y = run.y + run.dy * static_cast<int>(i);
            EXPECT_EQ(tile(x, y), run.values[i]) << "at column " << x << ", row " << y;
        }
    }
}

TEST(TileData, TopFaceIsOutlinedTwoPixelsWideAroundSpeckledGrass)
{
    for (int y = 0; y <= 16; ++y) {
        const Span s = silhouette(y);
        // In row 0 the span is two pixels wide, so these four positions fall on the same two
        // columns.
        for (int x : {s.first, s.first + 1, s.last - 1, s.last})
            EXPECT_EQ(tile(x, y), OUTLINE) << "at column " << x << ", row " << y;
    }
    for (int y = 17; y <= 30; ++y) {
        const int i = y - 17;
        for (int x : {3 + 2 * i, 4 + 2 * i, 59 - 2 * i, 60 - 2 * i})
            EXPECT_EQ(tile(x, y), OUTLINE) << "at column " << x << ", row " << y;
    }
    EXPECT_EQ(tile(31, 31), OUTLINE);

    std::set<rt::Colour> greens;
    // Row 0 is all outline. Taking two pixels off each side leaves columns 31 and 32 in row 1 and
    // 3 to 60 in row 16.
    for (int y = 1; y <= 30; ++y) {
        const Span s = top_face(y);
        for (int x = s.first + 2; x <= s.last - 2; ++x) {
            EXPECT_TRUE(is_grass_green(tile(x, y))) << std::hex << tile(x, y) << " at " << std::dec << x << "," << y;
            greens.insert(tile(x, y));
        }
    }
    EXPECT_GT(greens.size(), 20u) << "the grass should be speckled, not flat";
}

TEST(TileData, VerticalEdgesAreOutlinedThenDarkenRowByRow)
{
    struct Edge {
        int x, green_from, green_to, last_row;
    };
    // The left edge, the right edge and the ridge between the two side faces, which starts at row
    // 31 where the diamond ends. Each stays in the outline colour down to green_to and darkens
    // from there.
    for (const Edge& e : {Edge{1, 15, 33, 48}, Edge{62, 15, 36, 48}, Edge{31, 31, 50, 62}}) {
        for (int y = e.green_from; y <= e.green_to; ++y)
            EXPECT_EQ(tile(e.x, y), OUTLINE) << "column " << e.x << ", row " << y;
        for (int y = e.green_to + 1; y <= e.last_row; ++y) {
            const rt::Colour above = tile(e.x, y - 1), here = tile(e.x, y);
            // Equal neighbours are allowed: the last two rows of column 1 are both 0x00000901.
            EXPECT_LE(rt::colour_green(here), rt::colour_green(above)) << "column " << e.x << ", row " << y;
            EXPECT_GT(rt::colour_green(here), rt::colour_red(here)) << "column " << e.x << ", row " << y;
        }
        EXPECT_LT(rt::colour_green(tile(e.x, e.last_row)), 16) << "column " << e.x << " should end near black";
    }
}

TEST(TileData, LowerEdgesAndBottomCornerAreDarkGreens)
{
    for (int y = 49; y <= 63; ++y) {
        const Span s = silhouette(y);
        EXPECT_TRUE(is_dark_green(tile(s.first, y))) << "row " << y;
        EXPECT_TRUE(is_dark_green(tile(s.last, y))) << "row " << y;
    }
}

TEST(TileData, SideFacesAreEarthUnderHangingGrassAndDarkenDownwards)
{
    struct Face {
        int first_column, last_column;
        std::set<rt::Colour> earth;
    };
    // Columns 1, 31 and 62 belong to neither face, being the vertical edges tested above.
    const Face faces[] = {{2, 30, {0x000B5381, 0x0012618B, 0x0037687F}}, {32, 61, {0x00174F6A, 0x00113B56}}};
    for (const Face& face : faces) {
        int pixels = 0, earth = 0, grass = 0;
        long upper_light = 0, lower_light = 0;
        int upper = 0, lower = 0;
        for (int y = 15; y <= 62; ++y) {
            const Span s = silhouette(y);
            for (int x = face.first_column; x <= face.last_column; ++x) {
                // Inside the face: below the diamond, off the lower edges.
                if (x < s.first + 2 || x > s.last - 2 || in_top_face(x, y))
                    continue;
                const rt::Colour c = tile(x, y);
                ++pixels;
                earth += face.earth.count(c) ? 1 : 0;
                // Green above red marks grass. Earth such as 0x000B5381 has red 129 over green 83
                // and is not counted.
                if (rt::colour_green(c) > rt::colour_red(c)) {
                    ++grass;
                    EXPECT_LE(y, 36) << "grass hangs too low at column " << x;
                }
                const int light = rt::colour_red(c) + rt::colour_green(c) + rt::colour_blue(c);
                // The upper band starts just below row 36, the lowest row where grass may hang, so
                // grass does not affect its brightness.
                if (y >= 37 && y <= 44) {
                    upper_light += light;
                    ++upper;
                } else if (y >= 55) {
                    lower_light += light;
                    ++lower;
                }
            }
        }
        EXPECT_GT(2 * earth, pixels) << "face from column " << face.first_column << " is mostly its earth colours";
        EXPECT_GT(grass, 10) << "grass hangs over the face from column " << face.first_column;
        // Cross-multiplied to avoid dividing by the pixel counts: the mean brightness of rows 55
        // to 62 must be less than half that of rows 37 to 44. If either band were empty, both
        // sides would be 0 and the check would fail.
        EXPECT_LT(lower_light * upper, upper_light * lower / 2) << "the face darkens towards the bottom";
    }
}

} // namespace
