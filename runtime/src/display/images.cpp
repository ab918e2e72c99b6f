// Numbered images: plain opaque pictures that are loaded, made, drawn on and
// copied with draw_image.
#include "common/paths.h"
#include "display_internal.h"

namespace rt {

void image_use_png() { core::display().png_enabled = true; }

void image_use_tga() { core::display().tga_enabled = true; }

int image_load(int m, const std::string& path)
{
    core::Display& d = core::display();
    core::Surface decoded;
    if (!core::decode_image_file(common::resolve_path(path), false, decoded)) {
        display_detail::remove_object(d.images, m);
        return 0;
    }
    return display_detail::replace_object(d.images, m, std::move(decoded)) ? 1 : 0;
}

int image_create(int m, int width, int height)
{
    core::Display& d = core::display();
    if (!display_detail::valid_side(width) || !display_detail::valid_side(height)) {
        display_detail::remove_object(d.images, m);
        return 0;
    }
    core::Surface made;
    made.allocate(width, height);
    return display_detail::replace_object(d.images, m, std::move(made)) ? 1 : 0;
}

int image_width(int m)
{
    const core::Surface* s = core::display().images.get(m);
    return s ? s->width : 0;
}

int image_height(int m)
{
    const core::Surface* s = core::display().images.get(m);
    return s ? s->height : 0;
}

Handle image_handle(int m)
{
    return core::display().images.get(m) ? core::make_target(core::TargetKind::image, m) : 0;
}

void image_free(int m) { display_detail::remove_object(core::display().images, m); }

} // namespace rt
