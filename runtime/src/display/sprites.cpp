// Numbered sprites: creation, loading, key colours and the blits onto the screen.
#include "display_internal.h"
#include "keyed_runs.h"
#include "pixels.h"
#include "screen_commands.h"

namespace rt {

namespace {

// A new sprite takes the key set with sprite_set_transparent(-1, c), if any.
void give_default_key(core::Surface& s)
{
    const core::Display& d = core::display();
    s.keyed = d.default_keyed;
    s.key = d.default_key;
}

// Blits onto the screen through the drawing commands.
void blit_to_screen(const core::Surface& s, int x, int y, bool keyed)
{
    display_detail::BlitPlan plan;
    if (display_detail::plan_blit(core::display().screen, s, x, y, keyed, plan))
        display_detail::draw_on_screen(plan);
}

} // namespace

void screen_clear(Colour c)
{
    core::Surface& screen = core::display().screen;
    display_detail::BlitPlan plan;
    if (display_detail::plan_fill(screen, 0, 0, screen.width, screen.height, core::pixel_from_colour(c), plan))
        display_detail::draw_on_screen(plan);
}

void sprite_set_transparent(int n, Colour c)
{
    const std::uint32_t key = core::pixel_from_colour(c);
    core::finish_drawing();
    if (n == -1) {
        core::display().default_keyed = true;
        core::display().default_key = key;
        return;
    }
    if (core::Surface* s = core::display().sprites.get(n)) {
        s->keyed = true;
        s->key = key;
    }
}

int sprite_load(int n, const std::string& path, int mode)
{
    core::Display& d = core::display();
    core::Surface decoded;
    const bool own_alpha = (mode & SPRITE_OWN_ALPHA) != 0;
    if (!core::decode_image_file(core::resolve_path(path), own_alpha, decoded)) {
        display_detail::remove_object(d.sprites, n);
        return 0;
    }
    decoded.texture = (mode & SPRITE_TEXTURE) != 0;
    decoded.own_alpha = own_alpha;
    give_default_key(decoded);
    display_detail::forget_keyed_runs(n);
    return display_detail::replace_object(d.sprites, n, std::move(decoded)) ? 1 : 0;
}

int sprite_create(int n, int width, int height, int mode)
{
    core::Display& d = core::display();
    if (!display_detail::valid_side(width) || !display_detail::valid_side(height)) {
        display_detail::remove_object(d.sprites, n);
        return 0;
    }
    core::Surface made;
    made.allocate(width, height);
    made.texture = (mode & SPRITE_TEXTURE) != 0;
    give_default_key(made);
    display_detail::forget_keyed_runs(n);
    return display_detail::replace_object(d.sprites, n, std::move(made)) ? 1 : 0;
}

void sprite_display_keyed(int n, int x, int y)
{
    const core::Surface* s = core::display().sprites.get(n);
    if (s == nullptr)
        return;
    if (!s->keyed) {
        blit_to_screen(*s, x, y, false);
    } else if (core::draw_state().target == s) {
        // Still being drawn on: its runs would not last, so compare every pixel.
        display_detail::forget_keyed_runs(n);
        blit_to_screen(*s, x, y, true);
    } else {
        display_detail::BlitPlan plan;
        if (display_detail::plan_runs(core::display().screen, *s, display_detail::keyed_runs(n, *s), x, y, plan))
            display_detail::draw_on_screen(plan);
    }
}

void sprite_display(int n, int x, int y)
{
    const core::Surface* s = core::display().sprites.get(n);
    if (s == nullptr)
        return;
    blit_to_screen(*s, x, y, false);
}

int sprite_width(int n)
{
    const core::Surface* s = core::display().sprites.get(n);
    return s ? s->width : 0;
}

int sprite_height(int n)
{
    const core::Surface* s = core::display().sprites.get(n);
    return s ? s->height : 0;
}

void sprite_free(int n)
{
    display_detail::forget_keyed_runs(n);
    display_detail::remove_object(core::display().sprites, n);
}

} // namespace rt
