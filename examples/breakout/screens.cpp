// The panels over the playfield: the title in a TrueType font (the default
// font six times its size where the font file is missing), the hint while
// the ball waits on the paddle, and the end of a game with its score.
#include "breakout.h"

#include "runtime/runtime.h"

#include <string>

namespace breakout {

namespace {

constexpr rt::Colour GOLD = rt::rgb(255, 206, 84), SHADOW = rt::rgb(90, 30, 20);
constexpr rt::Colour HINT = rt::rgb(210, 220, 240);

void centred(int y, const std::string& text) { rt::draw_text((SCREEN_WIDTH - rt::text_width(text)) / 2, y, text); }

// The whole playfield darkened, so that the panel's text stands out.
void darken_field()
{
    rt::draw_opacity(165);
    rt::draw_box(FIELD_LEFT, FIELD_TOP, FIELD_RIGHT - FIELD_LEFT, SCREEN_HEIGHT - FIELD_TOP, rt::rgb(4, 6, 16));
    rt::draw_opacity(255);
}

// A headline with its shadow, in the title font.
void headline(int y, const std::string& text)
{
    if (title_font_loaded)
        rt::draw_font(TITLE_FONT);
    else
        rt::draw_text_scale(6);
    rt::draw_colour(SHADOW);
    rt::draw_text((SCREEN_WIDTH - rt::text_width(text)) / 2 + 4, y + 4, text);
    rt::draw_colour(GOLD);
    centred(y, text);
    rt::draw_font(0);
    rt::draw_text_scale(1);
}

} // namespace

void draw_title_screen()
{
    rt::draw_begin(rt::screen_output());
    rt::draw_mode(rt::DRAW_TRANSPARENT_TEXT);
    darken_field();
    headline(130, "BREAKOUT");
    rt::draw_colour(rt::rgb(255, 255, 255));
    rt::draw_text_scale(2);
    centred(250, "Space, a click or A to play");
    rt::draw_text_scale(1);
    rt::draw_colour(HINT);
    centred(300, "Move the paddle with the arrow keys, the mouse or a game pad.");
    centred(318, "Break every brick; a ball that falls past the paddle costs a life.");
    centred(360, "Escape quits");
    rt::draw_end();
}

void draw_serving_hint()
{
    rt::draw_begin(rt::screen_output());
    rt::draw_mode(rt::DRAW_TRANSPARENT_TEXT);
    rt::draw_colour(HINT);
    rt::draw_text_scale(2);
    centred(300, "WALL " + rt::int_to_string(wall_number));
    rt::draw_text_scale(1);
    centred(340, "Space, a click or A launches the ball");
    rt::draw_end();
}

void draw_game_over_screen()
{
    rt::draw_begin(rt::screen_output());
    rt::draw_mode(rt::DRAW_TRANSPARENT_TEXT);
    darken_field();
    headline(130, "GAME OVER");
    rt::draw_colour(rt::rgb(255, 255, 255));
    rt::draw_text_scale(3);
    centred(240, "SCORE " + rt::int_to_string(score));
    rt::draw_text_scale(2);
    if (score > 0 && score == high_score) {
        rt::draw_colour(GOLD);
        centred(290, "A new high score!");
    }
    if (stage_frames > GAME_OVER_PAUSE) {
        rt::draw_colour(HINT);
        centred(350, "Space, a click or A to play again");
    }
    rt::draw_text_scale(1);
    rt::draw_end();
}

} // namespace breakout
