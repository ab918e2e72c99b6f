// The bump-mapped cube's two 256 x 256 maps.
//
// The cube's lighting reads the height map as grey levels and lights each
// texel as if the light stood shifted against the local slope, then
// subtracts the colour map from light + ambient, showing the channel
// computed as red in blue and the other way round. So:
// - the height map is written as depth (bright = low): with that lighting a
//   surface then brightens while the light stands on its own side, and
//   rivets, frame and emblem read as raised;
// - the colour map holds, for each texel, 230 minus the intended colour
//   (the colour then seen at a light level of 130), with red and blue
//   exchanged. Pure green would turn into the see-through magenta at light
//   155; no texel is pure green.
#pragma once

#include "picture.h"

namespace gen {

struct CubeMaps {
    Picture bump{256, 256};
    Picture diffuse{256, 256};
};

CubeMaps cube_maps();

} // namespace gen
