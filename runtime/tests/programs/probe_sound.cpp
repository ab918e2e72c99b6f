// A tiny program for the sound tests: loads beep.wav as sound 1 and hum.wav
// as sound 2 from its folder; Space plays the beep, L loops the hum, S stops
// it, V turns the beep down to 50 and P pans it left. Says each frame's
// voices on standard error: "frame N beep B hum H".
#include "runtime/runtime.h"

#include <cstdio>

int main()
{
    rt::screen_init();
    rt::keyboard_init();
    const int started = rt::sound_init();
    const int beep = rt::sound_load(1, "beep.wav");
    const int hum = rt::sound_load(2, "hum.wav");
    std::fprintf(stderr, "init %d beep %d hum %d\n", started, beep, hum);
    rt::screen_open(16, 16, 32, "probe");
    for (int frame = 1;; ++frame) {
        rt::key_examine();
        if (rt::key_pressed(rt::KEY_SPACE))
            rt::sound_play(1);
        if (rt::key_pressed(rt::KEY_L))
            rt::sound_loop(2);
        if (rt::key_pressed(rt::KEY_S))
            rt::sound_stop(2);
        if (rt::key_pressed(rt::KEY_V))
            rt::sound_volume(1, 50);
        if (rt::key_pressed(rt::KEY_P))
            rt::sound_pan(1, -100);
        std::fprintf(stderr, "frame %d beep %d hum %d\n", frame, rt::sound_playing(1), rt::sound_playing(2));
        rt::screen_flip();
    }
}
