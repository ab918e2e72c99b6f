// Mouse snapshots. mouse_examine takes the pointer position, the movement and
// wheel notches since the previous snapshot, and the buttons. While the
// program has released the mouse the snapshot keeps its last position and
// buttons and no movement counts.
#include "system/system.h"

#include <algorithm>
#include <array>
#include <climits>

namespace rt {
namespace {

struct MouseSnapshot {
    int x = 0, y = 0;
    int dx = 0, dy = 0;
    int wheel = 0;
    std::array<bool, 4> buttons{};
};
MouseSnapshot g_mouse;

int clamp_to_int(long long v) { return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX)); }

int clamp_to_screen(int v, int size) { return size > 0 ? std::clamp(v, 0, size - 1) : 0; }

void discard_movement()
{
    backend::RawInput& in = backend::raw_input();
    in.moved_x = in.moved_y = 0;
    in.wheel = 0;
}

} // namespace

void sys::reset_mouse_snapshot() { g_mouse = MouseSnapshot{}; }

int mouse_init()
{
    sys::ensure_started();
    return core::init_fails("mouse") ? 0 : 1;
}

void mouse_examine()
{
    sys::ensure_started();
    sys::State& s = sys::state();
    s.backend->pump();
    sys::apply_pending_pointer();
    s.backend->mouse_examined(s.mouse_released);
    if (s.mouse_released) {
        discard_movement();
        g_mouse.dx = g_mouse.dy = g_mouse.wheel = 0;
        return;
    }
    backend::RawInput& in = backend::raw_input();
    g_mouse.x = clamp_to_screen(in.mouse_x, screen_width());
    g_mouse.y = clamp_to_screen(in.mouse_y, screen_height());
    g_mouse.dx = clamp_to_int(in.moved_x);
    g_mouse.dy = clamp_to_int(in.moved_y);
    g_mouse.wheel = clamp_to_int(in.wheel);
    g_mouse.buttons = in.buttons;
    discard_movement();
}

int mouse_x() { return g_mouse.x; }
int mouse_y() { return g_mouse.y; }
int mouse_dx() { return g_mouse.dx; }
int mouse_dy() { return g_mouse.dy; }
int mouse_wheel() { return g_mouse.wheel; }

int mouse_button(int b)
{
    if (b < 1 || b > 3)
        return 0;
    return g_mouse.buttons[static_cast<std::size_t>(b)] ? 1 : 0;
}

void mouse_release(int release)
{
    sys::ensure_started();
    sys::State& s = sys::state();
    if (release) {
        const bool was_released = s.mouse_released;
        s.mouse_released = true;
        if (!was_released)
            s.backend->mouse_released();
    } else if (s.mouse_released) {
        // Captured again at the next snapshot; movement counts from here on.
        s.mouse_released = false;
        discard_movement();
    }
}

} // namespace rt
