// Numbered sprites: creation, loading, key colours and the blits onto the screen.
#include "common/paths.h"
#include "display_internal.h"
#include "keyed_runs.h"
#include "pixels.h"

namespace rt {

namespace {

// A new sprite takes the key set with sprite_set_transparent(-1, c), if any.
void give_default_key(core::Surface& s)
{
    const core::Display& d = core::display();
    s.keyed = d.default_keyed;
    s.key = d.default_key;
}

} // namespace

void sprite_set_transparent(int n, Colour c)
{
    const std::uint32_t key = core::pixel_from_colour(c);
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
    if (!core::decode_image_file(common::resolve_path(path), own_alpha, decoded)) {
        display_detail::remove_object(d.sprites, n);
        return 0;
    }
    decoded.texture = (mode & SPRITE_TEXTURE) != 0;
    decoded.own_alpha = own_alpha;
    give_default_key(decoded);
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
    return display_detail::replace_object(d.sprites, n, std::move(made)) ? 1 : 0;
}

void sprite_display_keyed(int n, int x, int y)
{
    const core::Surface* s = core::display().sprites.get(n);
    if (s == nullptr)
        return;
    if (!s->keyed) {
        display_detail::blit(core::display().screen, *s, x, y, false);
    } else if (core::draw_state().target == s) {
        // Still being drawn on: its runs would not last, so compare every pixel.
        display_detail::blit(core::display().screen, *s, x, y, true);
    } else {
        display_detail::blit_runs(core::display().screen, *s, display_detail::keyed_runs(*s), x, y);
    }
}

void sprite_display(int n, int x, int y)
{
    const core::Surface* s = core::display().sprites.get(n);
    if (s == nullptr)
        return;
    display_detail::blit(core::display().screen, *s, x, y, false);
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

void sprite_free(int n) { display_detail::remove_object(core::display().sprites, n); }

} // namespace rt
