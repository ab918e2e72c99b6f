/*
 * Holds the pixel operations behind every generated picture. The constructor writes its fill
 * directly, while set and tint nudge exact magenta to green 1, so is_magenta finds pixels still
 * showing a magenta fill. Only set and tint check bounds; get and is_magenta need a point inside.
 */
#include "picture.h"

#include <cmath>

namespace gen {

Colour shade(Colour c, double f) { return {c.r * f, c.g * f, c.b * f}; }
Colour blend(Colour a, Colour b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }
Colour offset(Colour c, double v) { return {c.r + v, c.g + v, c.b + v}; }

std::uint8_t to_byte(double v)
{
    // Written as a negation so that NaN also becomes 0.
    if (!(v > 0.0)) return 0;
    if (v >= 255.0) return 255;
    return static_cast<std::uint8_t>(std::lround(v));
}

Picture::Picture(int w, int h, Colour fill, int alpha)
    : width(w), height(h),
      pixels(static_cast<std::size_t>(w) * h, Pixel{to_byte(fill.r), to_byte(fill.g), to_byte(fill.b), to_byte(alpha)})
{
}

void Picture::set(int x, int y, Colour c, double alpha)
{
    if (!contains(x, y)) return;
    Pixel p{to_byte(c.r), to_byte(c.g), to_byte(c.b), to_byte(alpha)};
    // A painted pixel must never turn into the see-through colour by accident.
    if (p.r == 255 && p.g == 0 && p.b == 255) p.g = 1;
    at(x, y) = p;
}

void Picture::tint(int x, int y, Colour c, double t)
{
    if (!contains(x, y)) return;
    const Pixel old = at(x, y);
    set(x, y, blend(get(x, y), c, t), old.a);
}

Colour Picture::get(int x, int y) const
{
    const Pixel& p = at(x, y);
    return {static_cast<double>(p.r), static_cast<double>(p.g), static_cast<double>(p.b)};
}

bool Picture::is_magenta(int x, int y) const
{
    const Pixel& p = at(x, y);
    return p.r == 255 && p.g == 0 && p.b == 255;
}

bool inside_polygon(const std::vector<Point>& poly, double x, double y)
{
    bool in = false;
    // Each edge crossing to the right of the point flips the answer. The half-open height test
    // counts a shared vertex once and skips level edges, so the division never meets zero.
    for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const Point& a = poly[i];
        const Point& b = poly[j];
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) in = !in;
    }
    return in;
}

} // namespace gen
