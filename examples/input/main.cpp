// input: the keyboard and mouse snapshots shown live: held, pressed and let go; Tab frees the pointer, Escape quits.
//
// key_examine and mouse_examine take this frame's snapshot; every query then
// reads it, so a frame sees one consistent state. key_pressed and
// mouse_button_pressed are 1 only in the snapshot where the key or button
// went down, key_released and mouse_button_released where it was let go.
// In a window, mouse_examine hides the pointer and keeps it inside while the
// program is in front; mouse_release(1) gives it back to the desktop.
#include "runtime/runtime.h"

#include <algorithm>
#include <string>

namespace {

constexpr int WINDOW = 0;
constexpr int SCREEN_WIDTH = 640;
constexpr int SCREEN_HEIGHT = 480;

// The 256 keys as a 16 x 16 grid of cells, key k at column k % 16, row k / 16.
constexpr int GRID_LEFT = 360;
constexpr int GRID_TOP = 120;
constexpr int CELL = 16;
// The three buttons' boxes.
constexpr int BUTTON_LEFT = 40;
constexpr int BUTTON_TOP = 120;
constexpr int BUTTON_STEP = 70;

constexpr rt::Colour IDLE = rt::rgb(60, 60, 70);
constexpr rt::Colour HELD = rt::rgb(60, 160, 255);
constexpr rt::Colour PRESSED = rt::rgb(255, 255, 255);
constexpr rt::Colour RELEASED = rt::rgb(255, 60, 60);

int wheel_total = 0;
int last_key_pressed = 0;

void take_snapshots()
{
    rt::key_examine();
    // Tab held frees the pointer for the desktop; let go, the program takes it back.
    rt::mouse_release(rt::key_down(rt::KEY_TAB) ? 1 : 0);
    rt::mouse_examine();
    wheel_total += rt::mouse_wheel();
    for (int k = 0; k < 256; ++k)
        if (rt::key_pressed(k))
            last_key_pressed = k;
}

// A cell's colour: white in the snapshot it goes down, red in the one it is let go, blue while held.
rt::Colour state_colour(int held, int pressed, int released)
{
    if (pressed)
        return PRESSED;
    if (released)
        return RELEASED;
    return held ? HELD : IDLE;
}

void draw_keys()
{
    for (int k = 0; k < 256; ++k)
        rt::draw_box(GRID_LEFT + k % 16 * CELL, GRID_TOP + k / 16 * CELL, CELL - 2, CELL - 2,
                     state_colour(rt::key_down(k), rt::key_pressed(k), rt::key_released(k)));
    rt::draw_text(GRID_LEFT, GRID_TOP - 20, "keys by scan code, last pressed: " + rt::int_to_string(last_key_pressed));
}

void draw_mouse()
{
    const char* names[] = {"left", "right", "middle"};
    for (int b = 1; b <= 3; ++b) {
        const int x = BUTTON_LEFT + (b - 1) * BUTTON_STEP;
        rt::draw_box(x, BUTTON_TOP, 60, 40,
                     state_colour(rt::mouse_button(b), rt::mouse_button_pressed(b), rt::mouse_button_released(b)));
        rt::draw_text(x + (60 - rt::text_width(names[b - 1])) / 2, BUTTON_TOP + 45, names[b - 1]);
    }
    // The wheel's notches since the start, as a bar from the middle.
    const int bar = std::clamp(wheel_total * 8, -100, 100);
    rt::draw_box(40, 200, 200, 10, IDLE);
    rt::draw_box(bar < 0 ? 140 + bar : 140, 200, std::max(bar < 0 ? -bar : bar, 1), 10, HELD);
    rt::draw_text(40, 215, "wheel " + rt::int_to_string(wheel_total));
    rt::draw_text(40, 260, "pointer " + rt::int_to_string(rt::mouse_x()) + ", " + rt::int_to_string(rt::mouse_y()));
    rt::draw_text(40, 275, "moved " + rt::int_to_string(rt::mouse_dx()) + ", " + rt::int_to_string(rt::mouse_dy()));
    // The pointer itself: the runtime hides the desktop's.
    rt::draw_line(rt::mouse_x() - 6, rt::mouse_y(), rt::mouse_x() + 6, rt::mouse_y(), rt::rgb(255, 255, 0));
    rt::draw_line(rt::mouse_x(), rt::mouse_y() - 6, rt::mouse_x(), rt::mouse_y() + 6, rt::rgb(255, 255, 0));
}

void draw_frame()
{
    rt::draw_begin(rt::screen_output());
    rt::draw_mode(rt::DRAW_TRANSPARENT_TEXT);
    rt::draw_colour(rt::rgb(255, 255, 0));
    rt::draw_text(8, 8, "Keyboard and mouse - Tab frees the pointer, Escape quits");
    rt::draw_colour(rt::rgb(255, 255, 255));
    draw_keys();
    draw_mouse();
    rt::draw_end();
}

} // namespace

int main()
{
    if (!rt::screen_init() || !rt::keyboard_init() || !rt::mouse_init())
        return 1;
    rt::window_open(WINDOW, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, "",
                    rt::WINDOW_TITLE_BAR | rt::WINDOW_CLOSE_BOX | rt::WINDOW_CENTRED);
    rt::screen_open_windowed(rt::window_handle(WINDOW), 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, 1, 0, 0);
    do {
        if (rt::window_event() == rt::EVENT_CLOSE)
            break;
        take_snapshots();
        rt::screen_clear(rt::rgb(20, 20, 30));
        draw_frame();
        rt::screen_flip();
    } while (!rt::key_down(rt::KEY_ESCAPE));
    return 0;
}
