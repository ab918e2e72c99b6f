#include "ground.h"

#include "numeric.h"

#include <cmath>

namespace gen {
namespace {

Colour grass_base(int variant)
{
    switch (variant) {
    case 1: return {58, 136, 62};
    case 2: return {47, 99, 52};
    case 3: return {45, 90, 47};
    case 4: return {78, 160, 84};
    case 5: return {70, 146, 78};
    default: return {79, 164, 86};
    }
}

} // namespace

double ground_noise(Ground g, int cells, int octaves, std::uint32_t seed)
{
    return fractal((g.a + 1.0) * cells / 2.0, (g.b + 1.0) * cells / 2.0, cells, cells, octaves, seed);
}

double speck(int x, int y, std::uint32_t seed)
{
    // Move the pixel by whole cell steps (32 across and 16 down per band of
    // 16 rows) into the first band, then by 64 across into the first cell.
    const int band = y >= 0 ? y / 16 : -((15 - y) / 16);
    return hash01(wrap(x - 32 * band, 64), y - 16 * band, seed);
}

Colour grass(int variant, int x, int y, Ground g)
{
    const std::uint32_t seed = 100u + static_cast<std::uint32_t>(variant) * 31u;
    const Colour base = grass_base(variant);
    // Mostly fine detail: a broad pattern would show the repeat of every cell.
    const double broad = ground_noise(g, 4, 1, seed) - 0.5;
    const double fine = ground_noise(g, 16, 2, seed + 3) - 0.5;
    Colour c = shade(base, 1.0 + 0.08 * broad + 0.22 * fine);
    // Blades: a light tip with a shadow just under it.
    const double tip = speck(x, y, seed + 1);
    const double under = speck(x, y - 1, seed + 1);
    if (tip < 0.09) c = blend(c, Colour{150, 200, 90}, 0.45);
    else if (under < 0.09) c = shade(c, 0.78);
    else if (speck(x, y, seed + 2) < 0.05) c = shade(c, 0.88);

    switch (variant) {
    case 2: {
        // Darker clover patches.
        const double p = ground_noise(g, 4, 2, seed + 7);
        if (p > 0.6) c = blend(c, Colour{34, 82, 44}, smoothstep(0.6, 0.7, p) * 0.7);
        if (p > 0.66 && speck(x, y, seed + 8) < 0.12) c = Colour{92, 150, 80};
        break;
    }
    case 3: {
        // Bare earth and pebbles.
        const double p = ground_noise(g, 4, 3, seed + 7);
        if (p > 0.58) c = blend(c, Colour{96, 78, 52}, smoothstep(0.58, 0.68, p) * 0.8);
        const double s = speck(x, y, seed + 9);
        if (s < 0.018) c = Colour{150, 142, 128};
        else if (speck(x, y - 1, seed + 9) < 0.018) c = Colour{70, 62, 52};
        break;
    }
    case 4: {
        // Yellow flowers in drifts.
        const double p = ground_noise(g, 4, 2, seed + 7);
        if (p > 0.5 && speck(x, y, seed + 10) < 0.07 * (p - 0.3) * 3) c = Colour{246, 214, 64};
        break;
    }
    case 5: {
        // White and mauve flowers.
        const double f = speck(x, y, seed + 10);
        if (f < 0.025) c = Colour{240, 240, 230};
        else if (f < 0.035) c = Colour{196, 150, 214};
        break;
    }
    case 6: {
        // Mown stripes along the columns.
        const int stripe = static_cast<int>(std::floor((g.b + 1.0) * 2.0 + 0.5)) & 1;
        c = shade(c, stripe ? 1.07 : 0.95);
        break;
    }
    default: break;
    }
    return c;
}

Colour water(int x, int y, Ground g)
{
    const double warp = ground_noise(g, 4, 2, 501) - 0.5;
    // Whole numbers of waves across the cell in both ground directions.
    const double phase = 2.0 * pi * ((g.a + 1.0) * 1.0 + (g.b + 1.0) * 1.5 + 0.8 * warp);
    const double wave = sine(phase);
    // Fine ripples only: a broad pattern would show the repeat of every cell.
    const double ripple = ground_noise(g, 8, 2, 502) - 0.5;
    Colour c = shade(Colour{36, 98, 172}, 1.0 + 0.12 * ripple + 0.1 * wave);
    if (wave > 0.88) c = blend(c, Colour{120, 182, 232}, (wave - 0.88) * 6.0);
    const double s = speck(x, y, 503);
    if (s < 0.012 && wave > 0.3) c = Colour{226, 240, 252};
    return c;
}

Colour sand(int x, int y, Ground g, double wetness)
{
    const double n = ground_noise(g, 8, 2, 601) - 0.5;
    Colour dry{222, 200, 140};
    Colour wet{168, 146, 104};
    Colour c = shade(blend(dry, wet, clamp(wetness, 0, 1)), 1.0 + 0.12 * n);
    const double s = speck(x, y, 602);
    if (s < 0.06) c = shade(c, 0.9);
    else if (s > 0.96) c = offset(c, 18);
    return c;
}

Colour forest_floor(int x, int y, Ground g)
{
    const double n = ground_noise(g, 8, 3, 701) - 0.5;
    Colour c = shade(Colour{40, 78, 40}, 1.0 + 0.4 * n);
    const double s = speck(x, y, 702);
    if (s < 0.05) c = Colour{92, 70, 40};
    else if (s < 0.12) c = shade(c, 0.8);
    return c;
}

Colour paving(int x, int y, Ground g)
{
    const double n = ground_noise(g, 8, 2, 801) - 0.5;
    Colour c = shade(Colour{176, 174, 166}, 1.0 + 0.08 * n);
    // Slab joints every quarter of a cell along both ground axes.
    const double ja = wrap((g.a + 1.0) * 4.0, 1.0), jb = wrap((g.b + 1.0) * 4.0, 1.0);
    if (ja < 0.09 || jb < 0.09) c = shade(c, 0.84);
    if (speck(x, y, 802) < 0.04) c = shade(c, 0.92);
    return c;
}

} // namespace gen
