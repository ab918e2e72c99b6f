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
    bool unflushed = false;
    long long bytes = 0;    // written so far, to say once when the replay would refuse the file
    bool size_said = false;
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
    // Writes the last presented frame as the run's end and closes the file.
    ~Recorder();
};

// These do nothing unless recording, but record_start, which ends the process
// with exit code 2 when the file cannot be made.
bool recording();
void record_start(const std::string& path, std::uint32_t seed);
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
// A comment line for the person who replays: what the open-file requester answered.
void record_chosen_file(const std::string& path);
void record_frame_presented();

} // namespace rt::system
