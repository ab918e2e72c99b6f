#include "player.h"

#include "runtime/runtime.h"
#include "runtime/testing.h"

#include <algorithm>
#include <cmath>

namespace breakout_test {

using namespace breakout;

Player::Player()
{
    rt::testing::reset({{"ATELIER_SEED", "1"}});
    enter_title();
}

void Player::play(int centre_x, bool launch)
{
    ++frame_;
    Controls c;
    c.paddle_x = paddle_x;
    const std::string n = std::to_string(frame_);
    if (centre_x != pointer_x_) {
        lines_ += n + " mouse " + std::to_string(centre_x) + " 400\n";
        pointer_x_ = centre_x;
        c.paddle_x = centre_x - PADDLE_WIDTH / 2;
    }
    if (launch) {
        lines_ += n + " tap 57\n";
        last_launch_ = frame_;
        c.launch = true;
    }
    step(c);
}

// A tap is down in its frame and up in the next: launches two frames apart at least.
bool Player::may_launch() const
{
    return frame_ + 1 - last_launch_ >= 2 && (stage == Stage::title || stage == Stage::serving ||
                                              (stage == Stage::game_over && stage_frames + 1 > GAME_OVER_PAUSE));
}

void Player::follow()
{
    // Where the ball will be after this frame's move, when it may meet the paddle.
    const int ball_centre = (ball.x + ball.vx) / SUB + BALL_SIZE / 2;
    // Aim at the lowest standing brick nearest the ball, straight or off a
    // side of the frame: where the ball meets the paddle sets its way up
    // (ball.cpp), an offset of 56 pixels being its whole speed sideways.
    const Brick* target = nullptr;
    for (const Brick& b : bricks)
        if (b.standing && (!target || b.y > target->y ||
                           (b.y == target->y && std::abs(b.x - ball_centre) < std::abs(target->x - ball_centre))))
            target = &b;
    int offset = 0;
    if (target) {
        const int x = target->x + BRICK_WIDTH / 2, left = FIELD_LEFT + BALL_SIZE / 2, right = FIELD_RIGHT - BALL_SIZE / 2;
        const double dy = target->y + BRICK_HEIGHT + BALL_SIZE / 2 - (PADDLE_Y - BALL_SIZE / 2);
        double best = 1e9;
        for (const int image : {x, 2 * left - x, 2 * right - x}) {
            const double dx = image - ball_centre;
            const double wanted = 56 * dx / std::sqrt(dx * dx + dy * dy);
            if (std::abs(wanted) < std::abs(best))
                best = wanted;
        }
        offset = std::clamp(static_cast<int>(std::lround(best)), -40, 40);
    }
    const int centre = std::clamp(ball_centre - offset, FIELD_LEFT + PADDLE_WIDTH / 2, FIELD_RIGHT - PADDLE_WIDTH / 2);
    play(centre, may_launch());
}

void Player::avoid()
{
    const int ball_centre = ball.x / SUB + BALL_SIZE / 2;
    play(ball_centre < SCREEN_WIDTH / 2 ? FIELD_RIGHT - PADDLE_WIDTH / 2 : FIELD_LEFT + PADDLE_WIDTH / 2, may_launch());
}

std::string Player::script(int end_frame) const
{
    return end_frame > 0 ? lines_ + std::to_string(end_frame) + " end\n" : lines_;
}

} // namespace breakout_test
