// The one runtime context: made at first use, released once at process end.
#include "context.h"
#include "system/standard_streams.h"

#include <cstdio>
#include <cstdlib>

namespace rt {
namespace {

bool g_released = false; // the process is ending: the context has been released

// A capture that could not be written turns a normal end into a failed one.
void release_at_exit()
{
    system::write_pending_capture();
    const bool capture_failed = made_context->system.capture_failed;
    // Anything called while the context goes gets the quiet one, never a part of this one.
    Context* ending = made_context;
    made_context = nullptr;
    g_released = true;
    delete ending;
    if (capture_failed) {
        std::fflush(nullptr);
        std::_Exit(system::CAPTURE_FAILED_EXIT_CODE);
    }
}

Context& make_context(const system::Settings& settings)
{
    // Set before starting, so that the start finds the context it fills.
    made_context = new Context;
    system::start(settings);
    return *made_context;
}

system::Settings quiet_settings()
{
    system::Settings quiet;
    quiet.backend = "headless";
    quiet.frames = 0;
    return quiet;
}

} // namespace

Context* made_context = nullptr;

Context& make_first_context()
{
    if (g_released) {
        // A call from a destructor after the end: served quietly, in memory,
        // by a context the ending process takes back.
        return make_context(quiet_settings());
    }
    system::open_closed_standard_streams();
    system::enter_package_folder();
    std::atexit(release_at_exit);
    return make_context(system::parse_settings(system::environment_settings()));
}

void restart_context(const system::Settings& settings)
{
    if (!made_context && !g_released)
        std::atexit(release_at_exit);
    Context* old = made_context;
    made_context = nullptr;
    delete old;
    make_context(settings);
}

display::State& display::state() { return context().display; }
display::DrawState& display::draw_state() { return context().draw; }
display::QuadLayer& display::quad_layer() { return context().quads; }
system::State& system::state() { return context().system; }

} // namespace rt
