// A tiny program for the recording tests: a 64x48 screen in a resizable
// window titled "probe input". Each frame it waits for a window event, takes
// the snapshots, frees the mouse while Tab is held, and reports on stderr
// everything it read, as "frame N event E keys K... released R... mouse X Y
// DX DY wheel W buttons LRM time T random R"; the screen shows the pointer
// and the buttons. It ends when Escape is held or the window's close is asked.
#include "runtime/runtime.h"

#include <cstdio>
#include <string>

int main()
{
    rt::window_open(0, 0, 0, 64, 48, "probe input",
                    rt::WINDOW_CENTRED | rt::WINDOW_TITLE_BAR | rt::WINDOW_CLOSE_BOX | rt::WINDOW_SIZABLE);
    rt::screen_open_windowed(rt::window_handle(0), 0, 0, 64, 48, 1, 0, 0);
    for (int frame = 1;; ++frame) {
        const int event = rt::window_wait_event();
        rt::key_examine();
        rt::mouse_examine();
        rt::mouse_release(rt::key_down(rt::KEY_TAB) != 0 ? 1 : 0);
        std::string keys, released;
        for (int k = 0; k < 256; ++k) {
            if (rt::key_down(k))
                keys += " " + std::to_string(k);
            if (rt::key_released(k))
                released += " " + std::to_string(k);
        }
        const int buttons = rt::mouse_button(1) * 100 + rt::mouse_button(2) * 10 + rt::mouse_button(3);
        std::fprintf(stderr, "frame %d event %d keys%s released%s mouse %d %d %d %d wheel %d buttons %03d time %d random %d\n",
                     frame, event, keys.c_str(), released.c_str(), rt::mouse_x(), rt::mouse_y(), rt::mouse_dx(),
                     rt::mouse_dy(), rt::mouse_wheel(), buttons, rt::time_ms(), rt::random(999));
        rt::screen_clear(rt::rgb(0, 0, 60));
        rt::draw_begin(rt::screen_output());
        rt::draw_box(rt::mouse_x() - 1, rt::mouse_y() - 1, 3, 3,
                     rt::rgb(rt::mouse_button(1) ? 255 : 0, rt::mouse_button(2) ? 255 : 0, rt::mouse_button(3) ? 255 : 128));
        rt::draw_end();
        rt::screen_flip();
        if (event == rt::EVENT_CLOSE || rt::key_down(rt::KEY_ESCAPE))
            break;
    }
    return 0;
}
