// What every drawing command is: a small value, worked out on the calling
// thread, that knows the rows it may touch, what drawing it costs, and how to
// draw any band of its rows with exactly the pixels the whole command gives
// there. The recorder (screen_commands.h), the band workers and the path that
// draws at once (draw_command in pending_drawing.h) ask nothing else of it, so
// a new kind is one type with these members and the operation that makes it.
#pragma once

#include "display/surface.h"

#include <concepts>
#include <string_view>
#include <type_traits>

namespace rt::display {

struct ColumnTable;

// The rows [top, bottom) of its target a command may touch (empty when it
// misses the target) and its work, in the units the drawing threads weigh
// commands by: a filtered quad pixel is one.
struct Extent {
    int top = 0, bottom = 0;
    long long work = 0;
};

// When a kind of command is weighed for the choice of drawing the next frame
// in bands (see finish_frame): blits, fills and quads always; figures only
// in frames that record them, since programs draw them by the thousand and
// weighing each costs more than a frame drawn at once could gain.
enum class Weighing { always, when_recorded };

// A kind of command C has
//   void extent(const Surface& target, Extent& out) const;
//   void rows(Surface& target, int y0, int y1, ColumnTable& scratch) const;
//     drawing its pixels in rows [y0, y1), with the drawing thread's scratch;
//   static constexpr Weighing weighing;
//   static constexpr bool small_at_once: drawn at once, not recorded, when it
//     is little work and nothing waits before it;
// and, where it points at bytes the caller owns, a member std::string_view
// bytes, which the recorder copies to where they last until it is drawn.
template <class C>
concept Command = std::is_trivially_copyable_v<C> &&
                  requires(const C& c, Surface& t, const Surface& ct, Extent& e, ColumnTable& s) {
                      c.extent(ct, e);
                      c.rows(t, 0, 0, s);
                      { C::weighing } -> std::convertible_to<Weighing>;
                      { C::small_at_once } -> std::convertible_to<bool>;
                  };

template <class C>
concept CommandWithBytes = Command<C> && requires(C& c) {
    { c.bytes } -> std::same_as<std::string_view&>;
};

} // namespace rt::display
