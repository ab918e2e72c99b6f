// The wall: six rows of twelve bricks, a colour and a score a row, each
// drawn as its part of the sprite sheet over a soft shadow. A brick the ball
// meets falls at once, with a sound and a burst of shards of its colour.
#include "breakout.h"

#include "runtime/runtime.h"

#include <algorithm>

namespace breakout {

namespace {

constexpr rt::Colour FLASH_COLOURS[ROWS] = {
    rt::rgb(255, 120, 110), rt::rgb(255, 190, 100), rt::rgb(255, 240, 120),
    rt::rgb(140, 240, 140), rt::rgb(120, 190, 255), rt::rgb(200, 150, 255),
};

} // namespace

void build_wall()
{
    bricks.clear();
    for (int row = 0; row < ROWS; ++row)
        for (int column = 0; column < COLUMNS; ++column)
            bricks.push_back({.x = WALL_LEFT + column * BRICK_STEP_X,
                              .y = WALL_TOP + row * BRICK_STEP_Y,
                              .colour = row,
                              .points = ROW_POINTS[row]});
    bricks_standing = static_cast<int>(bricks.size());
    flashes.clear();
}

bool hit_brick(int left, int top)
{
    for (Brick& b : bricks) {
        if (!b.standing || left + BALL_SIZE <= b.x || left >= b.x + BRICK_WIDTH || top + BALL_SIZE <= b.y ||
            top >= b.y + BRICK_HEIGHT)
            continue;
        b.standing = false;
        --bricks_standing;
        score += b.points;
        // Every third brick down, the ball gains a sixteenth of a pixel a frame.
        if (bricks_standing % 3 == 0)
            ball.speed = std::min(MAX_SPEED, ball.speed + 1);
        flashes.push_back({.x = b.x, .y = b.y, .colour = b.colour});
        rt::sound_pan(HIT, (b.x + BRICK_WIDTH / 2 - SCREEN_WIDTH / 2) * 60 / (SCREEN_WIDTH / 2));
        rt::sound_play(HIT);
        return true;
    }
    return false;
}

void draw_wall()
{
    // Shadows first, so that no brick's shadow falls on its neighbour.
    rt::draw_begin(rt::screen_output());
    rt::draw_opacity(110);
    for (const Brick& b : bricks)
        if (b.standing)
            rt::draw_box(b.x + 4, b.y + 4, BRICK_WIDTH, BRICK_HEIGHT, rt::rgb(0, 0, 0));
    rt::draw_end();
    for (const Brick& b : bricks)
        if (b.standing)
            rt::sprite_display_part_keyed(SHEET, b.x, b.y, b.colour * BRICK_WIDTH, 0, BRICK_WIDTH, BRICK_HEIGHT);
}

void draw_flashes()
{
    // Each broken brick bursts into six shards of its colour that fly apart,
    // fall and fade.
    rt::draw_begin(rt::screen_output());
    for (const Flash& f : flashes) {
        rt::draw_opacity(std::max(0, 240 - f.age * 14));
        for (int k = 0; k < 6; ++k) {
            const int spread = (2 * k - 5) * f.age / 2;           // outwards from the middle
            const int cx = f.x + 4 + k * 8 + spread, cy = f.y + 8 + (k % 2 == 0 ? -f.age : f.age / 2) + f.age * f.age / 8;
            const int size = 6 - f.age / 4;
            rt::draw_triangle(cx - size, cy + size, cx + size, cy + size / 2, cx + (k % 3 - 1) * size, cy - size,
                              FLASH_COLOURS[f.colour]);
        }
    }
    rt::draw_end();
}

} // namespace breakout
