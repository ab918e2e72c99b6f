#include "cube_maps.h"

#include "numeric.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace gen {
namespace {

constexpr int map_size = 256;

enum class Part { frame, rivet, panel, groove, boss, star, screw };

struct Texel {
    double height;   // 0 low .. 1 high
    Part part;
};

double dist(double x, double y, double cx, double cy) { return std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy)); }

// Signed distance to a five-pointed star of outer radius r (negative inside).
double star_distance(double x, double y, double r)
{
    // Fold into one of ten wedges: the star is symmetric about each point.
    const double ang_step = pi / 5.0;
    double best = 1e9;
    bool inside_all;
    // Vertices: outer points at angle -90 + 72 k, inner at -54 + 72 k.
    std::vector<Point> v;
    for (int k = 0; k < 10; ++k) {
        const double rr = k % 2 == 0 ? r : r * 0.42;
        const double a = -pi / 2 + ang_step * k;
        v.push_back({rr * cosine(a), rr * sine(a)});
    }
    inside_all = inside_polygon(v, x, y);
    for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
        const Point a = v[i], b = v[j];
        const double ex = b.x - a.x, ey = b.y - a.y;
        const double t = clamp(((x - a.x) * ex + (y - a.y) * ey) / (ex * ex + ey * ey), 0.0, 1.0);
        best = std::min(best, dist(x, y, a.x + t * ex, a.y + t * ey));
    }
    return inside_all ? -best : best;
}

double dome(double d, double r) { return d >= r ? 0.0 : std::sqrt(1.0 - (d / r) * (d / r)); }

Texel texel(int x, int y)
{
    const double px = x + 0.5, py = y + 0.5;
    const double edge = std::min(std::min(px, py), std::min(map_size - px, map_size - py));
    constexpr double band = 24.0;
    // Frame: bevelled up from the outer edge, down to the panels inside.
    if (edge < band) {
        double h = 0.5 + 0.3 * smoothstep(1.0, 6.0, edge) - 0.38 * smoothstep(band - 6.0, band, edge);
        // Rivets along the middle of the band.
        const double along = edge == px || edge == map_size - px ? py : px;
        const double spacing = 32.0;
        const double rc = std::floor(along / spacing) * spacing + spacing / 2.0;
        const bool clear_of_corners = rc > band && rc < map_size - band;
        const double d = clear_of_corners ? dist(edge, along, band / 2.0 - 0.5, rc) : 99.0;
        if (d < 4.5) return {h + 0.18 * dome(d, 4.5), Part::rivet};
        // Corner rivets are larger.
        const double cdx = std::min(px, map_size - px), cdy = std::min(py, map_size - py);
        const double cd = dist(cdx, cdy, band / 2.0 - 0.5, band / 2.0 - 0.5);
        if (cd < 6.0) return {h + 0.22 * dome(cd, 6.0), Part::rivet};
        return {h, Part::frame};
    }
    // The emblem: a round boss with a star standing on it.
    const double c = map_size / 2.0;
    const double rb = 50.0;
    const double db = dist(px, py, c, c);
    if (db < rb + 3.0) {
        double h = 0.42 + 0.26 * smoothstep(rb + 3.0, rb - 4.0, db) + 0.06 * dome(db, rb);
        if (db > rb - 8.0 && db < rb - 5.0) h -= 0.05;   // engraved ring
        const double sd = star_distance(px - c, py - c + 2.0, 38.0);
        if (sd < 2.5) return {h + 0.2 * smoothstep(2.5, -2.5, sd), Part::star};
        return {h, Part::boss};
    }
    // Four panels split by a cross of grooves.
    const double gd = std::min(std::abs(px - c), std::abs(py - c));
    if (gd < 4.0) return {0.14 + 0.06 * (gd / 4.0), Part::groove};
    double h = 0.36 + 0.06 * smoothstep(4.0, 9.0, gd);
    // Screw heads near each panel corner.
    const double lo = band + 10.0, hi = c - 10.0;
    for (double sx : {lo, hi, map_size - hi, map_size - lo})
        for (double sy : {lo, hi, map_size - hi, map_size - lo}) {
            const bool same_panel = (sx < c) == (px < c) && (sy < c) == (py < c);
            if (!same_panel) continue;
            const double sdd = dist(px, py, sx, sy);
            if (sdd < 3.2) return {h + 0.12 * dome(sdd, 3.2) - (std::abs(px - sx) < 0.6 ? 0.05 : 0.0), Part::screw};
        }
    // Fine brushing across the panels.
    h += 0.012 * (noise(px / 40.0, py / 1.2, 8, 256, 5001u) - 0.5);
    return {h, Part::panel};
}

// The colour meant to be seen at light 130, red green blue.
Colour seen(Part part, int x, int y)
{
    const double wear = fractal(x / 16.0, y / 16.0, 16, 16, 3, 5002u) - 0.5;
    switch (part) {
    case Part::frame: return shade(Colour{220, 172, 80}, 1.0 + 0.25 * wear);
    case Part::rivet: return Colour{244, 206, 126};
    case Part::screw: return Colour{196, 204, 214};
    case Part::groove: return Colour{36, 38, 46};
    case Part::boss: return shade(Colour{168, 40, 36}, 1.0 + 0.2 * wear);
    case Part::star: return Colour{250, 212, 92};
    case Part::panel:
    default: {
        Colour c = shade(Colour{122, 142, 170}, 1.0 + 0.3 * wear);
        if (hash01(x, y, 5003u) < 0.004) c = offset(c, 24);   // scratches catch the light
        return c;
    }
    }
}

} // namespace

CubeMaps cube_maps()
{
    CubeMaps maps;
    for (int y = 0; y < map_size; ++y)
        for (int x = 0; x < map_size; ++x) {
            const Texel t = texel(x, y);
            const double depth = 255.0 * (1.0 - clamp(t.height, 0.0, 1.0));
            maps.bump.set(x, y, Colour{depth, depth, depth});
            const Colour want = seen(t.part, x, y);
            // Stored as light 130 + ambient 100 less the colour, red and blue
            // exchanged.
            constexpr double level = 230.0;
            Colour stored{level - want.b, level - want.g, level - want.r};
            maps.diffuse.set(x, y, stored);
            Pixel& p = maps.diffuse.at(x, y);
            if (p.r == 0 && p.g == 255 && p.b == 0) p.g = 254;
        }
    return maps;
}

} // namespace gen
