// Recording a run (ATELIER_RECORD) as an input script that the headless
// backend replays to the same frames. What each snapshot read is written as
// the changes that make the headless raw input give that very snapshot, so
// the pointer is recorded in back-buffer pixels after the window's mapping,
// whatever the window's size was. Beside the input: the seed and every
// reseed of the script, the clock each frame read (held for the whole frame
// while recording), the window's events and, at a normal end, the last frame.
//
// The file is written under a temporary name beside the chosen one and
// renamed over it once its first frame is written, so a link there is
// replaced rather than written through and an older file stays whole until
// then. Each frame's lines are written together when it is presented and
// flushed, so a run that crashes leaves its recording up to there; a write
// that fails is cut back to the last whole line, said once, and ends the
// recording and, at the end, the run with exit code 1.
#include "system/recorder.h"
#include "backend/script.h"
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
#include <filesystem>

namespace rt::system {
namespace {

using common::echoed;

// Adds "FRAME " and the formatted rest as one line to the frame's lines.
[[gnu::format(printf, 2, 3)]] void line(Recorder& r, const char* format, ...)
{
    va_list args, measure;
    va_start(args, format);
    va_copy(measure, args);
    const int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    std::string text(static_cast<std::size_t>(std::max(length, 0)), '\0');
    std::vsnprintf(text.data(), text.size() + 1, format, args);
    va_end(args);
    r.pending += std::to_string(state().frame) + " " + text + "\n";
}

int clamp_like_headless(long long v, int size)
{
    return static_cast<int>(std::clamp<long long>(v, 0, size > 0 ? size - 1 : INT_MAX));
}

Recorder& recorder() { return state().recorder; }

[[noreturn]] void refuse(const std::string& path, const std::string& why)
{
    std::fprintf(stderr, "atelier: ATELIER_RECORD=%s: cannot write the recording: %s\n",
                 echoed(path, common::MAX_ECHOED_PATH).c_str(), why.c_str());
    std::fflush(stderr);
    std::_Exit(2);
}

// Why the name cannot take a recording; "" when it can.
std::string unusable(const std::string& path, const std::string& script)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(platform::fs_path(path), ec);
    if (status.type() == fs::file_type::not_found || status.type() == fs::file_type::symlink ||
        status.type() == fs::file_type::regular) {
        if (!script.empty() && fs::equivalent(platform::fs_path(path), platform::fs_path(script), ec))
            return "it is the input script (ATELIER_SCRIPT)";
        return {};
    }
    if (ec)
        return ec.message();
    return status.type() == fs::file_type::directory ? "it is a folder" : "it is not a regular file";
}

// The recording's first frame is written whole: the file takes its name.
// Windows renames no open file, so it is closed, renamed and opened again at its end.
bool publish(Recorder& r, std::string& why)
{
    std::fclose(r.file);
    r.file = nullptr;
    if (!platform::replace_file(r.temp, r.path, why))
        return false;
    r.temp.clear();
    r.file = platform::open_file(r.path, "ab");
    if (!r.file)
        why = std::strerror(errno);
    return r.file != nullptr;
}

// Says once why the recording stopped, leaves its last whole line as its end
// and stops recording.
void stop_failed(Recorder& r, const std::string& why, long long frame)
{
    std::fprintf(stderr, "atelier: cannot write the recording %s: %s; recording stopped at frame %lld\n",
                 echoed(r.path, common::MAX_ECHOED_PATH).c_str(), why.c_str(), frame);
    std::fflush(stderr);
    if (r.file)
        std::fclose(r.file);
    r.file = nullptr;
    std::error_code ec;
    if (!r.temp.empty())
        platform::remove_file(r.temp); // nothing of it was ever shown under the name
    else
        std::filesystem::resize_file(platform::fs_path(r.path), static_cast<std::uintmax_t>(r.written), ec);
    r.pending.clear();
    r.failed = true;
}

// Writes the frame's lines and flushes them; false with the reason.
bool write_pending(Recorder& r, std::string& why)
{
    errno = 0;
    const bool ok = std::fwrite(r.pending.data(), 1, r.pending.size(), r.file) == r.pending.size() &&
                    std::fflush(r.file) == 0;
    if (!ok) {
        why = errno ? std::strerror(errno) : "it could not be written";
        return false;
    }
    r.written += static_cast<long long>(r.pending.size());
    r.pending.clear();
    return true;
}

// Writes the last presented frame as the run's end and closes the file.
void finish(Recorder& r)
{
    if (!r.file)
        return;
    if (r.last_presented > 0)
        r.pending += std::to_string(r.last_presented) + " end\n";
    std::string why;
    if (write_pending(r, why) && (r.temp.empty() || publish(r, why))) {
        std::FILE* file = r.file;
        r.file = nullptr;
        if (std::fclose(file) == 0)
            return;
        why = std::strerror(errno);
    }
    stop_failed(r, why, r.last_presented);
}

} // namespace

// The context may be going: only the recorder's own fields are used.
Recorder::~Recorder() { finish(*this); }

bool recording() { return recorder().file != nullptr; }

bool recording_failed() { return recorder().failed; }

void record_start(const std::string& path, const std::string& script, std::uint32_t seed)
{
    Recorder& r = recorder();
    if (std::string why = unusable(path, script); !why.empty())
        refuse(path, why);
    std::string why;
    r.file = platform::create_file_beside(path, r.temp, why);
    if (!r.file)
        refuse(path, why);
    r.path = path;
    r.pending = std::string(backend::RECORDING_HEADER) +
                " Replay it in the program's folder with\n"
                "#   ATELIER_BACKEND=headless ATELIER_SCRIPT=THIS_FILE PROGRAM\n";
    line(r, "seed %u", seed);
}

void record_finish() { finish(recorder()); }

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

void record_event(int code)
{
    Recorder& r = recorder();
    if (!r.file || code == 0)
        return;
    if (code == EVENT_CLOSE)
        record_close();
    else
        line(r, "event %s", backend::event_name(code));
}

void record_seed(std::uint32_t seed)
{
    Recorder& r = recorder();
    if (r.file)
        line(r, "seed %u", seed);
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
    r.pending += "# frame " + std::to_string(state().frame) + ": the open-file requester answered '" +
                 echoed(path, common::MAX_ECHOED_PATH) + "'; replay with ATELIER_OPEN_FILE set so\n";
}

void record_frame_presented()
{
    Recorder& r = recorder();
    if (!r.file)
        return;
    r.last_presented = state().frame;
    if (r.pending.empty())
        return;
    std::string why;
    if (!write_pending(r, why) || (!r.temp.empty() && !publish(r, why))) {
        stop_failed(r, why, state().frame);
        return;
    }
    if (r.written > static_cast<long long>(backend::MAX_SCRIPT_BYTES) && !r.size_said) {
        r.size_said = true;
        std::fprintf(stderr, "atelier: the recording is now longer than the %zu MiB a script may be; "
                             "its replay will refuse it\n",
                     backend::MAX_SCRIPT_BYTES >> 20);
        std::fflush(stderr);
    }
}

} // namespace rt::system
