/*
 * Supplies the arithmetic under the generators: trigonometry, blending, wrapping and repeatable
 * randomness. The cosine and degree forms all end in sine. Randomness is layered: hash feeds
 * hash01, noise blends four of those values, and fractal sums several noises. No function keeps
 * state, so equal arguments give equal results in whatever order pixels are painted.
 */
#include "numeric.h"

#include <cmath>

namespace gen {

double sine(double x)
{
    // Bring x into [-pi, pi], then a Taylor series that is exact to double
    // precision there.
    const double turn = 2.0 * pi;
    // Removes whole turns: 7.0 is 1.11 turns, so one is taken off and about 0.717 remains.
    x -= turn * std::nearbyint(x / turn);
    const double x2 = x * x;
    double term = x;
    double sum = x;
    for (int n = 1; n <= 12; ++n) {
        // Each term comes from the one before, so no factorial is computed: x becomes -x^3/6, then
        // x^5/120.
        term = -term * x2 / static_cast<double>((2 * n) * (2 * n + 1));
        sum += term;
    }
    return sum;
}

double cosine(double x) { return sine(x + pi / 2.0); }
double sine_deg(double degrees) { return sine(degrees * pi / 180.0); }
double cosine_deg(double degrees) { return cosine(degrees * pi / 180.0); }

double clamp(double v, double lo, double hi) { return v < lo ? lo : (v > hi ? hi : v); }
double mix(double a, double b, double t) { return a + (b - a) * t; }

double smoothstep(double edge0, double edge1, double v)
{
    // The edges must differ, or this divides by zero.
    const double t = clamp((v - edge0) / (edge1 - edge0), 0.0, 1.0);
    return t * t * (3.0 - 2.0 * t);
}

double wrap(double v, double m)
{
    double r = std::fmod(v, m);
    if (r < 0) r += m;
    // A tiny negative remainder plus m can round up to m itself, which would break the half-open
    // range.
    if (r >= m) r = 0;
    return r;
}

int wrap(int v, int m)
{
    int r = v % m;
    return r < 0 ? r + m : r;
}

std::uint32_t hash(int x, int y, std::uint32_t seed)
{
    std::uint32_t h = seed * 0x9E3779B9u;
    h ^= static_cast<std::uint32_t>(x) * 0x85EBCA6Bu;
    h = (h << 13) | (h >> 19);
    h ^= static_cast<std::uint32_t>(y) * 0xC2B2AE35u;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h;
}

// Keeps the top 24 bits, so the largest result is 16777215/16777216, still below 1.
double hash01(int x, int y, std::uint32_t seed) { return static_cast<double>(hash(x, y, seed) >> 8) / 16777216.0; }

double noise(double x, double y, int period_x, int period_y, std::uint32_t seed)
{
    const double fx = std::floor(x);
    const double fy = std::floor(y);
    const int ix = static_cast<int>(fx);
    const int iy = static_cast<int>(fy);
    double tx = x - fx;
    double ty = y - fy;
    // Quintic fade: no visible grid creases.
    tx = tx * tx * tx * (tx * (tx * 6.0 - 15.0) + 10.0);
    ty = ty * ty * ty * (ty * (ty * 6.0 - 15.0) + 10.0);
    // With period 4, x = 3.5 blends columns 3 and 0, which is what closes the seam.
    const int x0 = wrap(ix, period_x), x1 = wrap(ix + 1, period_x);
    const int y0 = wrap(iy, period_y), y1 = wrap(iy + 1, period_y);
    const double a = hash01(x0, y0, seed), b = hash01(x1, y0, seed);
    const double c = hash01(x0, y1, seed), d = hash01(x1, y1, seed);
    return mix(mix(a, b, tx), mix(c, d, tx), ty);
}

double fractal(double x, double y, int period_x, int period_y, int octaves, std::uint32_t seed)
{
    double sum = 0.0, weight = 1.0, total = 0.0;
    for (int o = 0; o < octaves; ++o) {
        sum += weight * noise(x, y, period_x, period_y, seed + 977u * static_cast<std::uint32_t>(o));
        total += weight;
        x *= 2.0;
        y *= 2.0;
        period_x *= 2;
        period_y *= 2;
        weight *= 0.5;
    }
    // Dividing by the summed weights (1.75 for three octaves) keeps the range of a single noise;
    // octaves must be at least 1.
    return sum / total;
}

} // namespace gen
