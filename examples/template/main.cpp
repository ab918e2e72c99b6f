// template: a ball in a window, moved by the arrow keys, bouncing off the edges with a sound; Escape or the close box quits.
//
// Made from examples/template, the starting point of new programs (./run --new NAME).
// A frame is: read the window's events and the keyboard snapshot, draw
// everything into the back buffer, screen_flip. The program starts in its
// own folder, so "ball.png" is the picture beside this file and "bounce.wav"
// the sound beside it.
#include "runtime/runtime.h"

namespace {

constexpr int WINDOW = 0;
constexpr int BALL = 1;  // sprite number
constexpr int BOUNCE = 1; // sound number
constexpr int BALL_SIZE = 32;
constexpr int SCREEN_WIDTH = 640;
constexpr int SCREEN_HEIGHT = 480;
constexpr int STEP = 4;  // pixels a frame while an arrow key is held

int ball_x = (SCREEN_WIDTH - 32) / 2;
int ball_y = (SCREEN_HEIGHT - 32) / 2;

bool start_up()
{
    if (!rt::screen_init() || !rt::keyboard_init()) {
        rt::message_box("template", "The display or the keyboard could not be started");
        return false;
    }
    // No caption: the title bar shows the program's name.
    rt::window_open(WINDOW, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, "",
                    rt::WINDOW_TITLE_BAR | rt::WINDOW_CLOSE_BOX | rt::WINDOW_SIZABLE | rt::WINDOW_CENTRED);
    rt::screen_open_windowed(rt::window_handle(WINDOW), 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, 1, 0, 0);
    rt::image_use_png();                                   // PNG files load only after this
    rt::sprite_set_transparent(-1, rt::rgb(255, 0, 255));  // magenta is see-through in sprites made from now on
    rt::sprite_load(BALL, "ball.png");
    // Sound is a bonus: without it the program runs silent.
    if (rt::sound_init())
        rt::sound_load(BOUNCE, "bounce.wav");
    return true;
}

// False once the window's close box has been clicked.
bool window_still_open()
{
    while (const int event = rt::window_event())
        if (event == rt::EVENT_CLOSE)
            return false;
    return true;
}

// Keeps v within 0..limit; true when it arrives at an edge in this move.
bool keep_inside(int& v, int before, int limit)
{
    v = v < 0 ? 0 : v > limit ? limit : v;
    return v != before && (v == 0 || v == limit);
}

void move_ball()
{
    const int old_x = ball_x, old_y = ball_y;
    if (rt::key_down(rt::KEY_LEFT))
        ball_x -= STEP;
    if (rt::key_down(rt::KEY_RIGHT))
        ball_x += STEP;
    if (rt::key_down(rt::KEY_UP))
        ball_y -= STEP;
    if (rt::key_down(rt::KEY_DOWN))
        ball_y += STEP;
    const bool hit_x = keep_inside(ball_x, old_x, SCREEN_WIDTH - BALL_SIZE);
    const bool hit_y = keep_inside(ball_y, old_y, SCREEN_HEIGHT - BALL_SIZE);
    if (hit_x || hit_y)
        rt::sound_play(BOUNCE);
}

void draw()
{
    rt::screen_clear(rt::rgb(20, 30, 60));
    rt::sprite_display_keyed(BALL, ball_x, ball_y);
    rt::draw_begin(rt::screen_output());
    rt::draw_mode(rt::DRAW_TRANSPARENT_TEXT);
    rt::draw_colour(rt::rgb(255, 255, 255));
    rt::draw_text(8, 8, "Arrow keys move the ball into the edges, Escape quits");
    rt::draw_end();
}

} // namespace

int main()
{
    if (!start_up())
        return 1;
    while (window_still_open()) {
        rt::key_examine();
        move_ball();
        draw();
        rt::screen_flip();
        if (rt::key_down(rt::KEY_ESCAPE))
            break;
    }
    return 0;
}
