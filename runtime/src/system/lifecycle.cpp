// The life of the system half in a process: the backend chosen and asked for
// its defaults, frames counted, the pending capture written at the end.
#include "common/failure_log.h"
#include "display/screen_commands.h"
#include "platform/platform.h"
#include "sound/state.h"
#include "system/system.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace rt::system {
namespace {

std::uint32_t clock_seed()
{
    auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    return static_cast<std::uint32_t>(now ^ (now >> 32));
}

// Frame n begins: the backend applies the input due at its start, which may
// seed random() anew.
void begin_frame(State& s)
{
    s.backend->begin_frame(s.frame, s.input.raw);
    if (s.input.raw.seed) {
        seed_random(*s.input.raw.seed);
        record_seed(*s.input.raw.seed);
        s.input.raw.seed.reset();
    }
}

// The frame just presented is the one to capture at the end. The screen
// keeps it until something changes the screen (display::keep_presented_screen);
// a drawing pass on the screen still open may change it at once, so then it is
// kept now.
void keep_as_last_presented(const display::Surface& back_buffer)
{
    display::State& d = display::state();
    if (&back_buffer != &d.screen) {
        d.presented = back_buffer;
        d.presented_is_screen = false;
        return;
    }
    d.presented_is_screen = true;
    if (display::draw_state().target == &d.screen)
        display::keep_presented_screen(display::ScreenChange::drawn);
}

} // namespace

void start(const Settings& settings)
{
    State& s = state();
    platform::use_binary_standard_streams();
    s.settings = settings;

    backend::Config config;
    config.windowed = s.settings.windowed;
    config.script = s.settings.script;
    config.open_file = s.settings.open_file;
    config.whole_scale = s.settings.whole_scale;
    config.display_lost = &display_lost;
    backend::Choice choice = backend::choose(s.settings.backend, config);
    s.backend = std::move(choice.backend);

    // Only a backend left to choose falls back; one asked for by name must start.
    if (choice.fell_back && !s.settings.backend.empty()) {
        std::fprintf(stderr, "atelier: ATELIER_BACKEND=%s cannot start here (no display can be opened); "
                             "unset it to run headless\n",
                     s.settings.backend.c_str());
        std::fflush(stderr);
        std::_Exit(2);
    }
    if (choice.fell_back && s.backend->headless()) {
        if (s.settings.capture_dir.empty())
            s.settings.capture_dir = SCREENSHOT_FOLDER;
        std::error_code ec;
        std::filesystem::path where = std::filesystem::absolute(platform::fs_path(s.settings.capture_dir), ec);
        std::fprintf(stderr, "atelier: no display can be opened, running headless; captures go to %s\n",
                     (ec ? s.settings.capture_dir : platform::utf8(where)).c_str());
        std::fflush(stderr);
    }

    sweep_stale_captures(s.settings.capture_dir.empty() ? std::string(SCREENSHOT_FOLDER) : s.settings.capture_dir);
    s.frame_limit = s.settings.frames < 0 ? s.backend->default_frame_limit() : s.settings.frames;
    const std::uint32_t seed = s.settings.seed ? *s.settings.seed : s.backend->default_seed().value_or(clock_seed());
    seed_random(seed);
    if (!s.settings.record.empty())
        record_start(s.settings.record, s.settings.script, seed);
    if (!s.settings.capture_audio.empty())
        audio_capture_start(s.settings.capture_audio);
    display::state().quad_init_fails = init_fails("quad");
    display::state().log_failures = s.settings.log;
    sound::state().log_failures = s.settings.log;
    display::use_drawing_threads(s.settings.threads);
    begin_frame(s);
}

bool init_fails(const std::string& facility)
{
    const auto& fail = state().settings.fail;
    return std::find(fail.begin(), fail.end(), facility) != fail.end();
}

int init_result(const std::string& facility)
{
    if (!init_fails(facility))
        return 1;
    if (state().settings.log)
        common::log_failure(facility + "_init", "ATELIER_FAIL names " + facility);
    return 0;
}

void frame_presented(const display::Surface& back_buffer)
{
    State& s = state();
    // A frame shown by a destructor while the process ends after the last one does not count.
    if (s.limit_reached)
        return;
    mix_frame();
    const Settings& set = s.settings;
    if (!set.capture_dir.empty()) {
        if (set.capture_frames.last_only) {
            keep_as_last_presented(back_buffer);
            s.last_presented_frame = s.frame;
        } else if (set.capture_frames.contains(s.frame)) {
            write_capture(back_buffer, s.frame);
        }
    }
    record_frame_presented();
    if (s.frame_limit > 0 && s.frame >= s.frame_limit) {
        s.limit_reached = true;
        // The runtime is released at exit, as after the end of main.
        std::exit(output_failed() ? CAPTURE_FAILED_EXIT_CODE : 0);
    }
    ++s.frame;
    begin_frame(s);
}

bool output_failed() { return state().capture_failed || recording_failed(); }

void write_pending_capture()
{
    State& s = state();
    if (s.last_presented_frame > 0 && !s.settings.capture_dir.empty())
        write_capture(display::presented_screen(), s.last_presented_frame);
    s.last_presented_frame = 0;
    audio_capture_finish();
}

} // namespace rt::system
