// The small interface behind which the runtime meets the platform: a real
// window system (sdl.cpp) or memory and an input script (headless.cpp).
// Everything a backend needs is handed to it, at creation (Config) or as the
// arguments of a call; what it gives back is input (the raw input state
// below, which the system core's snapshots copy) and event codes. A backend
// reads nothing of the system core or the display.
#pragma once

#include "backend/pad_input.h"
#include "runtime/runtime.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace rt::backend {

// Input as it stands right now, between snapshots.
struct RawInput {
    std::array<std::uint8_t, 256> keys{}; // nonzero while held, by scan code
    // Went down since the last keyboard snapshot, which reads them as held
    // once, so a press and release between two snapshots is not lost.
    std::array<std::uint8_t, 256> keys_pressed{};
    int mouse_x = 0;                      // back-buffer pixels
    int mouse_y = 0;
    long long moved_x = 0;                // movement since the last mouse snapshot
    long long moved_y = 0;
    long long wheel = 0;                  // notches since the last mouse snapshot
    std::array<bool, 4> buttons{};        // index 1 left, 2 right, 3 middle
    std::array<bool, 4> buttons_pressed{}; // went down since the last mouse snapshot
    RawPads pads{};                       // game pads by number
    std::string text;                     // UTF-8 typed since the last keyboard snapshot
    bool screenshot_asked = false;        // F12: the next presented frame is saved as a picture
    std::optional<std::uint32_t> seed;    // random() is seeded anew with this as the frame begins
};

// A finished back buffer: pixels 0x00RRGGBB, pitch pixels from one row to the next.
struct BackBuffer {
    const std::uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int pitch = 0;
};

// What the system core hands a backend when it makes it (the run-time settings it may need).
struct Config {
    bool windowed = false;                // full-screen programs open in a window of the screen's size
    std::string script;                   // path of the input script, "" for none
    std::optional<std::string> open_file; // what open_file_dialog answers without asking; unset: cancelled
    bool whole_scale = false;             // the back buffer shown by the largest whole factor that fits
    // Called once the connection to the display is lost; it ends the process
    // without calling the window system again.
    void (*display_lost)() = nullptr;
};

class Backend {
public:
    virtual ~Backend() = default;
    virtual const char* name() const = 0;

    // True when nothing is shown to a person: frames go to memory, input comes from a script.
    virtual bool headless() const { return false; }
    // The frame after which the process ends when no limit is set; 0 for none.
    virtual long long default_frame_limit() const { return 0; }
    // The seed of random() when none is set; none: a seed from the clock.
    virtual std::optional<std::uint32_t> default_seed() const { return std::nullopt; }

    // Windows are numbered by the program; false when one cannot be made.
    virtual bool open_window(int w, int x, int y, int inner_width, int inner_height, const std::string& caption,
                             int flags) = 0;
    virtual void close_window(int w) = 0;
    virtual bool window_exists(int w) const = 0;

    // A back buffer of width x height has been made; show it full screen or
    // inside window w. False when the presentation cannot be set up.
    virtual bool open_fullscreen(int width, int height, const std::string& title) = 0;
    virtual bool open_in_window(int w, int width, int height, int x, int y, int auto_stretch, int right_margin,
                                int bottom_margin) = 0;
    // Drops the presentation of the current screen (a new one replaces it).
    virtual void close_screen() = 0;
    // The window that shows the screen, -1 for none or full screen.
    virtual int screen_window() const = 0;

    // Shows the finished back buffer and waits for the frame pacing.
    virtual void present(const BackBuffer& back_buffer) = 0;

    // The screen of width x height is shown, and the pointer has been brought inside it.
    virtual void screen_opened(int /*width*/, int /*height*/, RawInput& /*input*/) {}
    // Frame n (from 1) begins.
    virtual void begin_frame(long long /*frame*/, RawInput& /*input*/) {}
    // Starts reading game pads (pad_init): false where they cannot be read.
    virtual bool start_pads() { return true; }
    // Brings the raw input up to date with whatever the platform has queued.
    virtual void pump(RawInput& input) = 0;
    // Waits for the next window event; EVENT_CLOSE for a close request.
    virtual int wait_event(RawInput& input) = 0;
    // The next window event without waiting, 0 when none is pending.
    virtual int poll_event(RawInput& input) = 0;

    // Called on each mouse snapshot, before it is taken: the pointer is captured unless released.
    virtual void mouse_examined(bool released, RawInput& input) = 0;
    // The program gives the pointer back (true) or takes it again (false).
    virtual void mouse_release(bool released) = 0;

    virtual void message_box(const std::string& title, const std::string& text) = 0;
    virtual std::string open_file(const std::string& title, const std::string& file, const std::string& patterns,
                                  int selected) = 0;

    // Milliseconds for time_ms().
    virtual int time_ms() = 0;
};

// The backend chosen by name, or by preference when the name is "".
struct Choice {
    std::unique_ptr<Backend> backend;
    bool fell_back = false; // the named or preferred one could not start
};
Choice choose(const std::string& wanted, const Config& config);
// True for the name of a backend this build has.
bool known(const std::string& name);
// The names of this build's backends, for messages: "sdl or headless".
std::string names();

} // namespace rt::backend
