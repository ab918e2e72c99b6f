// A tiny program for the headless tests. It starts like the examples (stops
// with a message box when an initialisation fails), opens a 16x8 screen in a
// window, and each frame fills the screen with a colour made from the frame
// number and reports the frame on stderr: "frame N time T event E random R".
// It ends when Escape is held.
#include "runtime/runtime.h"

#include <cstdio>

int main()
{
    if (!rt::screen_init() || !rt::mouse_init() || !rt::keyboard_init()) {
        rt::message_box("Erreur", "Impossible d'initialiser");
        return 0;
    }
    rt::window_open(0, 0, 0, 16, 8, "probe", rt::WINDOW_CENTRED | rt::WINDOW_TITLE_BAR);
    rt::screen_open_windowed(rt::window_handle(0), 0, 0, 16, 8, 1, 0, 0);
    for (int frame = 1;; ++frame) {
        int event = rt::window_wait_event();
        rt::key_examine();
        rt::mouse_examine();
        rt::screen_clear(rt::rgb(frame & 255, (frame >> 8) & 255, 7));
        std::fprintf(stderr, "frame %d time %d event %d random %d\n", frame, rt::time_ms(), event,
                     rt::random(1000000));
        rt::screen_flip();
        if (rt::key_down(rt::KEY_ESCAPE))
            break;
    }
    return 0;
}
