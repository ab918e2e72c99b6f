// The life of the runtime in a process: settings read once, the backend
// chosen, the input script read before the program runs, frames counted,
// and at the end the pending capture written and everything released.
#include "backend/display_loss.h"
#include "system/echo.h"
#include "system/script_file.h"
#include "system/standard_streams.h"
#include "system/system.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace rt::sys {
namespace {

State g_state;
bool g_exit_hook_installed = false;
bool g_finished = false; // finish() has run: the process is ending

// A headless run's default length, so a program started without a display ends by itself.
constexpr long long HEADLESS_DEFAULT_FRAMES = 600;

[[noreturn]] void script_failure(const std::string& file, const std::string& where_and_what)
{
    std::fprintf(stderr, "%s:%s\n", echoed(file, MAX_ECHOED_PATH).c_str(), where_and_what.c_str());
    std::fflush(stderr);
    std::_Exit(2);
}

void read_script(const std::string& path, Script& out)
{
    std::string text, why;
    if (!read_script_file(path, text, why))
        script_failure(path, "0: cannot read the script: " + why);
    std::string error;
    if (!parse_script(text, out, error))
        script_failure(path, error);
}

// At the very end the C++ runtime has already destroyed the static objects made
// after this hook was installed. The display and the quad layer keep their
// objects in storage that is never destroyed, so both are released here.
// A capture that could not be written turns a normal end into a failed one.
void at_process_exit()
{
    finish();
    if (g_state.capture_failed) {
        std::fflush(nullptr);
        std::_Exit(CAPTURE_FAILED_EXIT_CODE);
    }
}

void install_exit_hook()
{
    if (g_exit_hook_installed)
        return;
    g_exit_hook_installed = true;
    // Objects made after the hook is installed are destroyed before it runs, so
    // everything the hook touches is made now.
    (void)core::display();
    (void)backend::raw_input();
    std::atexit(at_process_exit);
}

std::uint32_t clock_seed()
{
    auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    return static_cast<std::uint32_t>(now ^ (now >> 32));
}

} // namespace

State& state() { return g_state; }

void start_with(const Settings& settings, bool from_environment)
{
    State& s = g_state;
    s.settings = settings;
    s.started = true;
    s.frame = 1;
    s.script.clear();
    s.close_this_frame = false;
    s.close_reported = false;
    s.last_presented_frame = 0;
    s.mouse_released = false;
    s.capture_failed = false;
    reset_input();

    const std::string& wanted = s.settings.backend;
    s.backend.reset();
    bool fell_back = false;
    if (wanted != "headless") {
        s.backend = backend::make_sdl();
        fell_back = !s.backend;
        if (s.backend)
            backend::watch_display_loss(&display_lost);
    }
    if (!s.backend)
        s.backend = backend::make_headless();
    s.headless = std::string(s.backend->name()) == "headless";

    if (fell_back) {
        if (s.settings.capture_dir.empty())
            s.settings.capture_dir = "atelier-capture";
        std::error_code ec;
        std::filesystem::path where = std::filesystem::absolute(s.settings.capture_dir, ec);
        std::fprintf(stderr, "atelier: no display can be opened, running headless; captures go to %s\n",
                     (ec ? s.settings.capture_dir : where.string()).c_str());
        std::fflush(stderr);
    }

    long long limit = s.settings.frames;
    if (limit < 0)
        limit = s.headless ? HEADLESS_DEFAULT_FRAMES : 0;
    s.frame_limit = limit;

    core::use_drawing_threads(s.settings.threads);
    seed_random(s.settings.seed ? *s.settings.seed : (s.headless ? 1u : clock_seed()));

    if (s.headless && !s.settings.script.empty())
        read_script(s.settings.script, s.script);
    if (from_environment)
        install_exit_hook();
    apply_script_for_frame();
}

void ensure_started()
{
    if (g_state.started)
        return;
    if (g_finished) {
        // A call from a destructor after the end: served quietly, in memory.
        Settings quiet;
        quiet.backend = "headless";
        quiet.frames = 0;
        start_with(quiet, false);
        return;
    }
    open_closed_standard_streams();
    start_with(parse_settings(environment_settings()), true);
}

namespace {

// A pointer event moves the pointer within the screen, so one met before the
// screen exists waits for it (see apply_pending_pointer).
void apply_pointer_event(const ScriptEvent& e)
{
    backend::RawInput& in = backend::raw_input();
    const core::Display& d = core::display();
    auto clamp_x = [&](long long x) {
        long long hi = d.screen_open ? std::max(0, d.screen.width - 1) : 0x7fffffffLL;
        return static_cast<int>(std::clamp(x, 0LL, hi));
    };
    auto clamp_y = [&](long long y) {
        long long hi = d.screen_open ? std::max(0, d.screen.height - 1) : 0x7fffffffLL;
        return static_cast<int>(std::clamp(y, 0LL, hi));
    };
    if (e.kind == ScriptEvent::Kind::mouse) {
        int x = clamp_x(e.a), y = clamp_y(e.b);
        in.moved_x += x - in.mouse_x;
        in.moved_y += y - in.mouse_y;
        in.mouse_x = x;
        in.mouse_y = y;
    } else {
        in.moved_x += e.a;
        in.moved_y += e.b;
        in.mouse_x = clamp_x(static_cast<long long>(in.mouse_x) + e.a);
        in.mouse_y = clamp_y(static_cast<long long>(in.mouse_y) + e.b);
    }
}

} // namespace

void apply_script_for_frame()
{
    State& s = g_state;
    s.close_this_frame = false;
    s.close_reported = false;
    s.pointer_pending = false;
    backend::RawInput& in = backend::raw_input();
    auto [first, last] = s.script.equal_range(s.frame);
    for (auto it = first; it != last; ++it) {
        const ScriptEvent& e = it->second;
        switch (e.kind) {
        case ScriptEvent::Kind::key:
            in.keys[static_cast<std::size_t>(e.a)] = static_cast<std::uint8_t>(e.b);
            break;
        case ScriptEvent::Kind::mouse:
        case ScriptEvent::Kind::move:
            if (core::display().screen_open)
                apply_pointer_event(e);
            else
                s.pointer_pending = true;
            break;
        case ScriptEvent::Kind::button:
            in.buttons[static_cast<std::size_t>(e.a)] = e.b != 0;
            break;
        case ScriptEvent::Kind::wheel:
            in.wheel += e.a;
            break;
        case ScriptEvent::Kind::close:
            s.close_this_frame = true;
            break;
        }
    }
}

void apply_pending_pointer()
{
    State& s = g_state;
    if (!s.pointer_pending)
        return;
    s.pointer_pending = false;
    auto [first, last] = s.script.equal_range(s.frame);
    for (auto it = first; it != last; ++it)
        if (it->second.kind == ScriptEvent::Kind::mouse || it->second.kind == ScriptEvent::Kind::move)
            apply_pointer_event(it->second);
}

void frame_presented(const core::Surface& back_buffer)
{
    State& s = g_state;
    apply_pending_pointer();
    const Settings& set = s.settings;
    if (!set.capture_dir.empty()) {
        if (set.capture_frames.last_only) {
            s.last_presented.width = back_buffer.width;
            s.last_presented.height = back_buffer.height;
            s.last_presented.pitch = back_buffer.pitch;
            s.last_presented.pixels = back_buffer.pixels;
            s.last_presented_frame = s.frame;
        } else if (set.capture_frames.contains(s.frame)) {
            write_capture(back_buffer, s.frame);
        }
    }
    if (s.frame_limit > 0 && s.frame >= s.frame_limit) {
        // Finished here, while every part of the runtime is still alive.
        finish();
        std::exit(s.capture_failed ? CAPTURE_FAILED_EXIT_CODE : 0);
    }
    ++s.frame;
    apply_script_for_frame();
}

void finish()
{
    State& s = g_state;
    if (!s.started)
        return;
    if (s.last_presented_frame > 0 && !s.settings.capture_dir.empty())
        write_capture(s.last_presented, s.last_presented_frame);
    s.last_presented_frame = 0;
    core::release_quads();
    core::release_display();
    core::release_system();
    s.backend.reset();
    backend::shutdown_sdl();
    s.started = false;
    g_finished = true;
}

} // namespace rt::sys

namespace rt::core {

bool init_fails(const std::string& facility)
{
    sys::ensure_started();
    const auto& fail = sys::state().settings.fail;
    return std::find(fail.begin(), fail.end(), facility) != fail.end();
}

void release_system()
{
    sys::State& s = sys::state();
    sys::release_files();
    sys::release_folders();
    if (s.backend)
        s.backend->release();
    sys::reset_input();
    s.mouse_released = false;
}

} // namespace rt::core
