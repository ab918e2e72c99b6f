// The one choice between drawing a command at once and recording it for the
// drawing threads, and what the calls that draw or read single pixels ask of
// the recording. Inline, since nearly every drawing call asks.
#pragma once

#include "display/command.h"
#include "display/screen_commands.h"
#include "display/state.h"

#include <cstring>
#include <new>
#include <string_view>

namespace rt::display {

namespace recorded {

template <Command C>
void draw_rows(const void* command, Surface& target, int y0, int y1, ColumnTable& scratch)
{
    static_cast<const C*>(command)->rows(target, y0, y1, scratch);
}

} // namespace recorded

// Records c over the rows of e, or draws it at once when it cannot be held.
template <Command C>
void record(ScreenCommands& p, Surface& t, const C& c, const Extent& e)
{
    static_assert(alignof(C) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__, "the store's memory is aligned for it");
    std::size_t extra = 0;
    if constexpr (CommandWithBytes<C>)
        extra = c.bytes.size();
    std::byte* at = record_command(&recorded::draw_rows<C>, sizeof(C), alignof(C), extra, e);
    if (at == nullptr) {
        finish_drawing();
        c.rows(t, e.top, e.bottom, p.columns[0]);
        return;
    }
    C* kept = new (at) C(c);
    if constexpr (CommandWithBytes<C>) {
        char* bytes = reinterpret_cast<char*>(at + sizeof(C));
        if (extra > 0)
            std::memcpy(bytes, c.bytes.data(), extra);
        kept->bytes = std::string_view(bytes, extra);
    }
}

// Draws c on t: at once when t is not the screen or the screen's commands are
// not recorded now (one drawing thread, a held pass, a frame of too little
// work), else recorded to be drawn in bands.
template <Command C>
inline void draw_command(Surface& t, const C& c)
{
    ScreenCommands& p = screen_commands();
    if (&t == p.screen && state().presented_is_screen)
        keep_presented_screen(ScreenChange::drawn);
    if (&t != p.screen || p.threads <= 1 || p.hold ||
        (C::weighing == Weighing::when_recorded && !p.banding)) {
        c.rows(t, 0, t.height, p.columns[0]);
        return;
    }
    Extent e;
    c.extent(t, e);
    if (e.top >= e.bottom)
        return;
    p.frame_work += e.work - RECORDING_WORK;
    // In a frame that the last one shows to be too little work for more than
    // one thread, and, with nothing recorded before it, for a small command,
    // drawing at once costs less than recording.
    if (!p.banding || (C::small_at_once && e.work < SMALL_COMMAND_WORK && p.commands.empty())) {
        c.rows(t, e.top, e.bottom, p.columns[0]);
        return;
    }
    record(p, t, c, e);
}

// finish_drawing for the calls that read or write pixels one at a time:
// nearly always nothing waits, and that is known without a call.
inline void finish_pending_drawing()
{
    if (!screen_commands().commands.empty())
        finish_drawing();
}

} // namespace rt::display
