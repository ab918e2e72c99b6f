// Windows, window events and the two requesters (message box, open file).
#include "common/failure_log.h"
#include "display/screen_commands.h"
#include "system/system.h"

namespace rt {
namespace {

// Window handles carry a tag in bits 24-30, where a drawing-target handle has
// its kind, so that no target handle or plain number is taken for one; the
// whole handle fits the 32 bits that Handle has on 32-bit targets.
constexpr Handle WINDOW_HANDLE_TAG = Handle{0x57} << 24;
constexpr Handle WINDOW_HANDLE_MASK = Handle{0x7F} << 24;
static_assert(common::MAX_OBJECT_NUMBER < (Handle{1} << 24), "window numbers fit below the tag");

} // namespace

namespace system {

int window_number(Handle handle)
{
    if (handle < 0 || handle > Handle{0x7FFFFFFF} || (handle & WINDOW_HANDLE_MASK) != WINDOW_HANDLE_TAG)
        return -1;
    Handle n = handle & ~WINDOW_HANDLE_MASK;
    if (n < 0 || n > common::MAX_OBJECT_NUMBER)
        return -1;
    int w = static_cast<int>(n);
    return state().backend->window_exists(w) ? w : -1;
}

} // namespace system

int window_open(int w, int x, int y, int inner_width, int inner_height, const std::string& caption, int flags)
{
    if (w < 0 || w > common::MAX_OBJECT_NUMBER || inner_width <= 0 || inner_height <= 0 ||
        inner_width > display::MAX_SURFACE_SIDE || inner_height > display::MAX_SURFACE_SIDE) {
        if (system::state().settings.log)
            common::log_failure("window_open", std::to_string(w) + " of " + std::to_string(inner_width) + " x " +
                                                   std::to_string(inner_height) + ": a number or a size out of range");
        return 0;
    }
    if (system::state().backend->open_window(w, x, y, inner_width, inner_height,
                                             system::title_or_program_name(caption), flags))
        return 1;
    if (system::state().settings.log)
        common::log_failure("window_open", "the window system could not open window " + std::to_string(w));
    return 0;
}

Handle window_handle(int w)
{
    if (w < 0 || w > common::MAX_OBJECT_NUMBER || !system::state().backend->window_exists(w))
        return 0;
    return WINDOW_HANDLE_TAG | static_cast<Handle>(w);
}

int window_wait_event()
{
    system::State& s = system::state();
    const int code = s.backend->wait_event(s.input.raw);
    system::record_event(code);
    return code;
}

int window_event()
{
    system::State& s = system::state();
    const int code = s.backend->poll_event(s.input.raw);
    system::record_event(code);
    return code;
}

void window_close(int w)
{
    system::State& s = system::state();
    if (w < 0 || !s.backend->window_exists(w))
        return;
    display::State& d = display::state();
    // A screen shown inside the window goes with it.
    if (d.screen_open && !d.fullscreen && s.backend->screen_window() == w) {
        display::finish_drawing(); // recorded commands still write the screen
        s.backend->close_screen();
        d.screen_open = false;
        d.screen = display::Surface{};
    }
    s.backend->close_window(w);
}

void message_box(const std::string& title, const std::string& text)
{
    system::state().backend->message_box(title, text);
}

std::string open_file_dialog(const std::string& title, const std::string& file, const std::string& patterns,
                             int selected)
{
    std::string chosen = system::state().backend->open_file(title, file, patterns, selected);
    system::record_chosen_file(chosen);
    return chosen;
}

} // namespace rt
