// The one choice between drawing a command at once and recording it for the
// drawing threads, and what the calls that draw or read single pixels ask of
// the recording. Inline, since nearly every drawing call asks.
#pragma once

#include "display/command.h"
#include "display/pixels.h"
#include "display/screen_commands.h"
#include "display/state.h"

#include <cstring>
#include <new>
#include <string_view>
#include <type_traits>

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

// While a clear of the screen waits (clear_screen), whether c on the screen
// is left out of it: an opaque copy or a fill that joins the cover. Anything
// else closes the cover, the clear then to fill all the rest before c.
template <Command C>
inline bool left_out_of_clear(ClearCover& cover, const C& c)
{
    if constexpr (std::is_same_v<C, BlitPlan>) {
        if (cover.open && (c.way == BlitPlan::Way::copy || c.way == BlitPlan::Way::fill) && cover.add(c.r))
            return true;
    }
    cover.open = false;
    return false;
}

// c drawn at once on the screen: after a waiting clear, unless c is left out of it.
template <Command C>
inline void draw_on_screen_now(ScreenCommands& p, Surface& t, const C& c, int y0, int y1)
{
    if (p.clear.waiting && !p.clear.open)
        finish_drawing();
    c.rows(t, y0, y1, p.columns[0]);
}

// Draws c on t: at once when t is not the screen or the screen's commands are
// not recorded now (one drawing thread, a held pass, a frame of too little
// work), else recorded to be drawn in bands.
template <Command C>
inline void draw_command(Surface& t, const C& c)
{
    ScreenCommands& p = screen_commands();
    if (&t != p.screen) {
        c.rows(t, 0, t.height, p.columns[0]);
        return;
    }
    if (state().presented_is_screen)
        keep_presented_screen(ScreenChange::drawn);
    if (p.clear.waiting)
        left_out_of_clear(p.clear, c);
    if (p.threads <= 1 || p.hold || (C::weighing == Weighing::when_recorded && !p.banding)) {
        draw_on_screen_now(p, t, c, 0, t.height);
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
        draw_on_screen_now(p, t, c, e.top, e.bottom);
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
