// A tiny program for the real-window test: an 800x600 screen in a window
// titled "probe pointer"; whenever the snapshots change it reports on stderr
// "mouse X Y button B left L" (B: left button held, L: the Left arrow held).
// It ends when Escape is held.
#include "runtime/runtime.h"

#include <cstdio>

int main()
{
    rt::window_open(0, 0, 0, 800, 600, "probe pointer",
                    rt::WINDOW_CENTRED | rt::WINDOW_TITLE_BAR | rt::WINDOW_CLOSE_BOX | rt::WINDOW_SIZABLE);
    rt::screen_open_windowed(rt::window_handle(0), 0, 0, 800, 600, 1, 0, 0);
    int last[4] = {-1, -1, -1, -1};
    for (;;) {
        rt::key_examine();
        rt::mouse_examine();
        int now[4] = {rt::mouse_x(), rt::mouse_y(), rt::mouse_button(rt::MOUSE_LEFT) != 0,
                      rt::key_down(rt::KEY_LEFT) != 0};
        if (now[0] != last[0] || now[1] != last[1] || now[2] != last[2] || now[3] != last[3]) {
            std::fprintf(stderr, "mouse %d %d button %d left %d\n", now[0], now[1], now[2], now[3]);
            for (int i = 0; i < 4; ++i)
                last[i] = now[i];
        }
        rt::screen_clear(rt::rgb(0, 0, 255));
        rt::screen_flip();
        if (rt::key_down(rt::KEY_ESCAPE))
            break;
    }
    return 0;
}
