// Numbered images: plain opaque pictures that are loaded, made, drawn on and
// copied with draw_image.
#include "common/paths.h"
#include "display/state.h"
#include "display/failures.h"

namespace rt {

void image_use_png() { display::state().png_enabled = true; }

void image_use_tga() { display::state().tga_enabled = true; }

int image_load(int m, const std::string& path)
{
    // Decoding goes into a local surface, so image m is untouched until the outcome is known; a
    // failure then removes whatever m held.
    display::State& d = display::state();
    display::Surface decoded;
    const std::string host_path = common::resolve_path(path);
    if (!display::decode_image_file(host_path, false, decoded)) {
        display::log_picture_failure("image_load", path, host_path);
        display::remove_object(d.images, m);
        return 0;
    }
    // Null for an m out of range, so even a file that decoded well can return 0.
    return display::replace_object(d.images, m, std::move(decoded)) ? 1 : 0;
}

int image_create(int m, int width, int height)
{
    display::State& d = display::state();
    // Checked before allocate, so a refused size reserves no pixels, yet it still removes the
    // image m held.
    if (!display::valid_side(width) || !display::valid_side(height)) {
        display::log_size_failure("image_create", m, width, height);
        display::remove_object(d.images, m);
        return 0;
    }
    display::Surface made;
    made.allocate(width, height);
    return display::replace_object(d.images, m, std::move(made)) ? 1 : 0;
}

int image_width(int m)
{
    const display::Surface* s = display::state().images.get(m);
    return s ? s->width : 0;
}

int image_height(int m)
{
    const display::Surface* s = display::state().images.get(m);
    return s ? s->height : 0;
}

Handle image_handle(int m)
{
    // The handle carries kind and number, and draw_image looks the number up at each call, so a
    // handle kept across a reload draws the new picture.
    return display::state().images.get(m) ? display::make_target(display::TargetKind::image, m) : 0;
}

void image_free(int m) { display::remove_object(display::state().images, m); }

} // namespace rt
