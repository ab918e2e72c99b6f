/*
 * Converts between tile pixels and ground coordinates, and paints the ground diamond, flat
 * parallelograms and boxes in colours that the caller's functions supply. At height 0, project
 * undoes what ground_at computes. draw_box gets its corners from project and passes each face to
 * fill_face as an origin and two side vectors. Nothing tests depth: a later call covers an earlier
 * one, so callers have to draw from back to front.
 */
#include "iso.h"

#include <algorithm>
#include <cmath>

namespace gen {

Ground ground_at(int x, int y, int top)
{
    // Pixel (32, top + 16) gives u = 0.5/32 and v = 0.5/16, so a is about 0.047 and b about 0.016,
    // just past the cell's centre.
    const double u = (x + 0.5 - 32.0) / 32.0;
    const double v = (y - top + 0.5 - 16.0) / 16.0;
    return {v + u, v - u};
}

bool in_diamond(Ground g) { return g.a >= -1.0 && g.a < 1.0 && g.b >= -1.0 && g.b < 1.0; }

Point project(double a, double b, double z, int top)
{
    return {32.0 + 16.0 * (a - b), top + 16.0 + 8.0 * (a + b) - z};
}

void fill_face(Picture& picture, Point o, Point e1, Point e2, const std::function<Colour(double, double)>& paint)
{
    // Cramer's rule solves for s and t at each pixel centre. Parallel or zero-length sides make
    // det zero, and such a face paints nothing.
    const double det = e1.x * e2.y - e1.y * e2.x;
    if (std::fabs(det) < 1e-9) return;
    const double xs[4] = {o.x, o.x + e1.x, o.x + e2.x, o.x + e1.x + e2.x};
    const double ys[4] = {o.y, o.y + e1.y, o.y + e2.y, o.y + e1.y + e2.y};
    const int x0 = std::max(0, static_cast<int>(std::floor(*std::min_element(xs, xs + 4))));
    const int x1 = std::min(picture.width - 1, static_cast<int>(std::ceil(*std::max_element(xs, xs + 4))));
    const int y0 = std::max(0, static_cast<int>(std::floor(*std::min_element(ys, ys + 4))));
    const int y1 = std::min(picture.height - 1, static_cast<int>(std::ceil(*std::max_element(ys, ys + 4))));
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const double dx = x + 0.5 - o.x, dy = y + 0.5 - o.y;
            const double s = (dx * e2.y - dy * e2.x) / det;
            const double t = (e1.x * dy - e1.y * dx) / det;
            if (s >= 0.0 && s < 1.0 && t >= 0.0 && t < 1.0) picture.set(x, y, paint(s, t));
        }
    }
}

void draw_box(Picture& picture, int top, double a0, double a1, double b0, double b1, double z0, double z1,
              const BoxPainters& p)
{
    const double h = z1 - z0;
    // Down-left face: b = b1, from a0 to a1, rising from z0.
    if (p.left) {
        const Point o = project(a0, b1, z0, top);
        const Point e = project(a1, b1, z0, top);
        fill_face(picture, o, {e.x - o.x, e.y - o.y}, {0.0, -h}, p.left);
    }
    // Down-right face: a = a1, from b1 back to b0 so that s runs left to right.
    if (p.right) {
        const Point o = project(a1, b1, z0, top);
        const Point e = project(a1, b0, z0, top);
        fill_face(picture, o, {e.x - o.x, e.y - o.y}, {0.0, -h}, p.right);
    }
    // The top goes on at z1, with s following a and t following b.
    if (p.top) {
        const Point o = project(a0, b0, z1, top);
        const Point ea = project(a1, b0, z1, top);
        const Point eb = project(a0, b1, z1, top);
        fill_face(picture, o, {ea.x - o.x, ea.y - o.y}, {eb.x - o.x, eb.y - o.y}, p.top);
    }
}

void fill_ground(Picture& picture, const std::function<Colour(int, int, Ground)>& paint)
{
    const int top = picture.height - ground_rows;
    for (int y = top; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            const Ground g = ground_at(x, y, top);
            if (in_diamond(g)) picture.set(x, y, paint(x, y - top, g));
        }
}

} // namespace gen
