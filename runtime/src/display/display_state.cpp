// The drawing targets and the replacing of numbered surfaces.
#include "display_internal.h"

namespace rt::core {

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

} // namespace rt::core

namespace rt::display_detail {

void forget_surface(const core::Surface* s)
{
    core::DrawState& ds = core::draw_state();
    if (s != nullptr && ds.target == s)
        ds.target = nullptr;
}

core::Surface* replace_object(common::Registry<core::Surface>& registry, int n, core::Surface&& content)
{
    forget_surface(registry.get(n));
    core::Surface* s = registry.make(n);
    if (s != nullptr)
        *s = std::move(content);
    return s;
}

void remove_object(common::Registry<core::Surface>& registry, int n)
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
