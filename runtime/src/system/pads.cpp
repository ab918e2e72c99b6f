// Game pad snapshots: pad_examine copies every pad's state once a frame; the
// queries read that copy and the one before it. A button that went down since
// the last snapshot reads as held even if it is already up again. No pad is
// seen until pad_init has started them.
#include "common/failure_log.h"
#include "system/system.h"

namespace rt {
namespace {

bool valid(int p, int index, int count) { return p >= 0 && p < PAD_LIMIT && index >= 0 && index < count; }

const system::PadSnapshot& now(int p) { return system::state().input.pads[static_cast<std::size_t>(p)]; }
const system::PadSnapshot& before(int p) { return system::state().input.previous_pads[static_cast<std::size_t>(p)]; }

} // namespace

int pad_init()
{
    system::State& s = system::state();
    if (!system::init_result("pad"))
        return 0;
    if (!s.input.pads_started && !s.backend->start_pads()) {
        if (s.settings.log)
            common::log_failure("pad_init", "the game pads cannot be read here");
        return 0;
    }
    s.input.pads_started = true;
    return 1;
}

void pad_examine()
{
    system::State& s = system::state();
    s.backend->pump(s.input.raw);
    s.input.previous_pads = s.input.pads;
    if (!s.input.pads_started)
        return;
    for (std::size_t p = 0; p < s.input.pads.size(); ++p) {
        backend::RawPad& raw = s.input.raw.pads[p];
        system::PadSnapshot& pad = s.input.pads[p];
        pad.connected = raw.connected;
        for (std::size_t b = 0; b < pad.buttons.size(); ++b)
            pad.buttons[b] = raw.buttons[b] || raw.pressed[b];
        pad.axes = raw.axes;
        raw.pressed.fill(false);
    }
    system::record_pads(s.input.pads);
}

int pad_count()
{
    int count = 0;
    for (const system::PadSnapshot& pad : system::state().input.pads)
        count += pad.connected ? 1 : 0;
    return count;
}

int pad_connected(int p) { return p >= 0 && p < PAD_LIMIT && now(p).connected ? 1 : 0; }

int pad_button(int p, int b)
{
    if (!valid(p, b, backend::PAD_BUTTONS))
        return 0;
    return now(p).buttons[static_cast<std::size_t>(b)] ? 1 : 0;
}

int pad_button_pressed(int p, int b)
{
    if (!valid(p, b, backend::PAD_BUTTONS))
        return 0;
    const auto i = static_cast<std::size_t>(b);
    return now(p).buttons[i] && !before(p).buttons[i] ? 1 : 0;
}

int pad_button_released(int p, int b)
{
    if (!valid(p, b, backend::PAD_BUTTONS))
        return 0;
    const auto i = static_cast<std::size_t>(b);
    return !now(p).buttons[i] && before(p).buttons[i] ? 1 : 0;
}

int pad_axis(int p, int a)
{
    if (!valid(p, a, backend::PAD_AXES))
        return 0;
    return now(p).axes[static_cast<std::size_t>(a)];
}

} // namespace rt
