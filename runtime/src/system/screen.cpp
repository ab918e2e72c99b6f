// The screen: opening the back buffer full screen or inside a window, and
// presenting it once a frame.
#include "system/system.h"

#include <algorithm>

namespace rt {
namespace {

// A pointer placed before the screen existed is brought inside it.
void clamp_pointer(int width, int height)
{
    backend::RawInput& in = backend::raw_input();
    in.mouse_x = std::clamp(in.mouse_x, 0, width - 1);
    in.mouse_y = std::clamp(in.mouse_y, 0, height - 1);
    sys::apply_pending_pointer();
}

bool valid_size(int width, int height)
{
    return width > 0 && height > 0 && width <= core::MAX_SURFACE_SIDE && height <= core::MAX_SURFACE_SIDE;
}

void drop_screen()
{
    core::finish_drawing();
    core::Display& d = core::display();
    if (d.screen_open)
        sys::state().backend->close_screen();
    d.screen_open = false;
    d.fullscreen = false;
    d.screen = core::Surface{};
}

} // namespace

int screen_init()
{
    sys::ensure_started();
    return core::init_fails("screen") ? 0 : 1;
}

int screen_open(int width, int height, int /*depth*/, const std::string& title)
{
    sys::ensure_started();
    drop_screen();
    if (!valid_size(width, height))
        return 0;
    core::Display& d = core::display();
    d.screen.allocate(width, height);
    if (!sys::state().backend->open_fullscreen(width, height, title)) {
        d.screen = core::Surface{};
        return 0;
    }
    d.screen_open = true;
    d.fullscreen = true;
    clamp_pointer(width, height);
    return 1;
}

int screen_open_windowed(Handle window, int x, int y, int width, int height, int auto_stretch, int right_margin,
                         int bottom_margin)
{
    sys::ensure_started();
    drop_screen();
    int w = sys::window_number(window);
    if (!valid_size(width, height) || w < 0)
        return 0;
    core::Display& d = core::display();
    d.screen.allocate(width, height);
    if (!sys::state().backend->open_in_window(w, x, y, auto_stretch, right_margin, bottom_margin)) {
        d.screen = core::Surface{};
        return 0;
    }
    d.screen_open = true;
    d.fullscreen = false;
    clamp_pointer(width, height);
    return 1;
}

int screen_width()
{
    const core::Display& d = core::display();
    return d.screen_open ? d.screen.width : 0;
}

int screen_height()
{
    const core::Display& d = core::display();
    return d.screen_open ? d.screen.height : 0;
}

void screen_flip()
{
    sys::ensure_started();
    sys::State& s = sys::state();
    core::Display& d = core::display();
    core::finish_drawing();
    s.backend->pump();
    if (d.screen_open) {
        s.backend->present(d.screen);
        sys::frame_presented(d.screen);
    } else {
        core::Surface none;
        sys::frame_presented(none);
    }
}

} // namespace rt
