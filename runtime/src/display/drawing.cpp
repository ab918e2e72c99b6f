// The drawing pass: its target and state, single pixels, the target's memory
// and whole-image copies.
#include "display_internal.h"
#include "keyed_runs.h"
#include "pixels.h"
#include "screen_commands.h"
#include "texel_facts.h"

namespace rt {

int draw_begin(Handle target)
{
    core::DrawState& ds = core::draw_state();
    ds = core::DrawState{};
    ds.target = core::target_surface(target);
    if (ds.target != nullptr)
        display_detail::forget_texel_facts(*ds.target);
    const core::TargetKind kind = core::target_kind(target);
    display_detail::hold_screen_commands(ds.target != nullptr &&
                                         (kind == core::TargetKind::screen || kind == core::TargetKind::sprite));
    // Whatever is drawn on a sprite may change where its key colour lies.
    if (ds.target != nullptr && core::target_kind(target) == core::TargetKind::sprite)
        display_detail::forget_keyed_runs(core::target_number(target));
    return ds.target != nullptr ? 1 : 0;
}

void draw_end()
{
    core::draw_state().target = nullptr;
    display_detail::hold_screen_commands(false);
}

void draw_mode(int flags) { core::draw_state().mode = flags; }

void draw_colour(Colour c) { core::draw_state().pen = core::pixel_from_colour(c); }

void draw_background(Colour c) { core::draw_state().background = core::pixel_from_colour(c); }

void draw_plot(int x, int y, Colour c)
{
    core::Surface* t = core::draw_state().target;
    // Unsigned compares also reject negative positions.
    if (t == nullptr || static_cast<unsigned>(x) >= static_cast<unsigned>(t->width) ||
        static_cast<unsigned>(y) >= static_cast<unsigned>(t->height))
        return;
    t->row(y)[x] = core::pixel_from_colour(c);
}

Colour draw_point(int x, int y)
{
    const core::Surface* t = core::draw_state().target;
    if (t == nullptr || static_cast<unsigned>(x) >= static_cast<unsigned>(t->width) ||
        static_cast<unsigned>(y) >= static_cast<unsigned>(t->height))
        return -1;
    return core::colour_from_pixel(t->row(y)[x] & display_detail::COLOUR_BITS);
}

void draw_image(Handle image, int x, int y)
{
    core::Surface* t = core::draw_state().target;
    if (t == nullptr || core::target_kind(image) != core::TargetKind::image)
        return;
    const core::Surface* src = core::display().images.get(core::target_number(image));
    if (src == nullptr)
        return;
    display_detail::blit(*t, *src, x, y, false);
}

std::uint8_t* draw_buffer()
{
    core::Surface* t = core::draw_state().target;
    return t ? reinterpret_cast<std::uint8_t*>(t->pixels.data()) : nullptr;
}

int draw_buffer_pitch()
{
    const core::Surface* t = core::draw_state().target;
    return t ? t->pitch * 4 : 0;
}

} // namespace rt
