// The radial light map: full intensity at the centre, falling linearly with
// the distance to 0 at half the map's size. Built once, so the per-pixel
// lighting needs no square root.
#include <cmath>

#include "bumpcube.h"

namespace bumpcube {

std::int32_t light_map_size = 0;
rt::Grid<std::int32_t> light_map;

int build_light_map(std::int32_t size)
{
    light_map_size = size;
    light_map.create(size, size);
    const float half = static_cast<float>(size) / 2.0f;
    for (int q = 0; q <= size; ++q) {
        for (int p = 0; p <= size; ++p) {
            const float u = (static_cast<float>(p) - half) / half;
            const float v = (static_cast<float>(q) - half) / half;
            const float uu = u * u;
            const float vv = v * v;
            float d = static_cast<float>(1.0 - std::sqrt(static_cast<double>(uu) + static_cast<double>(vv)));
            if (d <= 0.0f) d = 0.0f;
            light_map(p, q) = static_cast<std::int32_t>(std::lrint(d * 255.0f));
        }
    }
    return 0;
}

} // namespace bumpcube
