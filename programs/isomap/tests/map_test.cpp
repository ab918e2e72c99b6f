// Placement of the cells, the tile sprite, the culling of render_map and the
// camera moved by the arrow keys of each frame's snapshot.
#include "fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

TEST(BuildMap, PlacesEveryCellIsometrically)
{
    // build_map carries its running position from call to call, so without this reset the cells
    // would start wherever an earlier build in the same process left off. After ten rows that is x
    // -320, y 160.
    reset_isomap();
    isomap::map.create(10, 10);
    isomap::build_map(10, 10, 0);

    struct Expected {
        int c, r, x, y;
    };
    // The four corners are written as plain numbers, independent of the formula below. For cell
    // (1, 10), nine finished rows put the running position at (-288, 144), and the first column
    // step brings it to (-256, 160).
    for (const Expected& e : {Expected{1, 1, 32, 16}, Expected{10, 1, 320, 160}, Expected{1, 10, -256, 160},
                              Expected{10, 10, 32, 304}}) {
        EXPECT_EQ(isomap::map(e.c, e.r).x, e.x) << e.c << "," << e.r;
        EXPECT_EQ(isomap::map(e.c, e.r).y, e.y) << e.c << "," << e.r;
    }
    // The loops start at 0 because the grid also holds a row and a column 0, which build_map
    // leaves at zero.
    for (int r = 0; r <= 10; ++r)
        for (int c = 0; c <= 10; ++c) {
            const isomap::MapCell& cell = isomap::map(c, r);
            if (c == 0 || r == 0) {
                EXPECT_TRUE(cell.x == 0 && cell.y == 0 && cell.sprite == 0) << "index 0 stays zero: " << c << "," << r;
                continue;
            }
            // Row r starts from (-32 * (r - 1), 16 * (r - 1)) and column c adds (32 * c, 16 * c);
            // the sums give these two formulas.
            EXPECT_EQ(cell.x, 32 * (c - r + 1)) << c << "," << r;
            EXPECT_EQ(cell.y, 16 * (c + r - 1)) << c << "," << r;
        }
}

TEST(BuildMap, StoresTheSpriteAndCarriesOnFromItsRunningPosition)
{
    reset_isomap();
    isomap::map.create(10, 10);
    isomap::build_map(3, 2, 5);
    EXPECT_EQ(isomap::map(3, 2).sprite, 5);
    // Column 4 lies outside the 3 x 2 block just built, so it keeps the grid's zero.
    EXPECT_EQ(isomap::map(4, 2).sprite, 0);
    // A second call starts where the first left off, below its last row.
    isomap::build_map(1, 1, 6);
    // Two finished rows leave the position at (-64, 32), and one column step adds (32, 16). The
    // indices start again at 1, so this call overwrites the first one's cell.
    EXPECT_EQ(isomap::map(1, 1).x, -64 + 32);
    EXPECT_EQ(isomap::map(1, 1).y, 32 + 16);
    EXPECT_EQ(isomap::map(1, 1).sprite, 6);
}

TEST(CreateTileSprite, PlotsTheTableColumnByColumnWithMagentaTransparent)
{
    reset_isomap();
    ASSERT_NE(rt::screen_init(), 0);
    rt::screen_open(800, 600, 32, "");
    isomap::create_tile_sprite();
    ASSERT_EQ(rt::sprite_width(isomap::TILE_SPRITE), 64);
    ASSERT_EQ(rt::sprite_height(isomap::TILE_SPRITE), 64);

    // Shown over a blue screen, magenta lets the blue through.
    rt::screen_clear(rt::rgb(0, 0, 255));
    rt::sprite_display_keyed(isomap::TILE_SPRITE, 100, 50);
    ASSERT_NE(rt::draw_begin(rt::screen_output()), 0);
    for (int x = 0; x < 64; ++x)
        for (int y = 0; y < 64; ++y) {
            // Same order as the pointer walk in create_tile_sprite; indexing by y * 64 + x would
            // compare against the transposed picture.
            const rt::Colour value = isomap::tile_data[x * 64 + y];
            const rt::Colour expected = value == rt::rgb(255, 0, 255) ? rt::rgb(0, 0, 255) : value;
            ASSERT_EQ(rt::draw_point(100 + x, 50 + y), expected) << "tile pixel " << x << "," << y;
        }
    rt::draw_end();
}

// Culling works on fixed bounds: -64 (the tile size, whatever the sprite) and
// the screen size. A 128x128 opaque sprite in one cell shows what was drawn.
TEST(RenderMap, CullsCellsOnFixedBounds)
{
    // The cases come in pairs one pixel apart across each bound. With camera_x 96, X is -64 and
    // fails x > -64, though a 128-pixel sprite would still reach columns 0 to 63; with 95, X is
    // -63 and the cell is drawn.
    struct Case {
        int camera_x, camera_y;
        bool drawn;
        int probe_x, probe_y; // a pixel the sprite covers when drawn
    };
    // Cell (1, 1) lies at map (32, 16): X = 32 - camera_x, Y = 16 - 128 - camera_y + 32.
    const Case cases[] = {
        {96, -300, false, 0, 220},   // X = -64
        {95, -300, true, 0, 220},    // X = -63
        {-767, -300, true, 799, 220}, // X = 799
        {-768, -300, false, 0, 0},   // X = 800
        {0, -16, false, 32, 0},      // Y = -64
        {0, -17, true, 32, 0},       // Y = -63
        {0, -679, true, 32, 599},    // Y = 599
        {0, -680, false, 0, 0},      // Y = 600
    };
    for (const Case& k : cases) {
        reset_isomap();
        ASSERT_TRUE(isomap::start_up());
        // Replaces the 64x64 tile made by start_up, so it has to come after it. The height of 128
        // also enters Y through sprite_height.
        rt::sprite_create(0, 128, 128);
        ASSERT_NE(rt::draw_begin(rt::sprite_output(0)), 0);
        rt::draw_box(0, 0, 128, 128, rt::rgb(200, 100, 50));
        rt::draw_end();
        for (int r = 1; r <= 10; ++r)
            for (int c = 1; c <= 10; ++c)
                isomap::map(c, r).sprite = 7; // no such sprite: nothing drawn
        isomap::map(1, 1).sprite = 0;
        isomap::camera_x = k.camera_x;
        isomap::camera_y = k.camera_y;

        rt::screen_clear(0);
        isomap::render_map();
        ASSERT_NE(rt::draw_begin(rt::screen_output()), 0);
        // Counts every pixel that is not black, so a cell that should be skipped fails the test
        // wherever it lands.
        int lit = 0;
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x)
                lit += rt::draw_point(x, y) != 0;
        const rt::Colour probe = rt::draw_point(k.probe_x, k.probe_y);
        rt::draw_end();
        SCOPED_TRACE(testing::Message() << "camera " << k.camera_x << "," << k.camera_y);
        if (k.drawn)
            EXPECT_EQ(probe, rt::rgb(200, 100, 50));
        else
            EXPECT_EQ(lit, 0);
    }
}

TEST(MoveCamera, FollowsTheArrowKeysHeldInEachFrame)
{
    struct Case {
        const char* name;
        const char* script;
        int frames;
        int camera_x, camera_y;
    };
    // Each held frame moves the view 20 across or 10 down. In right_5 the key is held in frames 1
    // to 5 of 7, giving 100; opposite keys are tested separately and cancel out.
    const Case cases[] = {
        {"right_5", "1 key 205 down\n6 key 205 up\n", 7, 100, 0},
        {"left_2", "2 key 203 down\n4 key 203 up\n", 5, -40, 0},
        {"down_3", "1 key 208 down\n", 3, 0, 30},
        {"up_4", "1 key 200 down\n", 4, 0, -40},
        {"left_and_right", "1 key 203 down\n1 key 205 down\n", 4, 0, 0},
        {"up_and_down", "1 key 200 down\n1 key 208 down\n", 4, 0, 0},
        {"right_and_up", "1 key 205 down\n1 key 200 down\n", 2, 40, -20},
        {"escape_only", "1 key 1 down\n", 3, 0, 0},
    };
    const std::filesystem::path dir = std::filesystem::path(ATELIER_TEST_OUTPUT_DIR) / "isomap_camera";
    std::filesystem::create_directories(dir);
    for (const Case& k : cases) {
        const std::filesystem::path script = dir / (std::string(k.name) + ".txt");
        // The temporary stream closes at the end of this statement, so the script is complete on
        // disk before start_up runs.
        std::ofstream(script) << k.script;
        reset_isomap({{"ATELIER_SCRIPT", script.string()}});
        ASSERT_TRUE(isomap::start_up());
        // Same order as frame(), without the drawing and the Escape test, so escape_only runs
        // through all its frames.
        for (int f = 0; f < k.frames; ++f) {
            rt::key_examine();
            isomap::move_camera();
            rt::screen_flip();
        }
        EXPECT_EQ(isomap::camera_x, k.camera_x) << k.name;
        EXPECT_EQ(isomap::camera_y, k.camera_y) << k.name;
    }
}

} // namespace
