// Arithmetic that gives the same bits on every machine: sine and cosine made
// of additions and multiplications only (the C library's may differ in the
// last place between versions), integer hashing and tileable value noise.
#pragma once

#include <cstdint>

namespace gen {

constexpr double pi = 3.14159265358979323846;

double sine(double radians);
double cosine(double radians);
double sine_deg(double degrees);
double cosine_deg(double degrees);

double clamp(double v, double lo, double hi);
double mix(double a, double b, double t);
// 0 below edge0, 1 above edge1, a smooth S in between.
double smoothstep(double edge0, double edge1, double v);
// Euclidean remainder: always in [0, m).
double wrap(double v, double m);
int wrap(int v, int m);

// A well-mixed 32-bit hash of two integers and a seed.
std::uint32_t hash(int x, int y, std::uint32_t seed);
// The hash as a number in [0, 1).
double hash01(int x, int y, std::uint32_t seed);

// Value noise in [0, 1) on a grid of period_x by period_y cells, so that it
// repeats every period in each direction; x and y are in cells.
double noise(double x, double y, int period_x, int period_y, std::uint32_t seed);
// Sum of octaves of noise, each twice as fine and half as strong; the
// periods double with the octaves, so the sum repeats like the first octave.
double fractal(double x, double y, int period_x, int period_y, int octaves, std::uint32_t seed);

} // namespace gen
