// input: the keyboard, mouse and game pad snapshots shown live: held, pressed and let go, and a line of typed
// text; Tab frees the pointer, Backspace rubs out a character, Escape quits.
//
// key_examine and mouse_examine take this frame's snapshot; every query then
// reads it, so a frame sees one consistent state. key_pressed and
// mouse_button_pressed are 1 only in the snapshot where the key or button
// went down, key_released and mouse_button_released where it was let go.
// In a window, mouse_examine hides the pointer and keeps it inside while the
// program is in front; mouse_release(1) gives it back to the desktop.
// pad_examine does the same for every game pad: its buttons, its sticks
// (drawn as dots that move) and its triggers (bars); key_text gives the
// characters typed since the last key_examine, whatever the keyboard layout.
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

// The typed line and the list of pads connected.
constexpr int TYPED_TOP = 300;
constexpr int PADS_LIST_TOP = 330;
constexpr int TYPED_WIDTH = 300;
// Pads 0 to 3 drawn in a row along the bottom, each in a PAD_WIDTH x PAD_HEIGHT box.
constexpr int PADS_SHOWN = 4;
constexpr int PAD_LEFT = 8;
constexpr int PAD_TOP = 392;
constexpr int PAD_WIDTH = 150;
constexpr int PAD_HEIGHT = 80;
constexpr int PAD_STEP = 158;
constexpr int STICK_BOX = 41;
constexpr int PAD_CELL = 9;

constexpr rt::Colour IDLE = rt::rgb(60, 60, 70);
constexpr rt::Colour HELD = rt::rgb(60, 160, 255);
constexpr rt::Colour PRESSED = rt::rgb(255, 255, 255);
constexpr rt::Colour RELEASED = rt::rgb(255, 60, 60);

int wheel_total = 0;
int last_key_pressed = 0;
std::string typed;

// Backspace rubs out the last character: its UTF-8 bytes all go.
void rub_out()
{
    while (!typed.empty() && (static_cast<unsigned char>(typed.back()) & 0xC0) == 0x80)
        typed.pop_back();
    if (!typed.empty())
        typed.pop_back();
}

// The typed line keeps its last characters that fit.
void drop_what_does_not_fit()
{
    while (!typed.empty() && rt::text_width(typed) > TYPED_WIDTH) {
        std::size_t next = 1;
        while (next < typed.size() && (static_cast<unsigned char>(typed[next]) & 0xC0) == 0x80)
            ++next;
        typed.erase(0, next);
    }
}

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
    rt::pad_examine();
    typed += rt::key_text();
    if (rt::key_pressed(rt::KEY_BACKSPACE))
        rub_out();
    drop_what_does_not_fit();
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

void draw_typed()
{
    rt::draw_text(40, TYPED_TOP, "typed: " + typed);
    // The caret, after the last character.
    const int x = 40 + rt::text_width("typed: " + typed) + 1;
    rt::draw_box(x, TYPED_TOP, 2, rt::text_height(), rt::rgb(255, 255, 0));
    std::string list = "pads connected: " + rt::int_to_string(rt::pad_count());
    for (int p = 0; p < rt::PAD_LIMIT; ++p)
        if (rt::pad_connected(p))
            list += " #" + rt::int_to_string(p);
    rt::draw_text(40, PADS_LIST_TOP, list);
}

// A stick's travel as a box, the stick itself as a dot inside it; white while it is pushed in.
void draw_stick(int left, int top, int x_axis, int y_axis, rt::Colour dot)
{
    rt::draw_mode(rt::DRAW_TRANSPARENT_TEXT | rt::DRAW_OUTLINED);
    rt::draw_box(left, top, STICK_BOX, STICK_BOX, IDLE);
    rt::draw_mode(rt::DRAW_TRANSPARENT_TEXT);
    const int reach = STICK_BOX / 2 - 3;
    rt::draw_box(left + STICK_BOX / 2 - 2 + x_axis * reach / 1000, top + STICK_BOX / 2 - 2 + y_axis * reach / 1000, 5, 5,
                 dot);
}

// A trigger as a bar that fills from the bottom.
void draw_trigger(int left, int top, int value)
{
    rt::draw_box(left, top, 12, STICK_BOX, IDLE);
    const int filled = value * STICK_BOX / 1000;
    if (filled > 0)
        rt::draw_box(left, top + STICK_BOX - filled, 12, filled, HELD);
}

void draw_pad(int p)
{
    const int left = PAD_LEFT + p * PAD_STEP;
    rt::draw_mode(rt::DRAW_TRANSPARENT_TEXT | rt::DRAW_OUTLINED);
    rt::draw_box(left, PAD_TOP, PAD_WIDTH, PAD_HEIGHT, IDLE);
    rt::draw_mode(rt::DRAW_TRANSPARENT_TEXT);
    if (!rt::pad_connected(p)) {
        rt::draw_text(left + 4, PAD_TOP + 2, "pad " + rt::int_to_string(p) + ": none");
        return;
    }
    rt::draw_text(left + 4, PAD_TOP + 2, "pad " + rt::int_to_string(p));
    const int top = PAD_TOP + 18;
    draw_stick(left + 4, top, rt::pad_axis(p, rt::PAD_LEFT_X), rt::pad_axis(p, rt::PAD_LEFT_Y),
               rt::pad_button(p, rt::PAD_LEFT_STICK) ? PRESSED : HELD);
    draw_stick(left + 50, top, rt::pad_axis(p, rt::PAD_RIGHT_X), rt::pad_axis(p, rt::PAD_RIGHT_Y),
               rt::pad_button(p, rt::PAD_RIGHT_STICK) ? PRESSED : HELD);
    draw_trigger(left + 100, top, rt::pad_axis(p, rt::PAD_LEFT_TRIGGER));
    draw_trigger(left + 120, top, rt::pad_axis(p, rt::PAD_RIGHT_TRIGGER));
    // Every button as a cell, PAD_A first.
    for (int b = rt::PAD_A; b <= rt::PAD_RIGHT; ++b)
        rt::draw_box(left + 4 + b * PAD_CELL, PAD_TOP + 64, PAD_CELL - 2, PAD_CELL - 2,
                     state_colour(rt::pad_button(p, b), rt::pad_button_pressed(p, b), rt::pad_button_released(p, b)));
}

void draw_frame()
{
    rt::draw_begin(rt::screen_output());
    rt::draw_mode(rt::DRAW_TRANSPARENT_TEXT);
    rt::draw_colour(rt::rgb(255, 255, 0));
    rt::draw_text(8, 8, "Keyboard, mouse and pads - Tab frees the pointer, Escape quits");
    rt::draw_colour(rt::rgb(255, 255, 255));
    draw_keys();
    draw_typed();
    for (int p = 0; p < PADS_SHOWN; ++p)
        draw_pad(p);
    draw_mouse();
    rt::draw_end();
}

} // namespace

int main()
{
    if (!rt::screen_init() || !rt::keyboard_init() || !rt::mouse_init())
        return 1;
    // Without pads the rest still works.
    rt::pad_init();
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
