// The quad_* operations: bookkeeping of the quads and the layer's settings.
// Drawing itself is in quad_row_copy.cpp and quad_raster.cpp.
#include "common/failure_log.h"
#include "display/quad_state.h"
#include "display/pending_drawing.h"
#include "display/quad_row_copy.h"

namespace rt {

using display::Quad;
using display::quad_layer;

int quad_init()
{
    // A failure leaves ready as it was, so quads are refused unless an earlier call succeeded.
    if (display::state().quad_init_fails) {
        if (display::state().log_failures)
            common::log_failure("quad_init", "ATELIER_FAIL names quad");
        return 0;
    }
    quad_layer().ready = true;
    return 1;
}

namespace {

// Makes quad q of sprite n, textured by the part of it given (null: all of it).
// Without a started layer (quad_init failed or was never called), or with a
// part that misses the sprite, no quad is made.
int create(const char* operation, int q, int n, const display::SourceRect* part)
{
    auto& layer = quad_layer();
    const display::Surface* sprite = display::state().sprites.get(n);
    display::SourceRect clipped;
    int dx = 0, dy = 0;
    // The order of the tests matters: the sprite is known to be present before clip_part reads it.
    // clip_part also fills clipped, which gives the new quad its size below.
    const char* why = !layer.ready ? "quad_init has not been called, or failed"
                      : !sprite    ? "that sprite is absent"
                      : part != nullptr &&
                              !display::clip_part(*sprite, part->x, part->y, part->width, part->height, clipped, dx, dy)
                          ? "the part lies outside the sprite"
                          : nullptr;
    if (why != nullptr) {
        if (display::state().log_failures)
            common::log_failure(operation, std::to_string(q) + " of sprite " + std::to_string(n) + ": " + why);
        // A failed create also removes the quad that q held before, so a later quad_display(q)
        // draws nothing instead of the old picture.
        layer.quads.erase(q);
        return 0;
    }
    Quad* quad = layer.quads.make(q);
    if (!quad)
        return 0;
    quad->sprite = n;
    // The starting size is that of the clipped part: 20 columns asked for at x = 50 of a sprite 64
    // wide make a quad 14 wide.
    quad->width = static_cast<float>(part ? clipped.width : sprite->width);
    quad->height = static_cast<float>(part ? clipped.height : sprite->height);
    if (part) {
        quad->part = true;
        quad->part_x = clipped.x;
        quad->part_y = clipped.y;
        quad->part_width = clipped.width;
        quad->part_height = clipped.height;
    }
    return 1;
}

} // namespace

int quad_create(int q, int n) { return create("quad_create", q, n, nullptr); }

int quad_create_part(int q, int n, int part_x, int part_y, int part_width, int part_height)
{
    const display::SourceRect part{part_x, part_y, part_width, part_height};
    return create("quad_create_part", q, n, &part);
}

void quad_begin()
{
    auto& layer = quad_layer();
    // Each batch starts from the ordinary alpha blend, so a quad_blend call made before quad_begin
    // has no effect on the batch. The filter is not reset and carries over.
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
        // BLEND_BOTH_SRC_ALPHA thus gives the same pair as quad_begin, and the inverse one gives
        // that pair swapped. This must come before the range check, which then sees only the
        // replaced factors.
        const bool inverse = source == BLEND_BOTH_INV_SRC_ALPHA;
        source = inverse ? BLEND_INV_SRC_ALPHA : BLEND_SRC_ALPHA;
        destination = inverse ? BLEND_SRC_ALPHA : BLEND_INV_SRC_ALPHA;
    }
    // Both factors are stored or neither: one out of range leaves the earlier pair in force.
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
    // Mode 0 sets the angle and any other mode adds to it, without wrapping: 350 and then 20 more
    // gives 370.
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
    // A new size also sets the angle back to 0, so a rotation that should last has to be given
    // after the zoom.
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
    // Width, height and angle keep their values meanwhile, so a later quad_rotate that adds goes
    // on from the angle held before the corners were set.
    quad->free_corners = true;
}

void quad_display(int q, float x, float y, int opacity)
{
    const display::QuadLayer& layer = quad_layer();
    const Quad* quad = layer.quads.get(q);
    if (!quad)
        return;
    display::BlitPlan blit;
    // The plain copy is tried first; only a quad that is not one goes on to plan_quad, which may
    // still answer with a blit. The plans are locals, which is enough because draw_command either
    // draws at once or records a copy of the plan.
    switch (display::plan_quad_copy(display::state(), layer, *quad, x, y, opacity, blit)) {
    case display::QuadCopy::nothing: return;
    case display::QuadCopy::blit: display::draw_command(*blit.dst, blit); return;
    case display::QuadCopy::not_a_copy: break;
    }
    display::QuadPlan rows;
    switch (display::plan_quad(*quad, x, y, opacity, blit, rows)) {
    case display::QuadWork::nothing: return;
    case display::QuadWork::blit: display::draw_command(*blit.dst, blit); return;
    case display::QuadWork::rows: display::draw_command(*rows.screen, rows); return;
    }
}

void quad_free(int q) { quad_layer().quads.erase(q); }

} // namespace rt
