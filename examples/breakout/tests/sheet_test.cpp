// The sprite sheet the generator made holds each picture where the game
// takes its part from: keyed corners around an opaque middle for the
// bricks, the paddle and the ball, and a floor tile with no see-through pixel.
#include "breakout.h"

#include "runtime/runtime.h"
#include "runtime/testing.h"

#include <gtest/gtest.h>

namespace {

using namespace breakout;

constexpr rt::Colour KEY = rt::rgb(255, 0, 255);

struct Part {
    const char* name;
    int x, y, width, height;
    bool keyed_corners;
};

TEST(Sheet, EachPartTheGameDrawsHoldsItsPicture)
{
    rt::testing::reset();
    ASSERT_TRUE(rt::sprite_load(SHEET, std::string(ATELIER_PROGRAM_DIR) + "/breakout.bmp"));
    const int right = 6 * BRICK_WIDTH, bottom = TILE_PART_Y + TILE_SIZE;
    EXPECT_EQ(rt::sprite_width(SHEET), right);
    EXPECT_EQ(rt::sprite_height(SHEET), bottom);
    std::vector<Part> parts = {
        {"paddle", PADDLE_PART_X, PADDLE_PART_Y, PADDLE_WIDTH, PADDLE_HEIGHT, true},
        {"ball", BALL_PART_X, BALL_PART_Y, BALL_SIZE, BALL_SIZE, true},
        {"floor", TILE_PART_X, TILE_PART_Y, TILE_SIZE, TILE_SIZE, false},
    };
    for (int colour = 0; colour < ROWS; ++colour)
        parts.push_back({"brick", colour * BRICK_WIDTH, 0, BRICK_WIDTH, BRICK_HEIGHT, true});

    ASSERT_TRUE(rt::draw_begin(rt::sprite_output(SHEET)));
    for (const Part& p : parts) {
        SCOPED_TRACE(std::string(p.name) + " at " + std::to_string(p.x) + "," + std::to_string(p.y));
        int keyed = 0;
        for (int y = p.y; y < p.y + p.height; ++y)
            for (int x = p.x; x < p.x + p.width; ++x)
                keyed += rt::draw_point(x, y) == KEY;
        EXPECT_NE(rt::draw_point(p.x + p.width / 2, p.y + p.height / 2), KEY);
        if (p.keyed_corners) {
            EXPECT_EQ(rt::draw_point(p.x, p.y), KEY);
            EXPECT_EQ(rt::draw_point(p.x + p.width - 1, p.y + p.height - 1), KEY);
            EXPECT_LT(keyed, p.width * p.height / 4) << "mostly picture";
        } else {
            EXPECT_EQ(keyed, 0);
        }
    }
    rt::draw_end();
}

} // namespace
