// The end of a process whose display was lost: the capture that was asked for
// is still written, then the process ends at once, never touching the window
// system again.
#include "system/system.h"

#include <cstdio>
#include <cstdlib>

namespace rt::system {

void display_lost()
{
    State& s = state();
    std::fprintf(stderr, "atelier: the connection to the display was lost\n");
    if (s.last_presented_frame > 0 && !s.settings.capture_dir.empty())
        write_capture(display::presented_screen(), s.last_presented_frame);
    audio_capture_finish();
    std::fflush(nullptr);
    std::_Exit(DISPLAY_LOST_EXIT_CODE);
}

} // namespace rt::system
