// Whether someone is there to make a window full screen.
#pragma once

namespace rt::backend {

// False only on an X display that runs no window manager: there a window asked
// to be full screen keeps the size it was made with.
bool window_manager_present();

} // namespace rt::backend
