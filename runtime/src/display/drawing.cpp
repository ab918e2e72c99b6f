// The drawing pass: its target and state, single pixels, the target's memory
// and whole-image copies.
#include "context.h"
#include "display/pending_drawing.h"
#include "display/state.h"
#include "display/keyed_runs.h"
#include "display/opacity.h"
#include "display/pixels.h"
#include "display/screen_commands.h"
#include "display/texel_facts.h"

#include <algorithm>

namespace rt {

int draw_begin(Handle target)
{
    display::DrawState& ds = display::draw_state();
    ds = display::DrawState{};
    ds.target = display::target_surface(target);
    // A pass on a sprite or an image writes what recorded commands may read;
    // one on the screen is recorded with them.
    const display::TargetKind kind = display::target_kind(target);
    display::hold_screen_commands(ds.target != nullptr && kind != display::TargetKind::screen);
    // Whatever is drawn may change where the target's key colour lies and what its texels hold.
    if (ds.target != nullptr) {
        display::forget_keyed_runs(*ds.target);
        display::forget_texel_facts(*ds.target);
    }
    return ds.target != nullptr ? 1 : 0;
}

void draw_end()
{
    display::draw_state().target = nullptr;
    display::hold_screen_commands(false);
}

void draw_mode(int flags) { display::draw_state().mode = flags; }

void draw_colour(Colour c) { display::draw_state().pen = display::pixel_from_colour(c); }

void draw_background(Colour c) { display::draw_state().background = display::pixel_from_colour(c); }

void draw_opacity(int opacity) { display::draw_state().opacity = static_cast<unsigned>(std::clamp(opacity, 0, 255)); }

void draw_plot(int x, int y, Colour c)
{
    display::Surface* t = display::draw_state().target;
    // Unsigned compares also reject negative positions.
    if (t == nullptr || static_cast<unsigned>(x) >= static_cast<unsigned>(t->width) ||
        static_cast<unsigned>(y) >= static_cast<unsigned>(t->height))
        return;
    display::finish_pending_drawing();
    display::put_pixel(t->row(y)[x], display::pixel_from_colour(c), display::draw_state().opacity);
}

Colour draw_point(int x, int y)
{
    const display::Surface* t = display::draw_state().target;
    if (t == nullptr || static_cast<unsigned>(x) >= static_cast<unsigned>(t->width) ||
        static_cast<unsigned>(y) >= static_cast<unsigned>(t->height))
        return -1;
    display::finish_pending_drawing();
    return display::colour_from_pixel(t->row(y)[x] & display::COLOUR_BITS);
}

void draw_image(Handle image, int x, int y)
{
    display::Surface* t = display::draw_state().target;
    if (t == nullptr || display::target_kind(image) != display::TargetKind::image)
        return;
    const display::Surface* src = display::state().images.get(display::target_number(image));
    if (src == nullptr)
        return;
    if (t == &display::state().screen) {
        display::BlitPlan plan;
        if (display::plan_blit(*t, *src, x, y, false, plan))
            display::draw_command(*plan.dst, plan);
        return;
    }
    display::blit(*t, *src, x, y, false);
}

std::uint8_t* draw_buffer()
{
    display::Surface* t = display::draw_state().target;
    if (t == nullptr)
        return nullptr;
    // The program writes the memory itself from here on: the rest of the pass draws at once.
    display::finish_pending_drawing();
    context().screen_commands.hold = true;
    return reinterpret_cast<std::uint8_t*>(t->pixels.data());
}

int draw_buffer_pitch()
{
    const display::Surface* t = display::draw_state().target;
    return t ? t->pitch * 4 : 0;
}

} // namespace rt
