// A picture being made: 8-bit red, green, blue and alpha per pixel, with the
// few painting operations the generators share.
#pragma once

#include <cstdint>
#include <vector>

namespace gen {

struct Colour {
    double r = 0, g = 0, b = 0;
};

Colour shade(Colour c, double factor);
Colour blend(Colour a, Colour b, double t);
Colour offset(Colour c, double amount);

// The see-through colour of every colour-keyed sprite.
constexpr Colour magenta{255, 0, 255};

struct Pixel {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
    bool operator==(const Pixel&) const = default;
};

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<Pixel> pixels;

    Picture(int w, int h, Colour fill = magenta, int alpha = 255);
    Pixel& at(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
    const Pixel& at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    // Sets a pixel (rounded, clamped to 0..255); points outside are ignored.
    void set(int x, int y, Colour c, double alpha = 255);
    // Mixes c over the pixel with weight t (0..1), keeping its alpha.
    void tint(int x, int y, Colour c, double t);
    Colour get(int x, int y) const;
    bool is_magenta(int x, int y) const;
};

std::uint8_t to_byte(double v);

struct Point {
    double x = 0, y = 0;
};

// Even-odd test of a point against a closed polygon.
bool inside_polygon(const std::vector<Point>& polygon, double x, double y);

} // namespace gen
