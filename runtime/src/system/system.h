// State shared by the files of the system half: the run-time settings, the
// chosen backend, the frame count, the input snapshots, open files and
// folder listings, and the random generator.
#pragma once

#include "backend/backend.h"
#include "common/registry.h"
#include "display/state.h"
#include "system/atomic_file.h"
#include "system/audio_capture.h"
#include "system/pad_snapshot.h"
#include "system/recorder.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rt::system {

// Which frames are written as captures.
struct CaptureFrames {
    bool all = false;
    bool last_only = true;                          // default: the last presented frame, at exit
    std::vector<std::pair<long long, long long>> ranges; // inclusive N-M ranges
    bool contains(long long n) const;
};

// The run-time settings, read once.
struct Settings {
    std::string backend;        // "" or the name of a backend
    std::string script;         // path of the input script, "" for none
    long long frames = -1;      // frame limit; 0 none, -1 the backend's default
    std::string capture_dir;    // "" for no captures
    CaptureFrames capture_frames;
    std::optional<std::string> open_file; // headless answer of open_file_dialog
    std::vector<std::string> fail;        // facilities whose init returns 0
    std::optional<unsigned> seed;
    unsigned threads = 0;       // drawing threads; 0: as many as serve the machine
    bool windowed = false;      // sdl: full-screen programs open in a window
    bool log = false;           // say each failed load, open or initialisation
    bool whole_scale = false;   // sdl: the back buffer shown by a whole factor only
    std::string record;         // path the input is recorded to as a script, "" for none
    std::string capture_audio;  // path of the WAV file the run's mix goes to, "" for none
};

// Reads settings from a map of the environment's names; a value that does not
// parse is reported on stderr and the process ends with exit code 2.
Settings parse_settings(const std::map<std::string, std::string>& values);
// The ATELIER_* variables of the process environment.
std::map<std::string, std::string> environment_settings();

// The keyboard and mouse as the program sees them: the snapshots taken by
// key_examine and mouse_examine, beside the raw input the backend feeds.
struct MouseSnapshot {
    int x = 0, y = 0;
    int dx = 0, dy = 0;
    int wheel = 0;
    std::array<bool, 4> buttons{};
    std::array<bool, 4> previous_buttons{}; // of the snapshot before
};
struct Input {
    backend::RawInput raw;
    std::array<std::uint8_t, 256> keys{};     // the last key snapshot
    std::array<std::uint8_t, 256> previous{}; // the one before it
    MouseSnapshot mouse;
    bool mouse_released = false;              // mouse_release(1) in force
    std::string text;                         // typed up to the last key snapshot since the one before
    PadSnapshots pads;                        // the last pad snapshot
    PadSnapshots previous_pads;               // the one before it
    bool pads_started = false;                // pad_init has succeeded
};

// A text file opened with file_open_read, or with file_open_write.
struct OpenFile {
    std::FILE* handle = nullptr; // reading
    AtomicFile save;             // writing: committed by file_close
    std::string path, host;      // writing: as the program gave it and as found
    std::string failure;         // writing: why a line could not be written, "" while all went well
    OpenFile() = default;
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    ~OpenFile()
    {
        if (handle)
            std::fclose(handle);
    }
};

// A folder listing made by dir_examine.
struct Listing {
    struct Entry {
        std::string name;
        int type = 0; // 1 file, 2 folder
    };
    std::vector<Entry> entries;
    std::size_t next = 0; // index of the entry dir_next gives next
    bool has_current = false;
};

// The generator behind random() (PCG32), so one seed gives the same numbers on every machine.
struct Pcg32 {
    std::uint64_t state = 0;
    std::uint64_t increment = 0;
    std::uint32_t next();
    void seed(std::uint64_t initial, std::uint64_t sequence);
};

// The running state of the system half.
struct State {
    Settings settings;
    long long frame = 1;            // the frame now running
    long long frame_limit = 0;      // 0: none
    bool limit_reached = false;     // the process is ending after the last frame
    // The frame of the back buffer last presented, whose capture is written
    // at exit (display::presented_screen() keeps its pixels).
    long long last_presented_frame = 0;
    Input input;
    common::Registry<OpenFile> files;
    common::Registry<Listing> listings;
    Pcg32 generator;
    bool capture_failed = false;    // a capture asked for could not be written
    Recorder recorder;                       // ATELIER_RECORD
    AudioCapture audio_capture;              // ATELIER_CAPTURE_AUDIO
    bool screenshot_folder_named = false;    // the default folder has been said
    std::unique_ptr<backend::Backend> backend;
};
// The system half of the runtime's context.
State& state();

// Starts the system half from the settings: the backend, the frame limit,
// the seed, the first frame's input; hands display what it needs.
void start(const Settings& settings);
// Called by screen_flip once the back buffer has been presented.
void frame_presented(const display::Surface& back_buffer);
// Writes the capture still due at the process's end.
void write_pending_capture();

// The name of frame's screenshot in folder: screenshot-NNNNNN.png, or with
// -2, -3, ... after the number when that name is taken.
std::filesystem::path screenshot_path(const std::filesystem::path& folder, long long frame);
// Where screenshots go when ATELIER_CAPTURE is unset, and captures when the
// run fell back to headless, in the working folder.
constexpr const char* SCREENSHOT_FOLDER = "atelier-capture";
// Mixes the frame's sound and hands it to the backend and the sound capture.
void mix_frame();

// Writes the presented back buffer as a screenshot when F12 asked for one.
void save_screenshot_if_asked(const display::Surface& back_buffer);

// Removes the temporary files that captures and screenshots killed while
// being written left in the folder.
void sweep_stale_captures(const std::string& folder);
// Makes the folder and those it lies in; false with the system's reason.
bool make_folders(const std::filesystem::path& folder, std::string& why);
// Captures: writes one frame of a back buffer as frame-NNNNNN.png in the capture folder.
bool write_capture(const display::Surface& surface, long long frame);
bool write_png_rgb(const std::string& path, const display::Surface& surface, std::string& why);
// The exit code of a process that could not write a capture or the recording it was asked for.
constexpr int CAPTURE_FAILED_EXIT_CODE = 1;
// A capture or the recording asked for could not be written: the run fails.
bool output_failed();

// Ends the process once the display's connection is lost, writing the pending
// capture first; nothing of the window system is called.
[[noreturn]] void display_lost();
constexpr int DISPLAY_LOST_EXIT_CODE = 1;

// True when ATELIER_FAIL names this facility ("screen", "keyboard", "mouse", "sound").
bool init_fails(const std::string& facility);
// What the facility's init returns: 0, said when ATELIER_LOG asks, where ATELIER_FAIL names it; else 1.
int init_result(const std::string& facility);

// The running program's name (its executable's, without folder or extension).
std::string program_name();
// The title, or the program's name when the title is empty.
std::string title_or_program_name(const std::string& title);
// A packaged program changes into the data folder its package names; others stay where they are.
void enter_package_folder();

// The window a handle from window_handle names, -1 when none.
int window_number(Handle handle);

// Seeds the generator behind random().
void seed_random(std::uint32_t seed);

} // namespace rt::system
