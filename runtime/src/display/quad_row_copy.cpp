/*
 * Sorts out quads that need no sampling or blending and turns them into a clipped blit. A chain of
 * tests on the quad, the surfaces, the position and the blend each gives up with not_a_copy; only
 * a quad that passes them all is clipped and has its blit filled in.
 */
#include "display/quad_row_copy.h"

#include <cmath>

namespace rt::display {

namespace {

// A whole number of pixels within reach of int positions.
bool whole_pixels(double v) { return std::fabs(v) <= 1e9 && static_cast<double>(static_cast<long long>(v)) == v; }

} // namespace

QuadCopy plan_quad_copy(State& display, const QuadLayer& layer, const Quad& q, double x, double y, int opacity,
                        BlitPlan& blit)
{
    // A turn of a whole number of times 360 degrees is one too, left to plan_quad.
    if (q.free_corners || q.part || q.angle != 0.0f)
        return QuadCopy::not_a_copy;
    Surface& screen = display.screen;
    if (!display.screen_open || screen.width <= 0 || screen.height <= 0 || screen.pixels.empty())
        return QuadCopy::not_a_copy;
    const Surface* tex = display.sprites.get(q.sprite);
    if (!tex || tex->keyed || tex->own_alpha || tex->width <= 0 || tex->height <= 0 || tex->pixels.empty())
        return QuadCopy::not_a_copy;
    // Equal sizes give one texel per pixel: a 64-wide texture drawn 64.5 wide, or at x = 10.5, is
    // refused. Whole positions also make the casts for clip_to exact.
    if (q.width != static_cast<float>(tex->width) || q.height != static_cast<float>(tex->height) ||
        !whole_pixels(x) || !whole_pixels(y))
        return QuadCopy::not_a_copy;
    const int from = layer.source_factor, to = layer.dest_factor;
    const bool shadow = from == BLEND_ZERO && to == BLEND_ZERO;
    // At opacity 255 source alpha leaves the screen no weight; at 254 some of it would still show
    // through.
    const bool opaque = (from == BLEND_ONE && to == BLEND_ZERO) ||
                        (from == BLEND_SRC_ALPHA && to == BLEND_INV_SRC_ALPHA && opacity >= 255);
    if (layer.generic_loops_only || (!shadow && !opaque))
        return QuadCopy::not_a_copy;
    // The first write to blit, so it must stay below every not_a_copy return.
    if (!clip_to(screen, static_cast<long long>(x), static_cast<long long>(y), tex->width, tex->height, blit.r))
        return QuadCopy::nothing;
    blit.dst = &screen;
    if (shadow) {
        blit.way = BlitPlan::Way::fill;
        blit.src = nullptr;
        blit.value = 0u;
    } else {
        blit.way = BlitPlan::Way::copy;
        blit.src = tex;
        blit.value = tex->key & COLOUR_BITS;
    }
    return QuadCopy::blit;
}

} // namespace rt::display
