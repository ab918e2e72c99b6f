// Recording a run (ATELIER_RECORD) as an input script that the headless
// backend replays to the same frames.
#pragma once

#include "system/pad_snapshot.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>

namespace rt::system {

struct MouseSnapshot;

// The recording's file and the headless input and clock that the lines
// written so far give, against which each new snapshot is told apart.
struct Recorder {
    std::FILE* file = nullptr;
    std::string path;        // the name it is written to
    std::string temp;        // the name it has until its first frame is written whole
    std::string pending;     // this frame's lines, written whole when it is presented
    long long written = 0;   // bytes in the file, every line whole
    bool size_said = false;  // said once when the replay would refuse the file
    bool failed = false;     // a write failed: recording stopped, the run ends with exit code 1
    std::array<std::uint8_t, 256> keys{};
    std::array<bool, 4> buttons{};
    int x = 0, y = 0;
    PadSnapshots pads{};
    // The headless clock: clock_ms + floor((n - clock_frame) * 1000 / 60) in frame n.
    long long clock_frame = 1;
    long long clock_ms = 10000;
    long long time_frame = 0; // the frame whose clock reading is held in time_value
    int time_value = 0;
    long long close_frame = 0; // a close already written for this frame
    long long last_presented = 0;

    Recorder() = default;
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;
    // Ends the recording as record_finish does.
    ~Recorder();
};

// These do nothing unless recording, but record_start, which ends the
// process with exit code 2 when the name cannot take a recording: anything
// but a new name, a regular file or a link (replaced, never written
// through), or the input script itself.
bool recording();
void record_start(const std::string& path, const std::string& script, std::uint32_t seed);
void record_keys(const std::array<std::uint8_t, 256>& snapshot);
void record_mouse(const MouseSnapshot& mouse, int screen_width, int screen_height);
void record_pads(const PadSnapshots& pads);
// The text a key snapshot read, when there is any.
void record_text(const std::string& text);
// Writes "FRAME TEXT" as one line (recorder_pads.cpp writes its lines so).
void record_line(const std::string& text);
// The clock of this frame: the first reading in a frame holds for the rest of it.
int record_time(int backend_ms);
void record_close();
// Any other code window_event or window_wait_event gave.
void record_event(int code);
// random() seeded anew by the input script as the frame began.
void record_seed(std::uint32_t seed);
// A comment line for the person who replays: what the open-file requester answered.
void record_chosen_file(const std::string& path);
// Writes the frame's lines whole; a write that fails is said once and stops the recording.
void record_frame_presented();
// Writes the last presented frame as the run's end and closes the file.
void record_finish();
// A write of the recording failed.
bool recording_failed();

} // namespace rt::system
