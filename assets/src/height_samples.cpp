#include "height_samples.h"

#include "glyphs.h"
#include "numeric.h"

#include <cmath>
#include <string>
#include <vector>

namespace gen {
namespace {

constexpr int size = 128;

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
    Picture p(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const double v = clamp(levels[static_cast<std::size_t>(y) * size + x], 0.0, 255.0);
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
    const Hill hills[] = {{38, 40, 40, 150}, {88, 30, 34, 110}, {96, 88, 44, 190}, {30, 98, 30, 90},
                          {64, 64, 22, 60},  {112, 120, 26, 70}, {8, 8, 20, 40}};
    std::vector<double> v(size * size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            double h = 12.0 + 26.0 * fractal(x / 32.0, y / 32.0, 64, 64, 3, 6001u);
            for (const Hill& hill : hills) h += hill.h * hump(x, y, hill.x, hill.y, hill.r);
            v[static_cast<std::size_t>(y) * size + x] = h;
        }
    return grey_picture(v);
}

Picture crater_sample()
{
    std::vector<double> v(size * size);
    const double c = 63.5;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const double d = std::sqrt((x - c) * (x - c) + (y - c) * (y - c));
            const double rough = fractal(x / 16.0, y / 16.0, 64, 64, 3, 6101u) - 0.5;
            // Plain, outer slope, sharp rim, bowl and a central peak.
            double h = 30.0 + 20.0 * rough;
            const double rim = 40.0 + 4.0 * rough;
            if (d < rim) {
                const double k = d / rim;
                h = 40.0 + 150.0 * k * k * k * k + 30.0 * hump(x, y, c, c, 12.0);
            } else {
                const double k = (d - rim) / 8.0;
                h += 160.0 / (1.0 + k * k);
            }
            v[static_cast<std::size_t>(y) * size + x] = h;
        }
    return grey_picture(v);
}

Picture lettering_sample()
{
    const std::string word = "ATELIER";
    constexpr int scale = 3;
    const int w = glyph_text_width(word) * scale, h = 7 * scale;
    const int x0 = (size - w) / 2, y0 = (size - h) / 2;
    std::vector<double> v(size * size, 24.0);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const int col = (x - x0) / scale, row = (y - y0) / scale;
            if (x < x0 || y < y0 || row > 6) continue;
            const int letter = col / 6;
            if (letter >= static_cast<int>(word.size())) continue;
            if (glyph_dot(word[static_cast<std::size_t>(letter)], col % 6, row)) v[static_cast<std::size_t>(y) * size + x] = 200.0;
        }
    // Soften the letters' sides so that they stand as ridges, then lay them
    // on a gentle plinth.
    for (int pass = 0; pass < 2; ++pass) {
        std::vector<double> out(v.size());
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                double sum = 0;
                int n = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int sx = x + dx, sy = y + dy;
                        if (sx < 0 || sy < 0 || sx >= size || sy >= size) continue;
                        sum += v[static_cast<std::size_t>(sy) * size + sx];
                        ++n;
                    }
                out[static_cast<std::size_t>(y) * size + x] = sum / n;
            }
        v = out;
    }
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) v[static_cast<std::size_t>(y) * size + x] += 30.0 * hump(x, y, 63.5, 63.5, 90.0);
    return grey_picture(v);
}

} // namespace gen
