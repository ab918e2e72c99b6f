// The display's shared state, the drawing targets and the release of
// everything the display owns.
#include "display_internal.h"
#include "keyed_runs.h"

namespace rt::core {

// Both are never destroyed: release_display() may run from an exit hook,
// after static destruction has begun, and must find them whole.
Display& display()
{
    static auto& d = *new Display;
    return d;
}

DrawState& draw_state()
{
    static auto& s = *new DrawState;
    return s;
}

Surface* target_surface(Handle h)
{
    Display& d = display();
    switch (target_kind(h)) {
    case TargetKind::screen:
        return d.screen.width > 0 && d.screen.height > 0 ? &d.screen : nullptr;
    case TargetKind::sprite:
        return d.sprites.get(target_number(h));
    case TargetKind::image:
        return d.images.get(target_number(h));
    default:
        return nullptr;
    }
}

void release_display()
{
    finish_drawing();
    Display& d = display();
    draw_state() = DrawState{};
    display_detail::forget_all_keyed_runs();
    d.sprites.clear();
    d.images.clear();
    d.screen = Surface{};
    d.screen_open = false;
    d.fullscreen = false;
    d.default_keyed = false;
    d.default_key = 0;
    d.png_enabled = false;
    d.tga_enabled = false;
}

} // namespace rt::core

namespace rt::display_detail {

void forget_surface(const core::Surface* s)
{
    // Recorded commands may read the surface about to change.
    core::finish_drawing();
    core::DrawState& ds = core::draw_state();
    if (s != nullptr && ds.target == s)
        ds.target = nullptr;
}

core::Surface* replace_object(core::Registry<core::Surface>& registry, int n, core::Surface&& content)
{
    forget_surface(registry.get(n));
    core::Surface* s = registry.make(n);
    if (s != nullptr)
        *s = std::move(content);
    return s;
}

void remove_object(core::Registry<core::Surface>& registry, int n)
{
    forget_surface(registry.get(n));
    registry.erase(n);
}

} // namespace rt::display_detail

namespace rt {

Handle screen_output() { return core::make_target(core::TargetKind::screen, 0); }

Handle sprite_output(int n)
{
    return core::display().sprites.get(n) ? core::make_target(core::TargetKind::sprite, n) : 0;
}

Handle image_output(int m)
{
    return core::display().images.get(m) ? core::make_target(core::TargetKind::image, m) : 0;
}

} // namespace rt
