// Start-up and one pass of the frame loop: read the input, play one step
// of the rules, draw, present.
#include "breakout.h"

#include "runtime/runtime.h"

namespace breakout {

Stage stage = Stage::title;
int stage_frames = 0;
int score = 0;
int high_score = 0;
bool high_score_unsaved = false;
int lives = START_LIVES;
int wall_number = 1;
int paddle_x = 0;
Ball ball;
std::vector<Brick> bricks;
int bricks_standing = 0;
std::vector<Flash> flashes;
bool title_font_loaded = false;

namespace {

// DejaVu Sans Bold from Debian's fonts-dejavu-core: beside the game where the
// asset generator copied it (the data folder, which the browser page gets),
// else where Debian installs it.
const char* const TITLE_FONT_PATHS[] = {"DejaVuSans-Bold.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"};

bool window_still_open()
{
    while (const int event = rt::window_event())
        if (event == rt::EVENT_CLOSE)
            return false;
    return true;
}

} // namespace

bool start_up()
{
    if (!rt::screen_init() || !rt::keyboard_init()) {
        rt::message_box("breakout", "The display or the keyboard could not be started");
        return false;
    }
    // The mouse and the pads are welcome, not needed.
    rt::mouse_init();
    rt::pad_init();
    rt::window_open(WINDOW, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, "",
                    rt::WINDOW_TITLE_BAR | rt::WINDOW_CLOSE_BOX | rt::WINDOW_SIZABLE | rt::WINDOW_CENTRED);
    rt::screen_open_windowed(rt::window_handle(WINDOW), 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, 1, 0, 0);
    // The sheet's see-through colour is magenta, as everywhere in the generator's pictures.
    rt::sprite_set_transparent(-1, rt::rgb(255, 0, 255));
    if (!rt::sprite_load(SHEET, "breakout.bmp")) {
        rt::message_box("breakout", "breakout.bmp is missing: start the game in its own folder");
        return false;
    }
    for (const char* path : TITLE_FONT_PATHS)
        title_font_loaded = title_font_loaded || rt::font_load(TITLE_FONT, path, 72) != 0;
    // Without sound the game plays silent.
    if (rt::sound_init()) {
        rt::sound_load(BOUNCE, "bounce.wav");
        rt::sound_load(HIT, "hit.wav");
        rt::sound_load(JINGLE, "jingle.wav");
    }
    load_high_score();
    enter_title();
    return true;
}

bool frame()
{
    if (!window_still_open())
        return false;
    rt::key_examine();
    rt::mouse_examine();
    rt::pad_examine();
    step(read_controls());
    if (high_score_unsaved)
        save_high_score();

    rt::screen_clear(rt::rgb(0, 0, 0));
    draw_playfield();
    if (stage == Stage::title)
        draw_title_screen();
    else if (stage == Stage::serving)
        draw_serving_hint();
    else if (stage == Stage::game_over)
        draw_game_over_screen();
    draw_bar();
    rt::screen_flip();
    return !rt::key_down(rt::KEY_ESCAPE);
}

} // namespace breakout
