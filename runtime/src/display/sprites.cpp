// Numbered sprites: creation, loading, key colours and the blits onto the screen.
#include "common/paths.h"
#include "display/state.h"
#include "display/keyed_runs.h"
#include "display/pixels.h"
#include "display/failures.h"
#include "display/pending_drawing.h"

#include <climits>

namespace rt {

namespace {

// A new sprite takes the key set with sprite_set_transparent(-1, c), if any.
void give_default_key(display::Surface& s)
{
    // The key is copied when the sprite is made, so a later change of the default leaves existing
    // sprites as they are.
    const display::State& d = display::state();
    s.keyed = d.default_keyed;
    s.key = d.default_key;
}

// Blits part of sprite n with the part's top-left at (x, y) onto the screen
// through the drawing commands; keyed by the sprite's key when it has one.
void display_part(int n, int x, int y, int part_x, int part_y, int part_width, int part_height, bool keyed)
{
    display::State& d = display::state();
    const display::Surface* s = d.sprites.get(n);
    display::SourceRect part;
    int dx = 0, dy = 0;
    if (s == nullptr || !display::clip_part(*s, part_x, part_y, part_width, part_height, part, dx, dy))
        return;
    // Added in 64 bits, since x or y near the ends of int plus the shift from clipping could
    // overflow an int.
    const long long at_x = static_cast<long long>(x) + dx, at_y = static_cast<long long>(y) + dy;
    display::BlitPlan plan;
    bool planned = false;
    // Still being drawn on, a keyed sprite's runs would not last: compare every pixel.
    const display::KeyedRuns* runs =
        keyed && s->keyed && display::draw_state().target != s
            ? display::keyed_runs(*s, part.x, part.y, part.width, part.height)
            : nullptr;
    // Both planners fill the same plan, and when the chosen one returns false nothing is drawn.
    if (runs != nullptr)
        planned = display::plan_runs(d.screen, *s, *runs, part, at_x, at_y, plan);
    else
        planned = display::plan_blit(d.screen, *s, part, at_x, at_y, keyed && s->keyed, plan);
    if (planned)
        display::draw_command(*plan.dst, plan);
}

} // namespace

void sprite_set_transparent(int n, Colour c)
{
    // Colour has red in the low byte and a pixel has it in bits 16 to 23, so 0x000000FF becomes
    // 0x00FF0000.
    const std::uint32_t key = display::pixel_from_colour(c);
    // Blits already recorded may still read this sprite, so they are carried out before its key
    // changes.
    display::finish_drawing();
    // Number -1 names no sprite: it sets the default that give_default_key hands to sprites made
    // afterwards.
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
    // Decoding goes into a local surface, but a failure still removes whatever sprite n held, so n
    // then names nothing.
    if (!display::decode_image_file(host_path, own_alpha, decoded)) {
        display::log_picture_failure("sprite_load", path, host_path);
        display::remove_object(d.sprites, n);
        return 0;
    }
    // The flags and key are set before the move, as the surface's content is handed over there.
    decoded.texture = (mode & SPRITE_TEXTURE) != 0;
    decoded.own_alpha = own_alpha;
    give_default_key(decoded);
    // A number out of range gives null, and so 0, even when the picture decoded well.
    return display::replace_object(d.sprites, n, std::move(decoded)) ? 1 : 0;
}

int sprite_create(int n, int width, int height, int mode)
{
    display::State& d = display::state();
    // Each side must be 1 to 16384; a width of 0, for example, removes any sprite n and returns 0.
    if (!display::valid_side(width) || !display::valid_side(height)) {
        display::log_size_failure("sprite_create", n, width, height);
        display::remove_object(d.sprites, n);
        return 0;
    }
    display::Surface made;
    // Every pixel starts as 0, so with a default key of black the new sprite is wholly see-through
    // to keyed blits until drawn on.
    made.allocate(width, height);
    made.texture = (mode & SPRITE_TEXTURE) != 0;
    give_default_key(made);
    return display::replace_object(d.sprites, n, std::move(made)) ? 1 : 0;
}

// INT_MAX for both sides asks for more than any sprite has, and clip_part cuts it to the whole
// sprite.
void sprite_display_keyed(int n, int x, int y) { display_part(n, x, y, 0, 0, INT_MAX, INT_MAX, true); }

void sprite_display(int n, int x, int y) { display_part(n, x, y, 0, 0, INT_MAX, INT_MAX, false); }

void sprite_display_part(int n, int x, int y, int part_x, int part_y, int part_width, int part_height)
{
    display_part(n, x, y, part_x, part_y, part_width, part_height, false);
}

void sprite_display_part_keyed(int n, int x, int y, int part_x, int part_y, int part_width, int part_height)
{
    display_part(n, x, y, part_x, part_y, part_width, part_height, true);
}

int sprite_width(int n)
{
    const display::Surface* s = display::state().sprites.get(n);
    // A number that names no sprite gives 0 instead of failing.
    return s ? s->width : 0;
}

int sprite_height(int n)
{
    const display::Surface* s = display::state().sprites.get(n);
    return s ? s->height : 0;
}

// Afterwards blits of n draw nothing and its width and height read 0.
void sprite_free(int n) { display::remove_object(display::state().sprites, n); }

} // namespace rt
