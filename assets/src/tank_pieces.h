// The tank demo's pictures.
#pragma once

#include "picture.h"
#include "tank_designs.h"

#include <string>

namespace gen {

// Hull seen from above, front up; magenta around it.
Picture hull_picture(int design);
// Turret twice the hull's size, its pivot on the picture's centre, barrel up.
Picture turret_picture(int design);
// The text of the design's Info.Tank.
std::string tank_description(const TankDesign& design);

// A seamless 128 x 128 grass tile.
Picture field_grass();
enum class Puff { smoke, smoke_a, smoke_b, soot, dust, green_signal, red_signal };
// A soft round puff whose alpha falls to 0 at its rim.
Picture puff_picture(Puff kind);

} // namespace gen
