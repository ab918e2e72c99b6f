// Drawing at an opacity below 255 (draw_opacity): each byte of the pixel
// becomes (src × a + dest × (255 − a)) / 255 rounded to the nearest whole
// number. A whole number over 255 never lies halfway between two, so the
// rounding needs no rule for ties; a = 255 gives src and a = 0 dest exactly.
// The same scalar loop serves every loop form.
#pragma once

#include "display/surface.h"

#include <cstdint>

namespace rt::display {

constexpr unsigned OPAQUE = 255;

// One byte: round((s × a + d × (255 − a)) / 255).
constexpr unsigned mix_byte(unsigned d, unsigned s, unsigned a) { return (s * a + d * (255u - a) + 127u) / 255u; }

// Each of the four bytes of dest mixed with src at opacity a.
constexpr std::uint32_t mix_pixel(std::uint32_t dest, std::uint32_t src, unsigned a)
{
    std::uint32_t out = 0;
    for (unsigned shift = 0; shift < 32; shift += 8)
        out |= mix_byte((dest >> shift) & 255u, (src >> shift) & 255u, a) << shift;
    return out;
}

// Puts pixel on p at opacity a: replaces it at 255.
inline void put_pixel(std::uint32_t& p, std::uint32_t pixel, unsigned a) { p = a == OPAQUE ? pixel : mix_pixel(p, pixel, a); }

// Pixels x1..x2 (inclusive) of row y of t, clipped, given pixel at opacity a.
void paint_span(Surface& t, int x1, int x2, int y, std::uint32_t pixel, unsigned a);

// The rectangle (x, y, w, h) of t, clipped, given pixel at opacity a.
void paint_rect(Surface& t, int x, int y, int w, int h, std::uint32_t pixel, unsigned a);

} // namespace rt::display
