// Keyboard snapshots: key_examine copies the 256 key states once a frame;
// the queries read that copy and the one before it, and the text typed
// since the snapshot before. A key that went down
// since the last snapshot reads as held even if it is already up again.
#include "system/system.h"

namespace rt {

int keyboard_init() { return system::init_result("keyboard"); }

void key_examine()
{
    system::State& s = system::state();
    s.backend->pump(s.input.raw);
    s.input.previous = s.input.keys;
    backend::RawInput& in = s.input.raw;
    for (std::size_t k = 0; k < s.input.keys.size(); ++k)
        s.input.keys[k] = in.keys[k] | in.keys_pressed[k];
    in.keys_pressed.fill(0);
    s.input.text = std::move(in.text);
    in.text.clear();
    system::record_keys(s.input.keys);
    system::record_text(s.input.text);
}

std::string key_text() { return system::state().input.text; }

int key_down(int k)
{
    const auto& keys = system::state().input.keys;
    if (k == KEY_ANY) {
        for (std::uint8_t held : keys)
            if (held)
                return 1;
        return 0;
    }
    if (k < 0 || k > 255)
        return 0;
    return keys[static_cast<std::size_t>(k)] ? 1 : 0;
}

int key_released(int k)
{
    const system::Input& in = system::state().input;
    if (k == KEY_ANY) {
        for (std::size_t i = 0; i < in.keys.size(); ++i)
            if (in.previous[i] && !in.keys[i])
                return 1;
        return 0;
    }
    if (k < 0 || k > 255)
        return 0;
    auto i = static_cast<std::size_t>(k);
    return in.previous[i] && !in.keys[i] ? 1 : 0;
}

int key_pressed(int k)
{
    const system::Input& in = system::state().input;
    if (k == KEY_ANY) {
        for (std::size_t i = 0; i < in.keys.size(); ++i)
            if (!in.previous[i] && in.keys[i])
                return 1;
        return 0;
    }
    if (k < 0 || k > 255)
        return 0;
    auto i = static_cast<std::size_t>(k);
    return !in.previous[i] && in.keys[i] ? 1 : 0;
}

} // namespace rt
