// A tiny program for the pad tests: a 64x48 screen in a window titled
// "probe pads". It starts the pads, and each frame takes the key and pad
// snapshots and reports on stderr everything it read, as "frame N pads C
// P:BUTTONS:PRESSED:RELEASED:AXES... text 'HEX'" (BUTTONS and the rest as
// bit masks, TEXT's bytes in hex); the screen shows each pad's buttons and
// left stick. It ends when Escape is held or the window's close is asked.
#include "runtime/runtime.h"

#include <cstdio>
#include <string>

int main()
{
    if (!rt::pad_init())
        std::fprintf(stderr, "pad_init failed\n");
    rt::window_open(0, 0, 0, 64, 48, "probe pads", rt::WINDOW_CENTRED | rt::WINDOW_TITLE_BAR | rt::WINDOW_CLOSE_BOX);
    rt::screen_open_windowed(rt::window_handle(0), 0, 0, 64, 48, 1, 0, 0);
    for (int frame = 1;; ++frame) {
        const int event = rt::window_event();
        rt::key_examine();
        rt::pad_examine();
        std::string pads;
        rt::screen_clear(rt::rgb(0, 0, 40));
        rt::draw_begin(rt::screen_output());
        for (int p = 0; p < rt::PAD_LIMIT; ++p) {
            if (!rt::pad_connected(p))
                continue;
            int held = 0, pressed = 0, released = 0;
            for (int b = 0; b <= rt::PAD_RIGHT; ++b) {
                held |= rt::pad_button(p, b) << b;
                pressed |= rt::pad_button_pressed(p, b) << b;
                released |= rt::pad_button_released(p, b) << b;
                if (rt::pad_button(p, b))
                    rt::draw_box(b * 4, p * 6, 3, 3, rt::rgb(255, 255, 255));
            }
            pads += " " + std::to_string(p) + ":" + std::to_string(held) + ":" + std::to_string(pressed) + ":" +
                    std::to_string(released);
            for (int a = 0; a <= rt::PAD_RIGHT_TRIGGER; ++a)
                pads += ":" + std::to_string(rt::pad_axis(p, a));
            rt::draw_box(32 + rt::pad_axis(p, rt::PAD_LEFT_X) / 100, 24 + rt::pad_axis(p, rt::PAD_LEFT_Y) / 100, 2, 2,
                         rt::rgb(255, 128 + p * 16, 0));
        }
        std::string text;
        for (unsigned char c : rt::key_text()) {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%02x", c);
            text += hex;
        }
        std::fprintf(stderr, "frame %d pads %d%s text '%s'\n", frame, rt::pad_count(), pads.c_str(), text.c_str());
        rt::draw_end();
        rt::screen_flip();
        if (event == rt::EVENT_CLOSE || rt::key_down(rt::KEY_ESCAPE))
            break;
    }
    return 0;
}
