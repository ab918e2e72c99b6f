// Whether drawing on a surface waits in the screen's recorded commands, for
// the calls that draw or read pixels one at a time. Inline, since nearly
// every such call asks.
#pragma once

#include "display/screen_commands.h"
#include "display/state.h"

namespace rt::display {

// True when a figure on t is drawn at once rather than recorded: t is not
// the screen, or the screen's commands are not recorded now. Figures are
// weighed (see finish_frame) only in frames that record them: drawn at once,
// the many small ones programs draw cost more to weigh than a frame could
// gain, and the frame's blits, fills and quads still call for bands.
inline bool draws_at_once(const Surface& t)
{
    const ScreenCommands& p = screen_commands();
    return &t != p.screen || p.threads <= 1 || p.hold || !p.banding;
}

// finish_drawing for the calls that read or write pixels one at a time:
// nearly always nothing waits, and that is known without a call.
inline void finish_pending_drawing()
{
    if (!screen_commands().commands.empty())
        finish_drawing();
}

} // namespace rt::display
