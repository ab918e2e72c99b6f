// The editor's ground textures. Each is a function of the pixel's position
// within the ground rows (x in 0..63, y in 0..31 from the diamond's top row)
// and of its ground point, and repeats with the cell lattice (32 across and
// 16 down to the next column, 32 back and 16 down to the next row): a texture
// meets itself seamlessly across every diamond edge, and two pieces that
// share a texture (grass 1 around roads, coast and buildings; water in the
// coast) meet seamlessly too.
#pragma once

#include "iso.h"
#include "picture.h"

#include <cstdint>

namespace gen {

// Smooth noise in [0, 1) on a grid of cells x cells squares of the ground
// per cell, repeating from cell to cell.
double ground_noise(Ground g, int cells, int octaves, std::uint32_t seed);
// A hash in [0, 1) of the pixel, the same at the same place of every cell.
double speck(int x, int y, std::uint32_t seed);

// Grass variants 1 to 6; their mean colours follow the minimap's.
Colour grass(int variant, int x, int y, Ground g);
Colour water(int x, int y, Ground g);
// Sand, wet (1) to dry (0).
Colour sand(int x, int y, Ground g, double wetness);
// Dark forest floor.
Colour forest_floor(int x, int y, Ground g);
// Paving slabs.
Colour paving(int x, int y, Ground g);

} // namespace gen
