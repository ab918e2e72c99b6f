#include "height_samples.h"

#include "numeric.h"

#include <cmath>
#include <vector>

namespace gen {
namespace {

constexpr int sample_size = 128;

// A smooth round hump of height 1 at its centre and 0 from radius r on.
double hump(double x, double y, double cx, double cy, double r)
{
    const double d2 = ((x - cx) * (x - cx) + (y - cy) * (y - cy)) / (r * r);
    if (d2 >= 1.0) return 0.0;
    const double k = 1.0 - d2;
    return k * k * k;
}

Picture grey_picture(const std::vector<double>& levels)
{
    Picture p(sample_size, sample_size);
    for (int y = 0; y < sample_size; ++y)
        for (int x = 0; x < sample_size; ++x) {
            const double v = clamp(levels[static_cast<std::size_t>(y) * sample_size + x], 0.0, 255.0);
            p.set(x, y, Colour{v, v, v});
        }
    return p;
}

} // namespace

Picture hills_sample()
{
    struct Hill {
        double x, y, r, h;
    };
    // The wireframe first shows the corner at pixel (0, 0) and the pixels
    // near the diagonal from it, so the tallest hills stand there.
    const Hill hills[] = {{24, 20, 22, 140}, {52, 14, 18, 90},  {14, 50, 18, 100}, {50, 48, 24, 170},
                          {82, 30, 22, 80},  {30, 82, 22, 90},  {92, 92, 34, 120}, {112, 58, 20, 60},
                          {58, 112, 20, 60}};
    std::vector<double> v(sample_size * sample_size);
    for (int y = 0; y < sample_size; ++y)
        for (int x = 0; x < sample_size; ++x) {
            double h = 12.0 + 26.0 * fractal(x / 32.0, y / 32.0, 64, 64, 3, 6001u);
            for (const Hill& hill : hills) h += hill.h * hump(x, y, hill.x, hill.y, hill.r);
            v[static_cast<std::size_t>(y) * sample_size + x] = h;
        }
    return grey_picture(v);
}

Picture crater_sample()
{
    std::vector<double> v(sample_size * sample_size);
    const double c = 34.0;   // near the corner that the wireframe shows first
    for (int y = 0; y < sample_size; ++y)
        for (int x = 0; x < sample_size; ++x) {
            const double d = std::sqrt((x - c) * (x - c) + (y - c) * (y - c));
            const double rough = fractal(x / 16.0, y / 16.0, 64, 64, 3, 6101u) - 0.5;
            // Plain, outer slope, sharp rim, bowl and a central peak.
            double h = 30.0 + 20.0 * rough;
            const double rim = 24.0 + 3.0 * rough;
            if (d < rim) {
                const double k = d / rim;
                h = 40.0 + 150.0 * k * k * k * k + 40.0 * hump(x, y, c, c, 8.0);
            } else {
                const double k = (d - rim) / 6.0;
                h += 160.0 / (1.0 + k * k);
            }
            v[static_cast<std::size_t>(y) * sample_size + x] = h;
        }
    return grey_picture(v);
}

Picture ripples_sample()
{
    // Rings spreading from a drop, fading with distance.
    std::vector<double> v(sample_size * sample_size);
    const double c = 30.0;
    for (int y = 0; y < sample_size; ++y)
        for (int x = 0; x < sample_size; ++x) {
            const double d = std::sqrt((x - c) * (x - c) + (y - c) * (y - c));
            const double fade = 1.0 / (1.0 + d / 18.0);
            v[static_cast<std::size_t>(y) * sample_size + x] = 90.0 + 110.0 * fade * cosine(d / 3.2);
        }
    return grey_picture(v);
}

} // namespace gen
