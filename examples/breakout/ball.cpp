// The ball: served from the paddle's middle, moved a few pixels at a time
// so that it cannot pass through a brick, bounced off the frame, the bricks
// and the paddle. Where it meets the paddle sets where it goes: straight up
// from the middle, more and more sideways towards the ends.
#include "breakout.h"

#include "runtime/runtime.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace breakout {

namespace {

constexpr int MOVE_LIMIT = 3 * SUB; // the most the ball moves between two checks

// The upward speed that gives the ball its whole speed with this sideways one.
int upward(int vx) { return -static_cast<int>(std::sqrt(static_cast<double>(ball.speed) * ball.speed - vx * vx)); }

// A bounce sounds from where it happens, left to right.
void bounce_sound(int sound)
{
    rt::sound_pan(sound, (ball.x / SUB + BALL_SIZE / 2 - SCREEN_WIDTH / 2) * 60 / (SCREEN_WIDTH / 2));
    rt::sound_play(sound);
}

bool on_paddle(int previous_bottom)
{
    const int left = ball.x / SUB, bottom = ball.y / SUB + BALL_SIZE;
    return ball.vy > 0 && bottom >= PADDLE_Y && previous_bottom <= PADDLE_Y + 2 && left + BALL_SIZE > paddle_x &&
           left < paddle_x + PADDLE_WIDTH;
}

void bounce_off_paddle()
{
    ball.y = (PADDLE_Y - BALL_SIZE) * SUB;
    const int offset = (ball.x / SUB + BALL_SIZE / 2) - (paddle_x + PADDLE_WIDTH / 2); // -46..46
    ball.vx = std::clamp(ball.speed * offset / 56, -ball.speed * 4 / 5, ball.speed * 4 / 5);
    ball.vy = upward(ball.vx);
    bounce_sound(BOUNCE);
}

// One short move along x, then along y, each undone and turned back at a brick.
void move_once(int dx, int dy)
{
    ball.x += dx;
    if (ball.x < FIELD_LEFT * SUB || ball.x > (FIELD_RIGHT - BALL_SIZE) * SUB) {
        ball.x = std::clamp(ball.x, FIELD_LEFT * SUB, (FIELD_RIGHT - BALL_SIZE) * SUB);
        ball.vx = -ball.vx;
        bounce_sound(BOUNCE);
    } else if (hit_brick(ball.x / SUB, ball.y / SUB)) {
        ball.x -= dx;
        ball.vx = -ball.vx;
    }
    const int previous_bottom = ball.y / SUB + BALL_SIZE;
    ball.y += dy;
    if (ball.y < FIELD_TOP * SUB) {
        ball.y = FIELD_TOP * SUB;
        ball.vy = -ball.vy;
        bounce_sound(BOUNCE);
    } else if (hit_brick(ball.x / SUB, ball.y / SUB)) {
        ball.y -= dy;
        ball.vy = -ball.vy;
    } else if (on_paddle(previous_bottom)) {
        bounce_off_paddle();
    }
}

} // namespace

void hold_ball_on_paddle()
{
    ball.x = (paddle_x + (PADDLE_WIDTH - BALL_SIZE) / 2) * SUB;
    ball.y = (PADDLE_Y - BALL_SIZE) * SUB;
    ball.vx = ball.vy = 0;
    ball.speed = std::min(MAX_SPEED, START_SPEED + (wall_number - 1) * WALL_SPEED_UP);
}

void launch_ball()
{
    // Up and a little to one side, never twice the same.
    ball.vx = rt::random_range(-ball.speed / 2, ball.speed / 2);
    ball.vy = upward(ball.vx);
    bounce_sound(BOUNCE);
}

bool move_ball()
{
    const int steps = std::max(std::abs(ball.vx), std::abs(ball.vy)) / MOVE_LIMIT + 1;
    for (int i = 0; i < steps; ++i)
        move_once(ball.vx / steps, ball.vy / steps);
    return ball.y < SCREEN_HEIGHT * SUB;
}

} // namespace breakout
