// Recording a run (ATELIER_RECORD) as an input script that the headless
// backend replays to the same frames. What each snapshot read is written as
// the changes that make the headless raw input give that very snapshot, so
// the pointer is recorded in back-buffer pixels after the window's mapping,
// whatever the window's size was. Beside the input: the seed, the clock
// each frame read (held for the whole frame while recording), the window's
// close requests and, at a normal end, the last frame. Lines are flushed
// every frame, so a run that crashes leaves its recording up to there.
#include "system/echo.h"
#include "system/script_file.h"
#include "system/system.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace rt::sys {
namespace {

struct Recorder {
    std::FILE* file = nullptr;
    bool unflushed = false;
    long long bytes = 0;            // written so far, to warn once the replay would refuse the file
    bool size_said = false;
    // The headless raw input that the lines written so far leave.
    std::array<std::uint8_t, 256> keys{};
    std::array<bool, 4> buttons{};
    int x = 0, y = 0;
    // The headless clock that the lines written so far give.
    long long clock_frame = 1;
    long long clock_ms = 10000;
    // This frame's clock, read once.
    long long time_frame = 0;
    int time_value = 0;
    long long close_frame = 0;      // a close already written for this frame
    long long last_presented = 0;
};
Recorder g_recorder;

// Writes "FRAME " and the formatted rest as one line.
[[gnu::format(printf, 1, 2)]] void line(const char* format, ...)
{
    long long written = std::fprintf(g_recorder.file, "%lld ", state().frame);
    va_list args;
    va_start(args, format);
    written += std::vfprintf(g_recorder.file, format, args);
    va_end(args);
    std::fputc('\n', g_recorder.file);
    g_recorder.bytes += written + 1;
    g_recorder.unflushed = true;
}

int clamp_like_headless(long long v, int size)
{
    return static_cast<int>(std::clamp<long long>(v, 0, size > 0 ? size - 1 : INT_MAX));
}

} // namespace

bool recording() { return g_recorder.file != nullptr; }

void record_start(const std::string& path, std::uint32_t seed)
{
    record_finish();
    g_recorder = Recorder{};
    g_recorder.file = std::fopen(path.c_str(), "w");
    if (!g_recorder.file) {
        std::fprintf(stderr, "atelier: ATELIER_RECORD=%s: cannot write the recording: %s\n",
                     echoed(path, MAX_ECHOED_PATH).c_str(), std::strerror(errno));
        std::fflush(stderr);
        std::_Exit(2);
    }
    g_recorder.bytes = std::fprintf(g_recorder.file,
                 "# An Atelier run, recorded frame by frame. Replay it in the program's folder with\n"
                 "#   ATELIER_BACKEND=headless ATELIER_SCRIPT=THIS_FILE PROGRAM\n");
    line("seed %u", seed);
}

void record_keys(const std::array<std::uint8_t, 256>& snapshot)
{
    if (!recording())
        return;
    for (std::size_t k = 0; k < snapshot.size(); ++k) {
        const std::uint8_t held = snapshot[k] ? 1 : 0;
        if (held != g_recorder.keys[k]) {
            line("key %zu %s", k, held ? "down" : "up");
            g_recorder.keys[k] = held;
        }
    }
}

void record_mouse(int x, int y, int dx, int dy, int wheel, const std::array<bool, 4>& buttons, int screen_w,
                  int screen_h)
{
    if (!recording())
        return;
    Recorder& r = g_recorder;
    if (dx == x - r.x && dy == y - r.y) {
        if (dx != 0 || dy != 0)
            line("mouse %d %d", x, y);
    } else {
        // The movement and the position parted (the pointer outside the
        // picture, pushed against an edge, or mapped into a resized window):
        // the movement whole, then the pointer put where the snapshot read it.
        if (dx != 0 || dy != 0)
            line("move %d %d", dx, dy);
        if (clamp_like_headless(static_cast<long long>(r.x) + dx, screen_w) != x ||
            clamp_like_headless(static_cast<long long>(r.y) + dy, screen_h) != y)
            line("pointer %d %d", x, y);
    }
    r.x = x;
    r.y = y;
    if (wheel != 0)
        line("wheel %d", wheel);
    for (std::size_t b = 1; b < buttons.size(); ++b)
        if (buttons[b] != r.buttons[b]) {
            line("button %zu %s", b, buttons[b] ? "down" : "up");
            r.buttons[b] = buttons[b];
        }
}

int record_time(int backend_ms)
{
    Recorder& r = g_recorder;
    const long long frame = state().frame;
    if (r.time_frame == frame)
        return r.time_value;
    r.time_frame = frame;
    r.time_value = backend_ms;
    const long long headless = (r.clock_ms + (frame - r.clock_frame) * 1000 / 60) & 0x7FFFFFFF;
    if (headless != backend_ms) {
        line("time %d", backend_ms);
        r.clock_frame = frame;
        r.clock_ms = backend_ms;
    }
    return backend_ms;
}

void record_close()
{
    if (!recording() || g_recorder.close_frame == state().frame)
        return;
    g_recorder.close_frame = state().frame;
    line("close");
}

void record_chosen_file(const std::string& path)
{
    if (!recording())
        return;
    // Escaped: a line break in the name would end the comment and start a line of input.
    g_recorder.bytes += std::fprintf(g_recorder.file,
                                     "# frame %lld: the open-file requester answered '%s'; replay with ATELIER_OPEN_FILE set so\n",
                                     state().frame, echoed(path, MAX_ECHOED_PATH).c_str());
    g_recorder.unflushed = true;
}

void record_frame_presented()
{
    if (!recording())
        return;
    g_recorder.last_presented = state().frame;
    if (!g_recorder.unflushed)
        return;
    std::fflush(g_recorder.file);
    g_recorder.unflushed = false;
    if (g_recorder.bytes > static_cast<long long>(MAX_SCRIPT_BYTES) && !g_recorder.size_said) {
        g_recorder.size_said = true;
        std::fprintf(stderr, "atelier: the recording is now longer than the %zu MiB a script may be; "
                             "its replay will refuse it\n",
                     MAX_SCRIPT_BYTES >> 20);
        std::fflush(stderr);
    }
}

void record_finish()
{
    Recorder& r = g_recorder;
    if (!r.file)
        return;
    if (r.last_presented > 0)
        std::fprintf(r.file, "%lld end\n", r.last_presented);
    if (std::fclose(r.file) != 0)
        std::fprintf(stderr, "atelier: the recording could not be written in full\n");
    r.file = nullptr;
}

} // namespace rt::sys
