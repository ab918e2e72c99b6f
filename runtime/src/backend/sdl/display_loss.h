// A lost display: once the window system's connection is gone nothing more
// can be shown, and tearing the windows down over it would wait forever.
#pragma once

namespace rt::backend {

// From now on, losing the display's connection calls lost(), which must end
// the process without calling into the window system again; should it
// return, the process ends with exit code 1. Does nothing where the display
// is not reached through Xlib.
void watch_display_loss(void (*lost)());

} // namespace rt::backend
