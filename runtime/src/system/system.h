// State shared by the files of the system half: the run-time settings, the
// chosen backend, the frame count and the input script.
#pragma once

#include "backend/backend.h"
#include "core.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rt::sys {

// Which frames are written as captures.
struct CaptureFrames {
    bool all = false;
    bool last_only = true;                          // default: the last presented frame, at exit
    std::vector<std::pair<long long, long long>> ranges; // inclusive N-M ranges
    bool contains(long long n) const;
};

// The run-time settings, read once.
struct Settings {
    std::string backend;        // "", "sdl" or "headless"
    std::string script;         // path of the input script, "" for none
    long long frames = -1;      // frame limit; 0 none, -1 the backend's default
    std::string capture_dir;    // "" for no captures
    CaptureFrames capture_frames;
    std::optional<std::string> open_file; // headless answer of open_file_dialog
    std::vector<std::string> fail;        // facilities whose init returns 0
    std::optional<unsigned> seed;
    unsigned threads = 0;       // drawing threads; 0: as many as serve the machine
    bool windowed = false;      // sdl: full-screen programs open in a window
};

// Reads settings from a map of the environment's names; a value that does not
// parse is reported on stderr and the process ends with exit code 2.
Settings parse_settings(const std::map<std::string, std::string>& values);
// The ATELIER_* variables of the process environment.
std::map<std::string, std::string> environment_settings();

// One change of the input script, applied at the start of its frame.
struct ScriptEvent {
    enum class Kind { key, mouse, move, button, wheel, close } kind;
    int a = 0; // key, x, dx, button, notches
    int b = 0; // down(1)/up(0), y, dy
};
// Events by frame; lines of one frame keep file order.
using Script = std::multimap<long long, ScriptEvent>;
// Parses script text; on a bad line, false with "LINE: what is wrong" in error.
bool parse_script(std::string_view text, Script& out, std::string& error);

// The running state of the system half.
struct State {
    bool started = false;
    Settings settings;
    std::unique_ptr<backend::Backend> backend;
    bool headless = false;
    long long frame = 1;            // the frame now running
    long long frame_limit = 0;      // 0: none
    Script script;
    bool close_this_frame = false;  // the script asks for the close in this frame
    bool close_reported = false;    // window_event has given it
    bool pointer_pending = false;   // this frame's pointer events wait for the screen
    // The last presented back buffer, kept for the capture written at exit.
    core::Surface last_presented;
    long long last_presented_frame = 0;
    bool mouse_released = false;    // mouse_release(1) in force
    bool capture_failed = false;    // a capture asked for could not be written
};
State& state();

// Starts the system half on the first call of the runtime: settings from the
// environment, the backend, the script. Later calls return at once.
void ensure_started();
// Starts from the given settings (the environment is not read); used by the tests.
void start_with(const Settings& settings, bool from_environment);
// Applies the script's changes for the frame now running.
void apply_script_for_frame();
// Applies the frame's pointer movements held back because no screen was open:
// called once the screen opens, or at the frame's first mouse snapshot or flip.
void apply_pending_pointer();
// Called by screen_flip once the back buffer has been presented.
void frame_presented(const core::Surface& back_buffer);
// Writes the pending capture, then releases the quads, the display and the
// system half; safe to call twice.
void finish();

// Captures: writes one frame of a back buffer as frame-NNNNNN.png in the capture folder.
bool write_capture(const core::Surface& surface, long long frame);
bool write_png_rgb(const std::string& path, const core::Surface& surface, std::string& why);
// The exit code of a process that could not write a capture it was asked for.
constexpr int CAPTURE_FAILED_EXIT_CODE = 1;

// Ends the process once the display's connection is lost, writing the pending
// capture first; nothing of the window system is called.
[[noreturn]] void display_lost();
constexpr int DISPLAY_LOST_EXIT_CODE = 1;

// The window a handle from window_handle names, -1 when none.
int window_number(Handle handle);

// Seeds the generator behind random().
void seed_random(std::uint32_t seed);

// Resets the raw input and the keyboard and mouse snapshots.
void reset_input();
void reset_mouse_snapshot();
// Frees files and folder listings.
void release_files();
void release_folders();

} // namespace rt::sys
