// Pieces that rise above their diamond: forest, petrol station, building.
// Light comes from the left: tops brightest, faces looking down-left lit,
// faces looking down-right in shade.
#include "editor_pieces.h"
#include "ground.h"
#include "iso.h"
#include "numeric.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace gen {
namespace {

// Brightness factors for the two visible side faces; tops are drawn at full strength.
constexpr double left_light = 0.9;
constexpr double right_light = 0.66;

// Tall parts may rise anywhere above the diamond's middle row, but below it
// they stay inside the diamond, where the nearer cells would cover them.
bool may_paint(const Picture& p, int x, int y)
{
    const int top = p.height - ground_rows;
    if (!p.contains(x, y)) return false;
    return y < top + 16 || in_diamond(ground_at(x, y, top));
}

void paint(Picture& p, int x, int y, Colour c)
{
    if (may_paint(p, x, y)) p.set(x, y, c);
}

// Darkens the ground inside an ellipse around a tree's foot, its centre moved right by half of rx
// because the light comes from the left. It scales the colours already there, so the ground has to
// be painted first, and two overlapping shadows leave 0.7 * 0.7 = 0.49 of the brightness.
void ground_shadow(Picture& p, double a, double b, double rx, double ry)
{
    const int top = p.height - ground_rows;
    const Point c = project(a, b, 0, top);
    for (int y = top; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const double dx = (x + 0.5 - c.x - rx * 0.5) / rx, dy = (y + 0.5 - c.y) / ry;
            if (dx * dx + dy * dy < 1.0 && in_diamond(ground_at(x, y, top))) p.set(x, y, shade(p.get(x, y), 0.7));
        }
}

// Position is in ground coordinates, height and radius in pixels; seed varies the leaf pattern
// from tree to tree.
struct Tree {
    double a, b;
    double height;
    double radius;
    bool conifer;
    std::uint32_t seed;
};

// Paints the trunk and then the foliage over its upper part, each pixel going through paint so
// that nothing spills below the diamond. For the tree at (0, 0) in the forest tile the base is at
// (32, 64): the trunk takes columns 31 and 32 on rows 58 to 64, and the foliage leaves its lowest
// rows bare.
void draw_tree(Picture& p, const Tree& t)
{
    const int top = p.height - ground_rows;
    const Point base = project(t.a, t.b, 0, top);
    const Colour trunk{96, 66, 40};
    for (int y = static_cast<int>(base.y) - 6; y <= static_cast<int>(base.y); ++y)
        for (int x = static_cast<int>(base.x) - 1; x <= static_cast<int>(base.x); ++x)
            paint(p, x, y, x < base.x - 0.5 ? trunk : shade(trunk, 0.7));
    const Colour leaf = t.conifer ? Colour{36, 96, 52} : Colour{62, 122, 48};
    // Rows run from the tip down to 3 pixels above the foot.
    const int y0 = static_cast<int>(std::floor(base.y - t.height)), y1 = static_cast<int>(base.y) - 3;
    for (int y = y0; y <= y1; ++y) {
        for (int x = static_cast<int>(base.x - t.radius - 2); x <= static_cast<int>(base.x + t.radius + 2); ++x) {
            const double dx = x + 0.5 - base.x;
            const double h = base.y - (y + 0.5);   // height above the ground
            double r;
            double side;   // -1 lit edge .. 1 shaded edge
            if (t.conifer) {
                // Three tiers, each widening towards its foot.
                const double k = (h - 4.0) / (t.height - 4.0);
                if (k < 0 || k > 1) continue;
                // Within a tier the width shrinks upwards, then jumps back out at the next one. At
                // k = 0.4 the tier position is 0.2, so a radius of 10 gives 10 * 0.6 * 0.94 + 0.6
                // = 6.24.
                const double tier = wrap(k * 3.0, 1.0);
                // The added 0.6 keeps r above zero at the tip, where side divides by it.
                r = t.radius * (1.0 - k) * (0.7 + 0.3 * (1.0 - tier)) + 0.6;
                side = dx / r;
            } else {
                // A broadleaf crown is an ellipse whose outline wobbles by up to a tenth as the
                // noise shifts the cut-off between 0.9 and 1.1. For height 28 its centre lies 19.4
                // pixels above the ground.
                const double cy = 4.0 + t.height * 0.55;
                const double ry = t.height * 0.48;
                const double lumpy = 0.9 + 0.2 * noise(x * 0.4, y * 0.4, 64, 64, t.seed);
                const double nx = dx / t.radius, ny = (h - cy) / ry;
                if (nx * nx + ny * ny > lumpy * lumpy) continue;
                r = t.radius;
                // Height counts against side, so the upper left of the crown is brightest and the
                // lower right darkest.
                side = nx - ny * 0.6;
            }
            if (std::fabs(dx) > r) continue;
            const bool rim = std::fabs(dx) > r - 1.0;
            const double dapple = hash01(x, y, t.seed) - 0.5;
            // Side -1 gives a factor of 1.32 and side 1 gives 0.68, before the dapple adds or
            // takes up to 0.125.
            Colour c = shade(leaf, 1.0 - 0.32 * side + 0.25 * dapple);
            if (rim) c = shade(leaf, 0.55);
            // Highlights fall on about 8 in 100 pixels of the lit half, since dapple runs from
            // -0.5 to 0.5.
            if (!rim && dapple > 0.42 && side < 0) c = blend(c, Colour{150, 200, 110}, 0.5);
            paint(p, x, y, c);
        }
    }
}

// Adds grain of at most 2.5 percent either way. The hash is keyed on cells of the face, not on
// screen pixels, so the pattern belongs to the face.
Colour lit(Colour c, double factor, double s, double t, std::uint32_t seed)
{
    return shade(c, factor * (1.0 + 0.05 * (hash01(static_cast<int>(s * 97), static_cast<int>(t * 89), seed) - 0.5)));
}

// The painters capture by value because they outlive this call's parameters.
BoxPainters plain(Colour top, Colour side)
{
    return {[=](double, double) { return top; }, [=](double, double) { return shade(side, right_light); },
            [=](double, double) { return shade(side, left_light); }};
}

} // namespace

// Paints in layers: floor, then all the shadows, then the trees, so that no shadow darkens a tree
// already drawn.
Picture forest_tile()
{
    Picture p(tile_width, 80);
    fill_ground(p, [&](int x, int y, Ground g) {
        // The floor thins out to grass at the edges of the cell.
        const double edge = std::max(std::fabs(g.a), std::fabs(g.b));
        // The share of grass rises from the 0.82 line to the cell's edge: at 0.91 the threshold is
        // 0.09/0.18 = 0.5.
        const double keep = speck(x, y, 1201u);
        return edge > 0.82 && keep < (edge - 0.82) / 0.18 ? grass(1, x, y, g) : forest_floor(x, y, g);
    });
    std::vector<Tree> trees = {
        {-0.55, -0.5, 40, 9, true, 1},  {0.35, -0.6, 34, 8, true, 2},  {-0.62, 0.3, 28, 8.5, false, 3},
        {0.0, 0.0, 44, 10, true, 4},    {0.45, 0.2, 30, 8.5, false, 5}, {-0.15, 0.55, 36, 8, true, 6},
    };
    for (const Tree& t : trees) ground_shadow(p, t.a, t.b, 9, 4);
    // Screen rows grow with a + b, so this draws far trees first and lets nearer ones cover them.
    // Keep the sums distinct: std::sort leaves the order of ties open, and the output bytes could
    // then vary between libraries.
    std::sort(trees.begin(), trees.end(), [](const Tree& l, const Tree& r) { return l.a + l.b < r.a + r.b; });
    for (const Tree& t : trees) draw_tree(p, t);
    return p;
}

// Builds the station from boxes, and their order decides what hides what: kiosk, pumps, posts,
// canopy, then the sign in front. The painters capture locals by reference, which works because
// draw_box calls them before it returns.
Picture petrol_tile()
{
    Picture p(tile_width, 72);
    const int top = p.height - ground_rows;
    fill_ground(p, [&](int x, int y, Ground g) {
        if (std::max(std::fabs(g.a), std::fabs(g.b)) > 0.9) return grass(1, x, y, g);
        // Paving is the base; the bay test below replaces it on two stripes, where b is 0.56 to
        // 0.62 from the centre on either side and a runs from -0.15 to 0.85.
        Colour c = paving(x, y, g);
        // Painted bays by the pumps.
        if (std::fabs(g.b) < 0.62 && std::fabs(g.a - 0.35) < 0.5 && std::fabs(std::fabs(g.b) - 0.6) < 0.04)
            c = Colour{236, 230, 206};
        return c;
    });
    // Kiosk at the back, glass along its front.
    const Colour wall{226, 220, 206};
    draw_box(p, top, -0.85, -0.25, -0.85, 0.05, 0, 14,
             {[&](double s, double t) { return lit(Colour{196, 60, 52}, 1.0, s, t, 1301u); },
              [&](double s, double t) {
                  if (t > 0.2 && t < 0.78 && s > 0.12 && s < 0.88) return shade(Colour{110, 160, 196}, right_light);
                  return lit(wall, right_light, s, t, 1302u);
              },
              [&](double s, double t) {
                  // The glint is a slanted band where s + t/2 lies between 0.6 and 0.72. Glass on
                  // this lit face keeps its full colour, without left_light.
                  if (t > 0.2 && t < 0.78 && s > 0.15 && s < 0.85)
                      return s + t * 0.5 > 0.6 && s + t * 0.5 < 0.72 ? Colour{220, 236, 246} : Colour{120, 176, 212};
                  return lit(wall, left_light, s, t, 1303u);
              }});
    // Pumps under the canopy.
    const Colour pump{206, 40, 36};
    // The pump with the smaller b is farther away, so it comes first.
    for (double b : {-0.3, 0.3}) {
        draw_box(p, top, 0.25, 0.45, b - 0.08, b + 0.08, 0, 10,
                 {[&](double, double) { return Colour{236, 232, 224}; },
                  [&](double, double t) { return t > 0.55 && t < 0.8 ? Colour{40, 40, 44} : shade(pump, right_light); },
                  [&](double, double t) { return t > 0.55 && t < 0.8 ? Colour{250, 220, 90} : shade(pump, left_light); }});
    }
    // Canopy on four posts.
    for (double a : {-0.05, 0.75})
        for (double b : {-0.55, 0.55}) draw_box(p, top, a - 0.04, a + 0.04, b - 0.04, b + 0.04, 0, 20, plain({200, 200, 200}, {190, 190, 186}));
    // Starts at height 20, exactly where the posts end, and overhangs them on all sides.
    draw_box(p, top, -0.12, 0.82, -0.64, 0.64, 20, 25,
             {[&](double s, double t) {
                  return (s < 0.05 || s > 0.95 || t < 0.05 || t > 0.95) ? Colour{248, 248, 244}
                                                                         : lit(Colour{232, 232, 226}, 1.0, s, t, 1304u);
              },
              [&](double, double t) { return t < 0.45 ? shade(Colour{214, 48, 40}, right_light) : shade(Colour{250, 204, 60}, right_light); },
              [&](double, double t) { return t < 0.45 ? shade(Colour{214, 48, 40}, left_light) : shade(Colour{250, 204, 60}, left_light); }});
    // Price sign on a pole at the front corner.
    draw_box(p, top, -0.62, -0.56, 0.66, 0.72, 0, 28, plain({160, 160, 160}, {150, 150, 150}));
    // The panel begins at 26, two pixels below the pole's top at 28, and is wider than the pole,
    // so it covers the joint.
    draw_box(p, top, -0.66, -0.52, 0.56, 0.84, 26, 38,
             {[&](double, double) { return Colour{240, 240, 236}; },
              [&](double, double t) { return shade(t > 0.5 ? Colour{214, 48, 40} : Colour{250, 204, 60}, right_light); },
              [&](double s, double t) {
                  if (t > 0.55 && s > 0.2 && s < 0.8) return Colour{250, 250, 250};
                  return shade(t > 0.5 ? Colour{214, 48, 40} : Colour{250, 204, 60}, left_light);
              }});
    return p;
}

// Draws a five-storey block 60 pixels high on a paved cell with a grass rim, then the two roof
// boxes.
Picture building_tile()
{
    Picture p(tile_width, 104);
    const int top = p.height - ground_rows;
    fill_ground(p, [&](int x, int y, Ground g) {
        return std::max(std::fabs(g.a), std::fabs(g.b)) > 0.92 ? grass(1, x, y, g) : paving(x, y, g);
    });
    const Colour brick{178, 98, 72};
    const Colour trim{230, 214, 182};
    const double height = 60;
    const int floors = 5;
    // Makes the painter for one wall. The inner function copies what it uses, so it stays valid
    // inside BoxPainters. Its tests run in priority order: string course, door, window, then
    // brick.
    auto facade = [&](double light, int windows, bool door, std::uint32_t seed) {
        return [=](double s, double t) {
            // Each storey is 12 pixels high. For example t = 0.5 gives fz = 2.5, which is level 2,
            // halfway up, in the window band.
            const double fz = t * floors;
            const int level = static_cast<int>(fz);
            const double in_floor = fz - level;
            if (in_floor < 0.1) return shade(trim, light);   // string course
            const double ws = s * windows;
            const double in_bay = ws - std::floor(ws);
            const bool window = in_bay > 0.22 && in_bay < 0.78 && in_floor > 0.3 && in_floor < 0.86;
            // Has to come before the window test: with three bays the middle window spans almost
            // the same s range as the door and would otherwise replace it on the ground floor.
            if (door && level == 0 && std::fabs(s - 0.5) < 0.09 && in_floor > 0.1) return shade(Colour{70, 52, 40}, light);
            if (window) {
                // Keyed on storey and bay, so a whole window is either lit or dark; roughly a
                // quarter are lit.
                const bool lit_room = hash01(level, static_cast<int>(ws), seed) < 0.25;
                Colour glass = lit_room ? Colour{250, 226, 150} : Colour{86, 128, 170};
                if (!lit_room && in_bay + in_floor * 0.4 > 0.5 && in_bay + in_floor * 0.4 < 0.62) glass = Colour{170, 206, 230};
                // Glass dims less than brick: a light of 0.66 becomes 0.932.
                return shade(glass, 0.8 + 0.2 * light);
            }
            return lit(brick, light, s, t, seed);
        };
    };
    draw_box(p, top, -0.78, 0.78, -0.78, 0.78, 0, height,
             {[&](double s, double t) {
                  // The parapet is only a colour band on the flat roof and adds no height.
                  const bool parapet = s < 0.06 || s > 0.94 || t < 0.06 || t > 0.94;
                  return parapet ? trim : lit(Colour{128, 126, 122}, 1.0, s, t, 1401u);
              },
              facade(right_light, 3, false, 1402u), facade(left_light, 3, true, 1403u)});
    // Roof top plant room and a water tank.
    draw_box(p, top, -0.45, 0.05, -0.5, -0.05, height, height + 7, plain({150, 148, 142}, {190, 186, 178}));
    // Stands on the roof like the plant room, and is drawn after it because its a + b is larger,
    // which puts it nearer the viewer.
    draw_box(p, top, 0.2, 0.5, 0.15, 0.45, height, height + 10, plain({110, 120, 130}, {120, 132, 146}));
    return p;
}

} // namespace gen
