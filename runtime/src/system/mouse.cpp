// Mouse snapshots. mouse_examine takes the pointer position, the movement and
// wheel notches since the previous snapshot, and the buttons (one that went
// down since the previous snapshot reads as held, even if it is up again). While the
// program has released the mouse the snapshot keeps its last position and
// buttons and no movement counts.
#include "system/system.h"

#include <algorithm>
#include <climits>

namespace rt {
namespace {

int clamp_to_int(long long v) { return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX)); }

int clamp_to_screen(int v, int size) { return size > 0 ? std::clamp(v, 0, size - 1) : 0; }

void discard_movement(backend::RawInput& in)
{
    in.moved_x = in.moved_y = 0;
    in.wheel = 0;
    in.buttons_pressed.fill(false);
}

const system::MouseSnapshot& snapshot() { return system::state().input.mouse; }

} // namespace

int mouse_init() { return system::init_result("mouse"); }

void mouse_examine()
{
    system::State& s = system::state();
    system::Input& input = s.input;
    s.backend->pump(input.raw);
    s.backend->mouse_examined(input.mouse_released, input.raw);
    system::MouseSnapshot& mouse = input.mouse;
    mouse.previous_buttons = mouse.buttons;
    if (input.mouse_released) {
        discard_movement(input.raw);
        mouse.dx = mouse.dy = mouse.wheel = 0;
        return;
    }
    const backend::RawInput& in = input.raw;
    mouse.x = clamp_to_screen(in.mouse_x, screen_width());
    mouse.y = clamp_to_screen(in.mouse_y, screen_height());
    mouse.dx = clamp_to_int(in.moved_x);
    mouse.dy = clamp_to_int(in.moved_y);
    mouse.wheel = clamp_to_int(in.wheel);
    for (std::size_t b = 0; b < mouse.buttons.size(); ++b)
        mouse.buttons[b] = in.buttons[b] || in.buttons_pressed[b];
    system::record_mouse(mouse, screen_width(), screen_height());
    discard_movement(input.raw);
}

int mouse_x() { return snapshot().x; }
int mouse_y() { return snapshot().y; }
int mouse_dx() { return snapshot().dx; }
int mouse_dy() { return snapshot().dy; }
int mouse_wheel() { return snapshot().wheel; }

int mouse_button(int b)
{
    if (b < 1 || b > 3)
        return 0;
    return snapshot().buttons[static_cast<std::size_t>(b)] ? 1 : 0;
}

int mouse_button_pressed(int b)
{
    if (b < 1 || b > 3)
        return 0;
    const auto i = static_cast<std::size_t>(b);
    return !snapshot().previous_buttons[i] && snapshot().buttons[i] ? 1 : 0;
}

int mouse_button_released(int b)
{
    if (b < 1 || b > 3)
        return 0;
    const auto i = static_cast<std::size_t>(b);
    return snapshot().previous_buttons[i] && !snapshot().buttons[i] ? 1 : 0;
}

void mouse_release(int release)
{
    system::State& s = system::state();
    system::Input& input = s.input;
    if (release) {
        const bool was_released = input.mouse_released;
        input.mouse_released = true;
        if (!was_released)
            s.backend->mouse_release(true);
    } else if (input.mouse_released) {
        // Captured again at the next snapshot; movement counts from here on.
        input.mouse_released = false;
        s.backend->mouse_release(false);
        discard_movement(input.raw);
    }
}

} // namespace rt
