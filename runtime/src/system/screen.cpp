// The screen: opening the back buffer full screen or inside a window,
// clearing it, and presenting it once a frame.
#include "common/failure_log.h"
#include "display/pixels.h"
#include "display/pending_drawing.h"
#include "system/system.h"

#include <algorithm>

namespace rt {
namespace {

// A pointer placed before the screen existed is brought inside it, and the
// backend told that the screen is shown.
void screen_shown(int width, int height)
{
    system::State& s = system::state();
    backend::RawInput& in = s.input.raw;
    // A pointer at 700 on a screen 640 wide moves to 639. Both callers have passed valid_size, so
    // the upper bound is at least 0, as std::clamp needs.
    in.mouse_x = std::clamp(in.mouse_x, 0, width - 1);
    in.mouse_y = std::clamp(in.mouse_y, 0, height - 1);
    s.backend->screen_opened(width, height, in);
}

bool valid_size(int width, int height)
{
    return width > 0 && height > 0 && width <= display::MAX_SURFACE_SIDE && height <= display::MAX_SURFACE_SIDE;
}

// Says why a screen did not open when ATELIER_LOG asks, and gives 0.
int failed_screen(const char* operation, int width, int height, const char* reason)
{
    if (system::state().settings.log)
        common::log_failure(operation, std::to_string(width) + " x " + std::to_string(height) + ": " + reason);
    return 0;
}

// The order matters: drawing is finished and the last presented picture kept while the screen's
// pixels still exist, because a pending capture may refer to the screen itself rather than to a
// copy. Only then is the surface emptied.
void drop_screen()
{
    display::finish_drawing();
    display::keep_presented_screen(display::ScreenChange::dropped);
    display::State& d = display::state();
    // The backend is told to close only a screen that did open, so the first open and one after a
    // failed open skip this.
    if (d.screen_open)
        system::state().backend->close_screen();
    d.screen_open = false;
    d.fullscreen = false;
    d.screen = display::Surface{};
}

} // namespace

int screen_init() { return system::init_result("screen"); }

int screen_open(int width, int height, int /*depth*/, const std::string& title)
{
    // The old screen goes before the new size is checked, so a refused open leaves no screen at
    // all and screen_width() gives 0.
    drop_screen();
    if (!valid_size(width, height))
        return failed_screen("screen_open", width, height, "each side must be 1 to 16384");
    display::State& d = display::state();
    d.screen.allocate(width, height);
    if (!system::state().backend->open_fullscreen(width, height, system::title_or_program_name(title))) {
        // screen_open is still false from drop_screen, so emptying the surface is all there is to
        // undo.
        d.screen = display::Surface{};
        return failed_screen("screen_open", width, height, "the display could not show it");
    }
    d.screen_open = true;
    d.fullscreen = true;
    screen_shown(width, height);
    return 1;
}

int screen_open_windowed(Handle window, int x, int y, int width, int height, int auto_stretch, int right_margin,
                         int bottom_margin)
{
    drop_screen();
    int w = system::window_number(window);
    if (!valid_size(width, height))
        return failed_screen("screen_open_windowed", width, height, "each side must be 1 to 16384");
    // The size is tested first, so when both size and handle are wrong the log names the size.
    if (w < 0)
        return failed_screen("screen_open_windowed", width, height, "the handle names no open window");
    display::State& d = display::state();
    d.screen.allocate(width, height);
    if (!system::state().backend->open_in_window(w, width, height, x, y, auto_stretch, right_margin,
                                                 bottom_margin)) {
        d.screen = display::Surface{};
        return failed_screen("screen_open_windowed", width, height, "the window could not show it");
    }
    d.screen_open = true;
    d.fullscreen = false;
    screen_shown(width, height);
    return 1;
}

// Gives 0 while no screen is open; mouse_examine then puts the pointer at 0.
int screen_width()
{
    const display::State& d = display::state();
    return d.screen_open ? d.screen.width : 0;
}

int screen_height()
{
    const display::State& d = display::state();
    return d.screen_open ? d.screen.height : 0;
}

void screen_clear(Colour c)
{
    // Before the clear, which may write the screen at once.
    display::keep_presented_screen(display::ScreenChange::overwritten_whole);
    display::clear_screen(display::pixel_from_colour(c));
}

void screen_flip()
{
    system::State& s = system::state();
    display::State& d = display::state();
    display::finish_frame();
    s.backend->pump(s.input.raw);
    if (d.screen_open) {
        s.backend->present({d.screen.pixels.data(), d.screen.width, d.screen.height, d.screen.pitch});
        // Must come before frame_presented, which moves on to the next frame number and ends the
        // process once the frame limit is reached; the screenshot is named after the frame just
        // shown.
        system::save_screenshot_if_asked(d.screen);
        system::frame_presented(d.screen);
    } else {
        // A flip without a screen still counts as a frame, so a frame limit is reached all the
        // same; a capture due now is handed an empty surface.
        display::Surface none;
        system::frame_presented(none);
    }
}

} // namespace rt
