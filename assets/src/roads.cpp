// Road pieces 1 to 11: every way a road can leave a cell through two, three
// or four of its diamond edges. A road crosses an edge centred on the edge's
// midpoint and square to it, so any two pieces that both reach a shared edge
// meet there edge to edge; the centre dashes leave every edge on a gap.
#include "editor_pieces.h"
#include "ground.h"
#include "iso.h"
#include "numeric.h"

#include <cmath>
#include <vector>

namespace gen {
namespace {

enum Edge { up_left, down_right, up_right, down_left };

struct Exit {
    double a, b;   // edge midpoint
};

Exit midpoint(Edge e)
{
    switch (e) {
    case up_left: return {-1, 0};
    case down_right: return {1, 0};
    case up_right: return {0, -1};
    default: return {0, 1};
    }
}

struct Layout {
    std::vector<Edge> exits;
    bool bend = false;
};

Layout layout(int piece)
{
    switch (piece) {
    case 1: return {{up_left, down_right}};
    case 2: return {{up_right, down_left}};
    case 3: return {{up_left, up_right}, true};
    case 4: return {{up_right, down_right}, true};
    case 5: return {{down_right, down_left}, true};
    case 6: return {{down_left, up_left}, true};
    case 7: return {{down_right, up_right, down_left}};
    case 8: return {{up_left, down_right, down_left}};
    case 9: return {{up_left, up_right, down_left}};
    case 10: return {{up_left, down_right, up_right}};
    default: return {{up_left, down_right, up_right, down_left}};
    }
}

constexpr double half_width = 0.42;
constexpr double curb_width = 0.09;
constexpr double dash_half_width = 0.05;

struct Sample {
    double distance;   // from the nearest centre line
    double along;      // distance from the edge along that line
    double period;     // dash period there
};

// Nearest centre line of a straight arm from the cell centre to an exit.
Sample arm(Exit e, Ground g)
{
    // Position along the arm (0 at the centre, 1 at the edge) and across it.
    const double along = g.a * e.a + g.b * e.b;
    const double across = g.a * e.b - g.b * e.a;
    const double d = along >= 0 ? std::fabs(across) : std::sqrt(along * along + across * across);
    return {d, 1.0 - along, 0.5};
}

// A bend is a quarter circle of radius 1 about the diamond corner between its
// two exits, so it reaches both edge midpoints square to the edge.
Sample bend(Exit e1, Exit e2, Ground g)
{
    const double ca = e1.a + e2.a, cb = e1.b + e2.b;
    const double da = g.a - ca, db = g.b - cb;
    const double r = std::sqrt(da * da + db * db);
    // Angle from the first exit's direction, as arc length on the unit circle.
    const double ua = e1.a - ca, ub = e1.b - cb;
    const double cosang = clamp((da * ua + db * ub) / (r > 1e-9 ? r : 1.0), -1.0, 1.0);
    // acos through a few Newton steps on cosine, to stay with our own functions.
    double ang = pi / 4;
    for (int i = 0; i < 40; ++i) {
        const double f = cosine(ang) - cosang;
        const double df = -sine(ang);
        if (std::fabs(df) < 1e-12) break;
        ang = clamp(ang - f / df, 0.0, pi / 2);
    }
    return {std::fabs(r - 1.0), ang, (pi / 2) / 3.0};
}

} // namespace

Picture road_tile(int piece)
{
    Picture p(tile_width, ground_rows);
    const Layout l = layout(piece);
    const bool junction = l.exits.size() > 2;
    fill_ground(p, [&](int x, int y, Ground g) {
        Sample best{1e9, 0, 0.5};
        if (l.bend) {
            best = bend(midpoint(l.exits[0]), midpoint(l.exits[1]), g);
        } else {
            for (Edge e : l.exits) {
                const Sample s = arm(midpoint(e), g);
                if (s.distance < best.distance) best = s;
            }
        }
        const Colour verge = grass(1, x, y, g);
        if (best.distance >= half_width + curb_width) return verge;
        if (best.distance >= half_width) {
            // Kerb stones with a darker joint now and then.
            Colour kerb{196, 192, 180};
            if (wrap(best.along * 6.0, 1.0) < 0.12) kerb = shade(kerb, 0.85);
            if (best.distance > half_width + curb_width * 0.6) kerb = shade(kerb, 0.9);
            return kerb;
        }
        const double n = ground_noise(g, 16, 2, 901u) - 0.5;
        Colour c = shade(Colour{84, 86, 92}, 1.0 + 0.16 * n);
        if (speck(x, y, 902u) < 0.05) c = shade(c, 0.86);
        // Wheel-worn lanes are slightly darker.
        if (best.distance > 0.16 && best.distance < 0.3) c = shade(c, 0.95);
        const bool in_crossing = junction && std::fabs(g.a) < half_width + 0.08 && std::fabs(g.b) < half_width + 0.08;
        const double phase = wrap(best.along / best.period, 1.0);
        if (!in_crossing && best.distance < dash_half_width && phase >= 0.25 && phase < 0.75)
            c = Colour{236, 226, 170};
        return c;
    });
    return p;
}

} // namespace gen
