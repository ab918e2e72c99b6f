// Keyboard snapshots: key_examine copies the 256 key states once a frame;
// the queries read that copy and the one before it.
#include "system/system.h"

#include <array>
#include <cstdint>

namespace rt {
namespace {

std::array<std::uint8_t, 256> g_keys{};
std::array<std::uint8_t, 256> g_previous{};

} // namespace

void sys::reset_input()
{
    g_keys.fill(0);
    g_previous.fill(0);
    backend::raw_input() = backend::RawInput{};
    reset_mouse_snapshot();
}

int keyboard_init()
{
    sys::ensure_started();
    return core::init_fails("keyboard") ? 0 : 1;
}

void key_examine()
{
    sys::ensure_started();
    sys::state().backend->pump();
    g_previous = g_keys;
    g_keys = backend::raw_input().keys;
}

int key_down(int k)
{
    if (k == KEY_ANY) {
        for (std::uint8_t held : g_keys)
            if (held)
                return 1;
        return 0;
    }
    if (k < 0 || k > 255)
        return 0;
    return g_keys[static_cast<std::size_t>(k)] ? 1 : 0;
}

int key_released(int k)
{
    if (k == KEY_ANY) {
        for (std::size_t i = 0; i < g_keys.size(); ++i)
            if (g_previous[i] && !g_keys[i])
                return 1;
        return 0;
    }
    if (k < 0 || k > 255)
        return 0;
    auto i = static_cast<std::size_t>(k);
    return g_previous[i] && !g_keys[i] ? 1 : 0;
}

int key_pressed(int k)
{
    if (k == KEY_ANY) {
        for (std::size_t i = 0; i < g_keys.size(); ++i)
            if (!g_previous[i] && g_keys[i])
                return 1;
        return 0;
    }
    if (k < 0 || k > 255)
        return 0;
    auto i = static_cast<std::size_t>(k);
    return !g_previous[i] && g_keys[i] ? 1 : 0;
}

} // namespace rt
