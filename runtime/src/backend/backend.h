// The small interface behind which the runtime meets the platform: a real
// window system (sdl.cpp) or memory and an input script (headless.cpp).
// The system core owns the input snapshots; a backend only feeds the raw,
// continuously updated input state below and presents finished frames.
#pragma once

#include "core.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace rt::backend {

// Input as it stands right now, between snapshots.
struct RawInput {
    std::array<std::uint8_t, 256> keys{}; // nonzero while held, by scan code
    int mouse_x = 0;                      // back-buffer pixels
    int mouse_y = 0;
    long long moved_x = 0;                // movement since the last mouse snapshot
    long long moved_y = 0;
    long long wheel = 0;                  // notches since the last mouse snapshot
    std::array<bool, 4> buttons{};        // index 1 left, 2 right, 3 middle
};
RawInput& raw_input();

class Backend {
public:
    virtual ~Backend() = default;
    virtual const char* name() const = 0;

    // Windows are numbered by the program; false when one cannot be made.
    virtual bool open_window(int w, int x, int y, int inner_width, int inner_height, const std::string& caption,
                             int flags) = 0;
    virtual void close_window(int w) = 0;
    virtual bool window_exists(int w) const = 0;

    // The back buffer (display().screen) has been allocated; show it full screen
    // or inside window w. False when the presentation cannot be set up.
    virtual bool open_fullscreen(int width, int height, const std::string& title) = 0;
    virtual bool open_in_window(int w, int x, int y, int auto_stretch, int right_margin, int bottom_margin) = 0;
    // Drops the presentation of the current screen (a new one replaces it).
    virtual void close_screen() = 0;
    // The window that shows the screen, -1 for none or full screen.
    virtual int screen_window() const = 0;

    // Shows the finished back buffer and waits for the frame pacing.
    virtual void present(const core::Surface& back_buffer) = 0;

    // Brings the raw input up to date with whatever the platform has queued.
    virtual void pump() = 0;
    // Waits for the next window event; EVENT_CLOSE for a close request.
    virtual int wait_event() = 0;
    // The next window event without waiting, 0 when none is pending.
    virtual int poll_event() = 0;

    // Called on each mouse snapshot: the pointer is captured unless released.
    virtual void mouse_examined(bool released) = 0;
    virtual void mouse_released() = 0;

    virtual void message_box(const std::string& title, const std::string& text) = 0;
    virtual std::string open_file(const std::string& title, const std::string& file, const std::string& patterns,
                                  int selected) = 0;

    // Milliseconds for time_ms().
    virtual int time_ms() = 0;

    // Frees every window and the presentation.
    virtual void release() = 0;
};

std::unique_ptr<Backend> make_headless();
// Null when no display can be opened.
std::unique_ptr<Backend> make_sdl();
// SDL_Quit, if SDL was started.
void shutdown_sdl();
// The page's canvas; null outside a browser (node).
std::unique_ptr<Backend> make_web();

} // namespace rt::backend
