// The quad_* operations: bookkeeping of the quads and the layer's settings.
// Drawing itself is in quad_raster.cpp.
#include "display/quad_state.h"
#include "display/screen_commands.h"

namespace rt::quad_detail {

// Never destroyed, so that the runtime's exit hook can still release the quads.
QuadLayer& quad_layer()
{
    static QuadLayer& layer = *new QuadLayer;
    return layer;
}

} // namespace rt::quad_detail

namespace rt {

using quad_detail::Quad;
using quad_detail::quad_layer;

int quad_init()
{
    if (core::init_fails("quad"))
        return 0;
    quad_layer().ready = true;
    return 1;
}

// Without a started layer (quad_init failed or was never called) no quad is made.
int quad_create(int q, int n)
{
    auto& layer = quad_layer();
    const core::Surface* sprite = core::display().sprites.get(n);
    if (!layer.ready || !sprite) {
        layer.quads.erase(q);
        return 0;
    }
    Quad* quad = layer.quads.make(q);
    if (!quad)
        return 0;
    quad->sprite = n;
    quad->width = static_cast<float>(sprite->width);
    quad->height = static_cast<float>(sprite->height);
    return 1;
}

void quad_begin()
{
    auto& layer = quad_layer();
    layer.in_batch = true;
    layer.source_factor = BLEND_SRC_ALPHA;
    layer.dest_factor = BLEND_INV_SRC_ALPHA;
}

void quad_end() { quad_layer().in_batch = false; }

void quad_quality(int filter) { quad_layer().filter = filter; }

void quad_blend(int source, int destination)
{
    auto valid = [](int f) { return f >= BLEND_ZERO && f <= BLEND_SRC_ALPHA_SAT; };
    // The two "both" source factors set the destination factor too, whatever was given.
    if (source == BLEND_BOTH_SRC_ALPHA || source == BLEND_BOTH_INV_SRC_ALPHA) {
        const bool inverse = source == BLEND_BOTH_INV_SRC_ALPHA;
        source = inverse ? BLEND_INV_SRC_ALPHA : BLEND_SRC_ALPHA;
        destination = inverse ? BLEND_SRC_ALPHA : BLEND_INV_SRC_ALPHA;
    }
    if (!valid(source) || !valid(destination))
        return;
    quad_layer().source_factor = source;
    quad_layer().dest_factor = destination;
}

void quad_rotate(int q, float degrees, int mode)
{
    Quad* quad = quad_layer().quads.get(q);
    if (!quad)
        return;
    quad->angle = mode == 0 ? degrees : quad->angle + degrees;
    quad->free_corners = false;
}

void quad_zoom(int q, float width, float height)
{
    Quad* quad = quad_layer().quads.get(q);
    if (!quad)
        return;
    quad->width = width;
    quad->height = height;
    quad->angle = 0.0f;
    quad->free_corners = false;
}

void quad_transform(int q, float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4)
{
    Quad* quad = quad_layer().quads.get(q);
    if (!quad)
        return;
    const float xs[4] = {x1, x2, x3, x4};
    const float ys[4] = {y1, y2, y3, y4};
    for (int i = 0; i < 4; ++i) {
        quad->corner_x[i] = xs[i];
        quad->corner_y[i] = ys[i];
    }
    quad->free_corners = true;
}

void quad_display(int q, float x, float y, int opacity)
{
    const Quad* quad = quad_layer().quads.get(q);
    if (!quad)
        return;
    display_detail::BlitPlan blit;
    quad_detail::QuadPlan rows;
    switch (quad_detail::plan_quad(*quad, x, y, opacity, blit, rows)) {
    case quad_detail::QuadWork::nothing: return;
    case quad_detail::QuadWork::blit: display_detail::draw_on_screen(blit); return;
    case quad_detail::QuadWork::rows: display_detail::draw_on_screen(rows); return;
    }
}

void quad_free(int q) { quad_layer().quads.erase(q); }

void core::release_quads()
{
    auto& layer = quad_layer();
    layer.quads.clear();
    layer.ready = false;
    layer.in_batch = false;
    layer.filter = 0;
    layer.source_factor = BLEND_SRC_ALPHA;
    layer.dest_factor = BLEND_INV_SRC_ALPHA;
    layer.generic_loops_only = false;
    layer.ignore_texel_facts = false;
}

} // namespace rt
