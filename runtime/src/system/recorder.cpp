// Recording a run (ATELIER_RECORD) as an input script that the headless
// backend replays to the same frames. What each snapshot read is written as
// the changes that make the headless raw input give that very snapshot, so
// the pointer is recorded in back-buffer pixels after the window's mapping,
// whatever the window's size was. Beside the input: the seed, the clock
// each frame read (held for the whole frame while recording), the window's
// close requests and, at a normal end, the last frame. Lines are flushed
// every frame, so a run that crashes leaves its recording up to there.
#include "system/recorder.h"
#include "backend/script_file.h"
#include "common/echo.h"
#include "platform/platform.h"
#include "system/system.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace rt::system {
namespace {

using common::echoed;

// Writes "FRAME " and the formatted rest as one line.
[[gnu::format(printf, 2, 3)]] void line(Recorder& r, const char* format, ...)
{
    long long written = std::fprintf(r.file, "%lld ", state().frame);
    va_list args;
    va_start(args, format);
    written += std::vfprintf(r.file, format, args);
    va_end(args);
    std::fputc('\n', r.file);
    r.bytes += written + 1;
    r.unflushed = true;
}

int clamp_like_headless(long long v, int size)
{
    return static_cast<int>(std::clamp<long long>(v, 0, size > 0 ? size - 1 : INT_MAX));
}

Recorder& recorder() { return state().recorder; }

} // namespace

Recorder::~Recorder()
{
    if (!file)
        return;
    if (last_presented > 0)
        std::fprintf(file, "%lld end\n", last_presented);
    if (std::fclose(file) != 0)
        std::fprintf(stderr, "atelier: the recording could not be written in full\n");
}

bool recording() { return recorder().file != nullptr; }

void record_start(const std::string& path, std::uint32_t seed)
{
    Recorder& r = recorder();
    r.file = platform::open_file(path, "w");
    if (!r.file) {
        std::fprintf(stderr, "atelier: ATELIER_RECORD=%s: cannot write the recording: %s\n",
                     echoed(path, common::MAX_ECHOED_PATH).c_str(), std::strerror(errno));
        std::fflush(stderr);
        std::_Exit(2);
    }
    r.bytes = std::fprintf(r.file, "# An Atelier run, recorded frame by frame. Replay it in the program's folder with\n"
                         "#   ATELIER_BACKEND=headless ATELIER_SCRIPT=THIS_FILE PROGRAM\n");
    line(r, "seed %u", seed);
}

void record_keys(const std::array<std::uint8_t, 256>& snapshot)
{
    Recorder& r = recorder();
    if (!r.file)
        return;
    for (std::size_t k = 0; k < snapshot.size(); ++k) {
        const std::uint8_t held = snapshot[k] ? 1 : 0;
        if (held != r.keys[k]) {
            line(r, "key %zu %s", k, held ? "down" : "up");
            r.keys[k] = held;
        }
    }
}

void record_mouse(const MouseSnapshot& mouse, int screen_width, int screen_height)
{
    Recorder& r = recorder();
    if (!r.file)
        return;
    const int x = mouse.x, y = mouse.y, dx = mouse.dx, dy = mouse.dy;
    if (dx == x - r.x && dy == y - r.y) {
        if (dx != 0 || dy != 0)
            line(r, "mouse %d %d", x, y);
    } else {
        // The movement and the position parted (the pointer outside the
        // picture, pushed against an edge, mapped into a resized window, or
        // moved while the program had freed it): the movement whole, then
        // the pointer put where the snapshot read it.
        if (dx != 0 || dy != 0)
            line(r, "move %d %d", dx, dy);
        if (clamp_like_headless(static_cast<long long>(r.x) + dx, screen_width) != x ||
            clamp_like_headless(static_cast<long long>(r.y) + dy, screen_height) != y)
            line(r, "pointer %d %d", x, y);
    }
    r.x = x;
    r.y = y;
    if (mouse.wheel != 0)
        line(r, "wheel %d", mouse.wheel);
    for (std::size_t b = 1; b < mouse.buttons.size(); ++b)
        if (mouse.buttons[b] != r.buttons[b]) {
            line(r, "button %zu %s", b, mouse.buttons[b] ? "down" : "up");
            r.buttons[b] = mouse.buttons[b];
        }
}

int record_time(int backend_ms)
{
    Recorder& r = recorder();
    const long long frame = state().frame;
    if (r.time_frame == frame)
        return r.time_value;
    r.time_frame = frame;
    r.time_value = backend_ms;
    const long long headless = (r.clock_ms + (frame - r.clock_frame) * 1000 / 60) & 0x7FFFFFFF;
    if (headless != backend_ms) {
        line(r, "time %d", backend_ms);
        r.clock_frame = frame;
        r.clock_ms = backend_ms;
    }
    return backend_ms;
}

void record_close()
{
    Recorder& r = recorder();
    if (!r.file || r.close_frame == state().frame)
        return;
    r.close_frame = state().frame;
    line(r, "close");
}

void record_line(const std::string& text)
{
    Recorder& r = recorder();
    if (r.file)
        line(r, "%s", text.c_str());
}

void record_chosen_file(const std::string& path)
{
    Recorder& r = recorder();
    if (!r.file)
        return;
    // Escaped: a line break in the name would end the comment and start a line of input.
    r.bytes += std::fprintf(r.file,
                            "# frame %lld: the open-file requester answered '%s'; replay with ATELIER_OPEN_FILE set so\n",
                            state().frame, echoed(path, common::MAX_ECHOED_PATH).c_str());
    r.unflushed = true;
}

void record_frame_presented()
{
    Recorder& r = recorder();
    if (!r.file)
        return;
    r.last_presented = state().frame;
    if (!r.unflushed)
        return;
    std::fflush(r.file);
    r.unflushed = false;
    if (r.bytes > static_cast<long long>(backend::MAX_SCRIPT_BYTES) && !r.size_said) {
        r.size_said = true;
        std::fprintf(stderr, "atelier: the recording is now longer than the %zu MiB a script may be; "
                             "its replay will refuse it\n",
                     backend::MAX_SCRIPT_BYTES >> 20);
        std::fflush(stderr);
    }
}

} // namespace rt::system
