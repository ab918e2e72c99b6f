// The camera and its clamps, the grass field and the position text.
#include "fixture.h"

namespace {

using namespace tanks_test;

// Checks the path from a tank's position to what the screen shows of the field: follow_camera sets
// the global camera, position_text turns it into rounded text, and render_grass lays the tiles
// relative to it. The first two tests need no runtime, while GrassTest opens one and marks the
// corner of its tile so that single pixels reveal where tiles begin.
TEST(FollowCamera, CentresTheTankAndClampsToTheField)
{
    // The tank sits half a screen from the camera's corner: 1000 - 512 = 488 and 1000 - 384 = 616.
    // Fractions survive, as in 12287.5 - 512 = 11775.5, because rounding is left to the drawing
    // and the text.
    const struct {
        float x, y;
        float camera_x, camera_y;
    } cases[] = {
        {0, 512, 0, 128},          {1000, 1000, 488, 616},  {-300, -50, 0, 0},
        {20000, 512, 11776, 128},  {512, 20000, 0, 12032},  {12288, 12416, 11776, 12032},
        {12287.5f, 12415, 11775.5f, 12031}, {514.5f, 386.25f, 2.5f, 2.25f},
    };
    for (const auto& c : cases) {
        tanks::Tank t;
        t.x = c.x;
        t.y = c.y;
        tanks::follow_camera(t);
        EXPECT_EQ(tanks::camera_x, c.camera_x) << c.x << ", " << c.y;
        EXPECT_EQ(tanks::camera_y, c.camera_y) << c.x << ", " << c.y;
    }
}

TEST(PositionText, RoundsEachCoordinateHalvesToEven)
{
    // 2.5 gives 2 but 3.5 gives 4; rounding halves upwards would fail on 2.5 and on 0.5.
    const struct {
        float x, y;
        const char* text;
    } cases[] = {
        {0, 128, "0:128"}, {2.5f, 3.5f, "2:4"}, {3.5f, 2.5f, "4:2"}, {11776, 12032, "11776:12032"},
        {0.49f, 99.51f, "0:100"}, {1.5f, 0.5f, "2:0"},
    };
    for (const auto& c : cases) {
        tanks::camera_x = c.x;
        tanks::camera_y = c.y;
        EXPECT_EQ(tanks::position_text(), c.text);
    }
}

// A green grass tile with a red pixel at its top-left corner.
class GrassTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        start_runtime(scratch_folder());
        make_plain_sprite(tanks::GRASS_SPRITE, 128, 128, rt::rgb(0, 255, 0));
        rt::draw_begin(rt::sprite_output(tanks::GRASS_SPRITE));
        rt::draw_plot(0, 0, rt::rgb(255, 0, 0));
        rt::draw_end();
        // The quad is created last, once the sprite already holds its red corner pixel.
        rt::quad_create(tanks::GRASS_SPRITE, tanks::GRASS_SPRITE);
    }

    static void draw(float camera_x, float camera_y)
    {
        tanks::camera_x = camera_x;
        tanks::camera_y = camera_y;
        // Black is the one colour the tile lacks, so any pixel the grass fails to cover can be
        // counted afterwards.
        rt::screen_clear(rt::rgb(0, 0, 0));
        rt::quad_begin();
        tanks::render_grass();
        rt::quad_end();
    }
};

TEST_F(GrassTest, TilesTheScreenWithoutGapsWhereverTheCameraIs)
{
    // The screen is exactly eight tiles wide, so a camera between tile edges, such as 127.5, needs
    // a ninth column to avoid a gap.
    const float cameras[][2] = {{0, 0}, {11776, 12032}, {5000.5f, 77.25f}, {127.5f, 127.5f}, {64, 11000}};
    for (const auto& c : cameras) {
        SCOPED_TRACE(testing::Message() << c[0] << ", " << c[1]);
        draw(c[0], c[1]);
        const std::vector<std::uint32_t> pixels = screen_pixels();
        std::size_t black = 0;
        for (std::uint32_t p : pixels)
            black += p == BLACK;
        EXPECT_EQ(black, 0u);
    }
}

TEST_F(GrassTest, TilesStartAtTheRoundedCellPositions)
{
    // 128 j - 3.5 rounds to 128 j - 4; 128 i - 2.5 to 128 i - 2.
    draw(3.5f, 2.5f);
    // Cell 0 is skipped because its red corner lies off the screen, at (-4, -2). The green
    // neighbours show that the mark is one pixel wide and not smeared.
    for (int i = 1; i <= 5; ++i)
        for (int j = 1; j <= 7; ++j) {
            EXPECT_EQ(screen_pixel(128 * j - 4, 128 * i - 2), RED) << j << ", " << i;
            EXPECT_EQ(screen_pixel(128 * j - 3, 128 * i - 2), GREEN) << j << ", " << i;
            EXPECT_EQ(screen_pixel(128 * j - 4, 128 * i - 1), GREEN) << j << ", " << i;
        }
}

TEST_F(GrassTest, TheLastRowAndColumnStayBeyondTheFarEdges)
{
    // The far limits of the camera: column 99 starts at 99 * 128 - 11776 = 896 and ends at 1023,
    // the screen's last column.
    draw(11776, 12032);
    // Column 99 starts at 896 and row 99 at 640; nothing starts at 1024 or 768.
    EXPECT_EQ(screen_pixel(896, 640), RED);
    EXPECT_EQ(screen_pixel(1023, 767), GREEN);
    EXPECT_EQ(screen_pixel(0, 0), RED) << "column 92, row 94";
}

} // namespace
