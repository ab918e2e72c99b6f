// The playfield: a floor of tiles from the sheet drawn opaque, a frame on
// three sides, the paddle and the ball drawn keyed over soft shadows with a
// fading trail behind the ball; above it, the bar with the score in text at
// twice the size, the wall's number and a ball for each life left.
#include "breakout.h"

#include "runtime/runtime.h"

#include <string>

namespace breakout {

namespace {

constexpr rt::Colour FRAME = rt::rgb(120, 132, 160), FRAME_LIGHT = rt::rgb(190, 200, 224);
constexpr rt::Colour BAR = rt::rgb(12, 14, 28);
constexpr int FRAME_WIDTH = 8;

void draw_floor()
{
    for (int y = FIELD_TOP; y < SCREEN_HEIGHT; y += TILE_SIZE)
        for (int x = FIELD_LEFT; x < FIELD_RIGHT; x += TILE_SIZE)
            rt::sprite_display_part(SHEET, x, y, TILE_PART_X, TILE_PART_Y, TILE_SIZE, TILE_SIZE);
}

void draw_frame()
{
    rt::draw_begin(rt::screen_output());
    rt::draw_box(FIELD_LEFT - FRAME_WIDTH, FIELD_TOP - FRAME_WIDTH, FIELD_RIGHT - FIELD_LEFT + 2 * FRAME_WIDTH,
                 FRAME_WIDTH, FRAME);
    rt::draw_box(FIELD_LEFT - FRAME_WIDTH, FIELD_TOP, FRAME_WIDTH, SCREEN_HEIGHT - FIELD_TOP, FRAME);
    rt::draw_box(FIELD_RIGHT, FIELD_TOP, FRAME_WIDTH, SCREEN_HEIGHT - FIELD_TOP, FRAME);
    // A lit inner edge, and the bolts of the frame as small triangles at its top corners.
    rt::draw_colour(FRAME_LIGHT);
    rt::draw_line(FIELD_LEFT - 1, FIELD_TOP - 1, FIELD_RIGHT, FIELD_TOP - 1);
    rt::draw_line(FIELD_LEFT - 1, FIELD_TOP - 1, FIELD_LEFT - 1, SCREEN_HEIGHT - 1);
    rt::draw_line(FIELD_RIGHT, FIELD_TOP - 1, FIELD_RIGHT, SCREEN_HEIGHT - 1);
    rt::draw_triangle(FIELD_LEFT - FRAME_WIDTH, FIELD_TOP - FRAME_WIDTH, FIELD_LEFT, FIELD_TOP - FRAME_WIDTH,
                      FIELD_LEFT - FRAME_WIDTH, FIELD_TOP);
    rt::draw_triangle(FIELD_RIGHT + FRAME_WIDTH, FIELD_TOP - FRAME_WIDTH, FIELD_RIGHT + FRAME_WIDTH, FIELD_TOP,
                      FIELD_RIGHT, FIELD_TOP - FRAME_WIDTH);
    rt::draw_end();
}

void draw_paddle_and_ball()
{
    const int bx = ball.x / SUB, by = ball.y / SUB;
    rt::draw_begin(rt::screen_output());
    rt::draw_opacity(110);
    rt::draw_box(paddle_x + 4, PADDLE_Y + 5, PADDLE_WIDTH, PADDLE_HEIGHT - 2, rt::rgb(0, 0, 0));
    rt::draw_circle(bx + BALL_SIZE / 2 + 3, by + BALL_SIZE / 2 + 4, BALL_SIZE / 2, rt::rgb(0, 0, 0));
    // The trail: where the ball was over the last frames, fainter further back.
    if (stage == Stage::playing)
        for (int i = 4; i >= 1; --i) {
            rt::draw_opacity(70 - i * 14);
            rt::draw_circle(bx + BALL_SIZE / 2 - ball.vx * i / SUB, by + BALL_SIZE / 2 - ball.vy * i / SUB,
                            BALL_SIZE / 2 - i / 2, rt::rgb(170, 210, 255));
        }
    rt::draw_end();
    rt::sprite_display_part_keyed(SHEET, paddle_x, PADDLE_Y, PADDLE_PART_X, PADDLE_PART_Y, PADDLE_WIDTH, PADDLE_HEIGHT);
    if (stage != Stage::game_over)
        rt::sprite_display_part_keyed(SHEET, bx, by, BALL_PART_X, BALL_PART_Y, BALL_SIZE, BALL_SIZE);
}

} // namespace

void draw_playfield()
{
    draw_floor();
    draw_frame();
    draw_wall();
    draw_flashes();
    draw_paddle_and_ball();
}

void draw_bar()
{
    rt::draw_begin(rt::screen_output());
    rt::draw_box(0, 0, SCREEN_WIDTH, BAR_HEIGHT, BAR);
    rt::draw_mode(rt::DRAW_TRANSPARENT_TEXT);
    rt::draw_text_scale(2);
    const int y = (BAR_HEIGHT - rt::text_height()) / 2;
    rt::draw_colour(rt::rgb(255, 255, 255));
    rt::draw_text(FIELD_LEFT, y, "SCORE " + rt::int_to_string(score));
    const std::string high = "HIGH " + rt::int_to_string(high_score);
    rt::draw_colour(rt::rgb(255, 210, 90));
    rt::draw_text((SCREEN_WIDTH - rt::text_width(high)) / 2, y, high);
    rt::draw_colour(rt::rgb(150, 170, 210));
    rt::draw_text(FIELD_RIGHT - 4 * (BALL_SIZE + 6) - rt::text_width("WALL 0") - 8, y,
                  "WALL " + rt::int_to_string(wall_number));
    rt::draw_text_scale(1);
    rt::draw_end();
    // A ball for each life left.
    for (int i = 0; i < lives; ++i)
        rt::sprite_display_part_keyed(SHEET, FIELD_RIGHT - (i + 1) * (BALL_SIZE + 6), (BAR_HEIGHT - BALL_SIZE) / 2,
                                      BALL_PART_X, BALL_PART_Y, BALL_SIZE, BALL_SIZE);
}

} // namespace breakout
