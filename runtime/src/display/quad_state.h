// The textured-quad layer's records: each quad refers to its texture sprite
// by number and is placed either as a rotated, zoomed rectangle or by four
// free corners.
#pragma once

#include "display/quad_rows_avx2.h"
#include "display/state.h"

namespace rt::display {

struct Quad {
    int sprite = -1;          // texture sprite, looked up every time the quad is drawn
    bool part = false;        // the texture is this rectangle of the sprite, clipped to it when drawn
    int part_x = 0, part_y = 0, part_width = 0, part_height = 0;
    float width = 0.0f;       // drawn size in rectangle mode
    float height = 0.0f;
    float angle = 0.0f;       // clockwise degrees about the rectangle's centre
    bool free_corners = false;
    float corner_x[4]{};      // for texture (0,0), (1,0), (1,1), (0,1)
    float corner_y[4]{};
};

struct QuadLayer {
    bool ready = false;       // quad_init succeeded
    bool in_batch = false;    // between quad_begin and quad_end
    int filter = 0;           // 0 nearest, else bilinear
    int source_factor = BLEND_SRC_ALPHA;
    int dest_factor = BLEND_INV_SRC_ALPHA;
    // Draws through the general blend loop only; tests compare it with the specialised loops.
    bool generic_loops_only = false;
    // Draws every texture by its flags alone, as if nothing were known of its
    // texels; tests compare it with the loops those facts allow.
    bool ignore_texel_facts = false;
    common::Registry<Quad> quads;
};
QuadLayer& quad_layer();

} // namespace rt::display
