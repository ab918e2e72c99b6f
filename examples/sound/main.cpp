// sound: four sound effects on keys, with volume, pan and the voices sounding shown; Escape quits.
//
// sound_init starts sound; sound_load reads WAV or Ogg Vorbis files. Each
// sound_play starts one more voice of a sound, so pressing 1 quickly plays
// overlapping bounces; sound_loop repeats a sound until sound_stop. Volume
// and pan belong to a sound and apply at once to every voice of it. The
// four files are made by the asset generator (assets/src/sounds.cpp).
#include "runtime/runtime.h"

#include <string>

namespace {

constexpr int WINDOW = 0;
constexpr int SCREEN_WIDTH = 640;
constexpr int SCREEN_HEIGHT = 480;

struct Effect {
    int number;
    const char* file;
    const char* key_name;
    int key;
    bool loops;
};
constexpr Effect EFFECTS[] = {
    {1, "bounce.wav", "1", rt::KEY_1, false},
    {2, "hit.wav", "2", rt::KEY_2, false},
    {3, "jingle.wav", "3", rt::KEY_3, false},
    {4, "hum.wav", "H", rt::KEY_H, true},
};

constexpr rt::Colour TEXT = rt::rgb(230, 230, 230);
constexpr rt::Colour DIM = rt::rgb(120, 120, 140);
constexpr rt::Colour BAR = rt::rgb(60, 160, 255);
constexpr rt::Colour VOICE = rt::rgb(255, 200, 60);

bool sound_started = false;
int volume = 100; // 0..100, for every effect
int pan = 0;      // -100..100

bool start_up()
{
    if (!rt::screen_init() || !rt::keyboard_init()) {
        rt::message_box("sound", "The display or the keyboard could not be started");
        return false;
    }
    rt::window_open(WINDOW, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, "",
                    rt::WINDOW_TITLE_BAR | rt::WINDOW_CLOSE_BOX | rt::WINDOW_SIZABLE | rt::WINDOW_CENTRED);
    rt::screen_open_windowed(rt::window_handle(WINDOW), 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, 1, 0, 0);
    // Without sound the program still runs, silent.
    sound_started = rt::sound_init() != 0;
    for (const Effect& e : EFFECTS)
        rt::sound_load(e.number, e.file);
    return true;
}

bool window_still_open()
{
    while (const int event = rt::window_event())
        if (event == rt::EVENT_CLOSE)
            return false;
    return true;
}

void read_keys()
{
    for (const Effect& e : EFFECTS) {
        if (!rt::key_pressed(e.key))
            continue;
        if (!e.loops)
            rt::sound_play(e.number);
        else if (rt::sound_playing(e.number))
            rt::sound_stop(e.number);
        else
            rt::sound_loop(e.number);
    }
    if (rt::key_pressed(rt::KEY_UP) && volume < 100)
        volume += 10;
    if (rt::key_pressed(rt::KEY_DOWN) && volume > 0)
        volume -= 10;
    if (rt::key_pressed(rt::KEY_RIGHT) && pan < 100)
        pan += 25;
    if (rt::key_pressed(rt::KEY_LEFT) && pan > -100)
        pan -= 25;
    if (rt::key_pressed(rt::KEY_SPACE))
        for (const Effect& e : EFFECTS)
            rt::sound_stop(e.number);
    for (const Effect& e : EFFECTS) {
        rt::sound_volume(e.number, volume);
        rt::sound_pan(e.number, pan);
    }
}

void draw_text(int x, int y, const std::string& text, rt::Colour c)
{
    rt::draw_colour(c);
    rt::draw_text(x, y, text);
}

void draw()
{
    rt::screen_clear(rt::rgb(25, 25, 35));
    rt::draw_begin(rt::screen_output());
    rt::draw_mode(rt::DRAW_TRANSPARENT_TEXT);
    draw_text(20, 16, "1, 2, 3 play a sound; H starts and stops the hum; Space stops all", TEXT);
    draw_text(20, 32, "Up and Down: volume; Left and Right: pan; Escape quits", TEXT);
    if (!sound_started)
        draw_text(20, 56, "No sound: sound_init gave 0", VOICE);

    draw_text(20, 90, "volume " + std::to_string(volume), TEXT);
    rt::draw_box(120, 90, 200, 12, DIM);
    rt::draw_box(120, 90, volume * 2, 12, BAR);
    draw_text(20, 112, "pan " + std::to_string(pan), TEXT);
    rt::draw_box(120, 112, 200, 12, DIM);
    rt::draw_box(120 + (pan + 100) - 2, 110, 5, 16, BAR);

    int y = 160;
    for (const Effect& e : EFFECTS) {
        const int voices = rt::sound_playing(e.number);
        draw_text(20, y, std::string(e.key_name) + "  " + e.file, voices ? TEXT : DIM);
        draw_text(180, y, std::to_string(voices) + (voices == 1 ? " voice" : " voices"), voices ? VOICE : DIM);
        for (int v = 0; v < voices; ++v)
            rt::draw_box(260 + v * 14, y + 1, 10, 10, VOICE);
        y += 24;
    }
    rt::draw_end();
}

} // namespace

int main()
{
    if (!start_up())
        return 1;
    while (window_still_open()) {
        rt::key_examine();
        read_keys();
        draw();
        rt::screen_flip();
        if (rt::key_down(rt::KEY_ESCAPE))
            break;
    }
    return 0;
}
