// The frame last presented, kept for the capture written at the end without
// copying the screen at every flip: the screen holds it until something is
// about to change the screen, and a frame that begins by clearing the whole
// screen hands its old memory over instead of copying it.
#include "display/state.h"

#include <utility>

namespace rt::display {

void keep_presented_screen(ScreenChange change)
{
    State& d = state();
    if (!d.presented_is_screen)
        return;
    d.presented_is_screen = false;
    Surface& kept = d.presented;
    switch (change) {
    case ScreenChange::dropped:
        kept = std::move(d.screen);
        return;
    case ScreenChange::overwritten_whole:
        // The screen takes the kept frame's memory, of its size: all of it is about to be written.
        kept.pixels.resize(d.screen.pixels.size());
        std::swap(kept.pixels, d.screen.pixels);
        break;
    case ScreenChange::drawn:
        kept.pixels = d.screen.pixels;
        break;
    }
    kept.width = d.screen.width;
    kept.height = d.screen.height;
    kept.pitch = d.screen.pitch;
}

const Surface& presented_screen()
{
    const State& d = state();
    return d.presented_is_screen ? d.screen : d.presented;
}

} // namespace rt::display
