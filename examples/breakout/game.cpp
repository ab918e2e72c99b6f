// The rules: the title waits for a launch; a game serves the ball from the
// paddle, plays it until it falls (a life lost) or the wall is down (a new,
// faster wall), and ends when the last life goes, keeping the best score.
#include "breakout.h"

#include "runtime/runtime.h"

#include <algorithm>

namespace breakout {

namespace {

void begin(Stage next)
{
    stage = next;
    stage_frames = 0;
}

void place_paddle(int x) { paddle_x = std::clamp(x, FIELD_LEFT, FIELD_RIGHT - PADDLE_WIDTH); }

void lose_ball()
{
    --lives;
    if (lives > 0) {
        hold_ball_on_paddle();
        begin(Stage::serving);
        return;
    }
    if (score > high_score) {
        high_score = score;
        high_score_unsaved = true;
    }
    begin(Stage::game_over);
}

void next_wall()
{
    ++wall_number;
    build_wall();
    rt::sound_play(JINGLE);
    hold_ball_on_paddle();
    begin(Stage::serving);
}

} // namespace

void enter_title()
{
    wall_number = 1;
    lives = START_LIVES;
    score = 0;
    build_wall();
    place_paddle((SCREEN_WIDTH - PADDLE_WIDTH) / 2);
    hold_ball_on_paddle();
    begin(Stage::title);
}

void new_game()
{
    enter_title();
    rt::sound_play(JINGLE);
    begin(Stage::serving);
}

void step(const Controls& controls)
{
    ++stage_frames;
    for (Flash& f : flashes)
        ++f.age;
    std::erase_if(flashes, [](const Flash& f) { return f.age > 16; });

    switch (stage) {
    case Stage::title:
        if (controls.launch)
            new_game();
        return;
    case Stage::serving:
        place_paddle(controls.paddle_x);
        hold_ball_on_paddle();
        if (controls.launch) {
            launch_ball();
            begin(Stage::playing);
        }
        return;
    case Stage::playing:
        place_paddle(controls.paddle_x);
        if (!move_ball())
            lose_ball();
        else if (bricks_standing == 0)
            next_wall();
        return;
    case Stage::game_over:
        if (controls.launch && stage_frames > GAME_OVER_PAUSE)
            new_game();
        return;
    }
}

} // namespace breakout
