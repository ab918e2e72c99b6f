// Geometry of the editor's tiles: 64 pixels wide, the lowest 32 rows holding
// the cell's ground diamond, taller pieces rising above it.
//
// Ground coordinates (a, b) run from -1 to 1 across a cell: a grows towards
// the next column (down and to the right on the screen), b towards the next
// row (down and to the left). The four diamond edges are a = -1 (up-left),
// a = 1 (down-right), b = -1 (up-right) and b = 1 (down-left); each is shared
// with one grid neighbour, whose own a or b is 2 less or more there.
#pragma once

#include "picture.h"

#include <functional>

namespace gen {

constexpr int tile_width = 64;
constexpr int ground_rows = 32;

struct Ground {
    double a = 0, b = 0;
};

// The ground point under the centre of pixel (x, y) of a tile picture whose
// ground diamond starts at row top (= height - 32).
Ground ground_at(int x, int y, int top);
// True when the pixel centre lies in the cell's own diamond. The test is
// half-open, so the diamonds of neighbouring cells share no pixel and leave
// no gap.
bool in_diamond(Ground g);

// Screen position, within the tile picture, of ground point (a, b) raised by
// z pixels.
Point project(double a, double b, double z, int top);

// Fills the parallelogram origin + s * side1 + t * side2 (s, t in [0, 1)),
// calling paint(s, t) for the colour of each pixel whose centre lies inside.
void fill_face(Picture& picture, Point origin, Point side1, Point side2,
               const std::function<Colour(double s, double t)>& paint);

// A box standing on the ground over [a0, a1] x [b0, b1], from height z0 to z1:
// its top and the two faces that look towards the viewer (the a = a1 face
// faces down-right, the b = b1 face down-left). Each painter gets the face
// coordinates (s along the face, t upwards or across).
struct BoxPainters {
    std::function<Colour(double s, double t)> top;
    std::function<Colour(double s, double t)> right;   // a = a1
    std::function<Colour(double s, double t)> left;    // b = b1
};
void draw_box(Picture& picture, int top, double a0, double a1, double b0, double b1, double z0, double z1,
              const BoxPainters& painters);

// Fills every ground pixel of the diamond of a tile picture; paint gets the
// pixel's column, its row counted from the diamond's top row, and its ground
// point.
void fill_ground(Picture& picture, const std::function<Colour(int x, int y, Ground g)>& paint);

} // namespace gen
