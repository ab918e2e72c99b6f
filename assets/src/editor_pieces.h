// The editor's tile and panel pictures.
#pragma once

#include "picture.h"

namespace gen {

Picture grass_tile(int variant);            // 1 to 6
Picture water_tile();
// Coast piece k (0 to 3) as the editor numbers them: 0 lies on the row - 1
// side of water, 1 on the column - 1 side, 2 on the column + 1 side, 3 on
// the row + 1 side; its shore faces the water it borders.
Picture coast_tile(int k);
Picture road_tile(int piece);               // 1 to 11
Picture forest_tile();
Picture petrol_tile();
Picture building_tile();

Picture cursor_picture();
Picture minimap_frame();
Picture command_panel();

} // namespace gen
