// 128 x 128 grey bitmaps for the heightmap wireframe: brighter is higher.
#pragma once

#include "picture.h"

namespace gen {

Picture hills_sample();
Picture crater_sample();
Picture ripples_sample();

} // namespace gen
