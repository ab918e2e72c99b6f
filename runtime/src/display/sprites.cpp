// Numbered sprites: creation, loading, key colours and the blits onto the screen.
#include "common/paths.h"
#include "display/state.h"
#include "display/keyed_runs.h"
#include "display/pixels.h"
#include "display/failures.h"
#include "display/pending_drawing.h"

namespace rt {

namespace {

// A new sprite takes the key set with sprite_set_transparent(-1, c), if any.
void give_default_key(display::Surface& s)
{
    const display::State& d = display::state();
    s.keyed = d.default_keyed;
    s.key = d.default_key;
}

// Blits onto the screen through the drawing commands.
void blit_to_screen(const display::Surface& s, int x, int y, bool keyed)
{
    display::BlitPlan plan;
    if (display::plan_blit(display::state().screen, s, x, y, keyed, plan))
        display::draw_command(*plan.dst, plan);
}

} // namespace

void sprite_set_transparent(int n, Colour c)
{
    const std::uint32_t key = display::pixel_from_colour(c);
    display::finish_drawing();
    if (n == -1) {
        display::state().default_keyed = true;
        display::state().default_key = key;
        return;
    }
    if (display::Surface* s = display::state().sprites.get(n)) {
        s->keyed = true;
        s->key = key;
    }
}

int sprite_load(int n, const std::string& path, int mode)
{
    display::State& d = display::state();
    display::Surface decoded;
    const bool own_alpha = (mode & SPRITE_OWN_ALPHA) != 0;
    const std::string host_path = common::resolve_path(path);
    if (!display::decode_image_file(host_path, own_alpha, decoded)) {
        display::log_picture_failure("sprite_load", path, host_path);
        display::remove_object(d.sprites, n);
        return 0;
    }
    decoded.texture = (mode & SPRITE_TEXTURE) != 0;
    decoded.own_alpha = own_alpha;
    give_default_key(decoded);
    return display::replace_object(d.sprites, n, std::move(decoded)) ? 1 : 0;
}

int sprite_create(int n, int width, int height, int mode)
{
    display::State& d = display::state();
    if (!display::valid_side(width) || !display::valid_side(height)) {
        display::log_size_failure("sprite_create", n, width, height);
        display::remove_object(d.sprites, n);
        return 0;
    }
    display::Surface made;
    made.allocate(width, height);
    made.texture = (mode & SPRITE_TEXTURE) != 0;
    give_default_key(made);
    return display::replace_object(d.sprites, n, std::move(made)) ? 1 : 0;
}

void sprite_display_keyed(int n, int x, int y)
{
    display::State& d = display::state();
    const display::Surface* s = d.sprites.get(n);
    if (s == nullptr)
        return;
    if (!s->keyed) {
        blit_to_screen(*s, x, y, false);
    } else if (display::draw_state().target == s) {
        // Still being drawn on: its runs would not last, so compare every pixel.
        blit_to_screen(*s, x, y, true);
    } else {
        display::BlitPlan plan;
        if (display::plan_runs(d.screen, *s, display::keyed_runs(*s), x, y, plan))
            display::draw_command(*plan.dst, plan);
    }
}

void sprite_display(int n, int x, int y)
{
    const display::Surface* s = display::state().sprites.get(n);
    if (s == nullptr)
        return;
    blit_to_screen(*s, x, y, false);
}

int sprite_width(int n)
{
    const display::Surface* s = display::state().sprites.get(n);
    return s ? s->width : 0;
}

int sprite_height(int n)
{
    const display::Surface* s = display::state().sprites.get(n);
    return s ? s->height : 0;
}

void sprite_free(int n) { display::remove_object(display::state().sprites, n); }

} // namespace rt
