// The editor's ground textures. Each is a function of the pixel's position
// within the ground rows (x in 0..63, y in 0..31 from the diamond's top row)
// that repeats every 64 pixels across and 32 down: the cell lattice is made
// of such steps, so a texture meets itself seamlessly across every diamond
// edge, and two pieces that share a texture (grass 1 around roads, coast and
// buildings; water in the coast) meet seamlessly too.
#pragma once

#include "iso.h"
#include "picture.h"

namespace gen {

// Grass variants 1 to 6; their mean colours follow the minimap's.
Colour grass(int variant, int x, int y, Ground g);
Colour water(int x, int y);
// Sand, wet (1) to dry (0).
Colour sand(int x, int y, double wetness);
// Dark forest floor.
Colour forest_floor(int x, int y);
// Paving slabs.
Colour paving(int x, int y, Ground g);

} // namespace gen
