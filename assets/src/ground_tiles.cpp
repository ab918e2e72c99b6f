// Grass, water and coast pieces: flat ground diamonds.
#include "editor_pieces.h"
#include "ground.h"
#include "iso.h"
#include "numeric.h"

namespace gen {

Picture grass_tile(int variant)
{
    Picture p(tile_width, ground_rows);
    fill_ground(p, [&](int x, int y, Ground g) { return grass(variant, x, y, g); });
    return p;
}

Picture water_tile()
{
    Picture p(tile_width, ground_rows);
    fill_ground(p, [&](int x, int y, Ground g) { return water(x, y, g); });
    return p;
}

Picture coast_tile(int k)
{
    Picture p(tile_width, ground_rows);
    fill_ground(p, [&](int x, int y, Ground g) {
        // t: distance from the edge shared with the water; along: position
        // along that edge, so that pieces side by side share one shoreline.
        double t = 0, along = 0;
        switch (k) {
        case 0: t = 1.0 - g.b; along = g.a; break;   // water on the next row
        case 1: t = 1.0 - g.a; along = g.b; break;   // water on the next column
        case 2: t = g.a + 1.0; along = g.b; break;   // water on the previous column
        default: t = g.b + 1.0; along = g.a; break;  // water on the previous row
        }
        // Shoreline wobble, repeating every cell along the edge.
        const double u = (along + 1.0) * 2.0;
        const double wobble = noise(u, 0.5, 4, 1, 1100u) - 0.5;
        const double shore = 0.42 + 0.22 * wobble;
        const double dunes = 1.05 + 0.3 * (noise(u, 3.5, 4, 8, 1101u) - 0.5);
        if (t < shore - 0.1) return water(x, y, g);
        if (t < shore) {
            // Shallows brighten towards the foam line.
            const double f = (t - (shore - 0.1)) / 0.1;
            Colour c = blend(water(x, y, g), Colour{126, 190, 210}, 0.35 + 0.4 * f);
            if (f > 0.6) c = blend(c, Colour{236, 244, 246}, (f - 0.6) * 2.0);
            return c;
        }
        if (t < dunes) return sand(x, y, g, 1.0 - smoothstep(shore, shore + 0.25, t));
        if (t < dunes + 0.12) {
            // Tufts of grass running into the sand.
            const bool tuft = speck(x, y, 1102u) < (t - dunes) / 0.12;
            return tuft ? grass(1, x, y, g) : sand(x, y, g, 0.0);
        }
        return grass(1, x, y, g);
    });
    return p;
}

} // namespace gen
