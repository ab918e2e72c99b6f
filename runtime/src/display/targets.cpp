// The drawing targets and the replacing of numbered surfaces.
#include "display/screen_commands.h"
#include "display/state.h"

namespace rt::display {

Surface* target_surface(Handle h)
{
    // The pointer leads into the shared state, not to a copy. A screen without a size yet gives
    // null, as does a handle of any other kind.
    State& d = state();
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

// Leaves no draw target pointing at s, so a target must be chosen again after its surface is
// replaced or removed.
void forget_surface(const Surface* s)
{
    // Recorded commands may read the surface about to change.
    finish_drawing();
    DrawState& ds = draw_state();
    if (s != nullptr && ds.target == s)
        ds.target = nullptr;
}

Surface* replace_object(common::Registry<Surface>& registry, int n, Surface&& content)
{
    // The old surface has to be let go before make and the move below touch its storage. When make
    // gives null, content is left unmoved.
    forget_surface(registry.get(n));
    Surface* s = registry.make(n);
    if (s != nullptr)
        *s = std::move(content);
    return s;
}

void remove_object(common::Registry<Surface>& registry, int n)
{
    forget_surface(registry.get(n));
    registry.erase(n);
}

} // namespace rt::display

namespace rt {

Handle screen_output() { return display::make_target(display::TargetKind::screen, 0); }

Handle sprite_output(int n)
{
    // 0 stands for a sprite number with no surface behind it.
    return display::state().sprites.get(n) ? display::make_target(display::TargetKind::sprite, n) : 0;
}

Handle image_output(int m)
{
    return display::state().images.get(m) ? display::make_target(display::TargetKind::image, m) : 0;
}

} // namespace rt
