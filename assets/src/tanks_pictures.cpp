// Tanks seen from straight above: tracks with cleats, a hull with camouflage,
// glacis, hatches, engine grille and the exhaust pipes where the type's
// exhaust points lie; a turret with mantlet, barrel and cupola. Light from
// the top left.
#include "numeric.h"
#include "tank_pieces.h"

#include <cmath>

namespace gen {
namespace {

struct Paint {
    Colour body;
    Colour camo;
    double camo_amount;   // share of the surface in the second colour
    // Also decides whether the hull carries spare track links on its glacis.
    bool boxy_turret;
};

// The cases follow the order of tank_designs. Hull and turret both take their paint here, so they
// match; any index past 4 gets the last paint.
Paint paint_of(int design)
{
    switch (design) {
    case 0: return {{104, 116, 62}, {66, 78, 42}, 0.35, false};
    case 1: return {{200, 174, 116}, {156, 128, 84}, 0.3, false};
    case 2: return {{112, 116, 120}, {78, 82, 88}, 0.25, true};
    case 3: return {{146, 98, 62}, {88, 96, 56}, 0.4, true};
    case 4: return {{214, 218, 216}, {132, 138, 142}, 0.3, false};
    default: return {{58, 90, 64}, {34, 50, 40}, 0.45, true};
    }
}

// Gives exactly 0 or 1, so the blend picks one colour or the other and the patches have hard
// edges. A larger amount lowers the threshold: 0.35 paints the second colour where the noise
// exceeds 0.5.
double camo_mask(int x, int y, std::uint32_t seed, double amount)
{
    const double n = fractal(x / 9.0, y / 9.0, 64, 64, 2, seed);
    return n > 1.0 - amount - 0.15 ? 1.0 : 0.0;
}

// Darkens drawn pixels that touch magenta or the picture's border. It has to run after all other
// drawing, since it finds the silhouette from what is already there; the copy keeps every test on
// the picture as it was before inking.
void outline(Picture& p, Colour ink)
{
    Picture copy = p;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            if (copy.is_magenta(x, y)) continue;
            // The border tests come first so that the neighbour reads are skipped where a
            // neighbour would lie outside the picture.
            const bool edge = x == 0 || y == 0 || x == p.width - 1 || y == p.height - 1 || copy.is_magenta(x - 1, y) ||
                              copy.is_magenta(x + 1, y) || copy.is_magenta(x, y - 1) || copy.is_magenta(x, y + 1);
            if (edge) p.set(x, y, blend(copy.get(x, y), ink, 0.7));
        }
}

// The centre is given in pixel-edge coordinates, hence the 0.5 added to reach each pixel's middle.
// Positive relief brightens the top left and darkens the bottom right; zero gives a flat colour.
void disc(Picture& p, double cx, double cy, double r, Colour c, double relief)
{
    for (int y = static_cast<int>(cy - r - 1); y <= static_cast<int>(cy + r + 1); ++y)
        for (int x = static_cast<int>(cx - r - 1); x <= static_cast<int>(cx + r + 1); ++x) {
            const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
            if (dx * dx + dy * dy > r * r) continue;
            p.set(x, y, shade(c, 1.0 - relief * (dx + dy) / (r + 0.01)));
        }
}

} // namespace

// The design indexes the table directly, so it must be 0 to 5. Parts are painted from the bottom
// up, each covering what lies beneath.
Picture hull_picture(int design)
{
    const TankDesign& d = tank_designs[design];
    const Paint paint = paint_of(design);
    const int w = d.hull_width, h = d.hull_height;
    const int track = static_cast<int>(std::lround(w * 0.21));
    Picture p(w, h);
    const std::uint32_t seed = 3000u + static_cast<std::uint32_t>(design) * 17u;

    // Tracks, with rounded ends.
    for (int y = 1; y < h - 1; ++y)
        for (int x = 0; x < w; ++x) {
            const bool left = x < track, right = x >= w - track;
            if (!left && !right) continue;
            // Counts outwards from the hull on both sides: 0 is next to the hull, track - 1 the
            // outer rim. One rule can then shape both tracks.
            const int inner = left ? track - 1 - x : x - (w - track);
            const bool end = y < 3 || y > h - 4;
            // Rounds the outer corners: the two end rows lose their outermost pixel, and the very
            // last row loses the next one as well.
            if (end && (inner == track - 1 || ((y == 1 || y == h - 2) && inner >= track - 2))) continue;
            Colour c{50, 50, 48};
            // A cleat repeats every four rows, a light row followed by a dark one. The right track
            // is shifted by two rows against the left.
            const int phase = wrap(y + (left ? 0 : 2), 4);
            if (phase == 0) c = Colour{84, 82, 76};
            else if (phase == 1) c = Colour{30, 30, 28};
            if (inner == 0) c = shade(c, 0.7);   // next to the hull
            p.set(x, y, c);
        }

    // Hull body over the inner halves of the tracks.
    const int bx0 = track - 2, bx1 = w - track + 2, by0 = 3, by1 = h - 3;
    // For a hull 84 high the glacis ends at row 3 + 13 = 16 and the engine deck starts at row 55.
    const int glacis = by0 + static_cast<int>(h * 0.16);
    const int deck = static_cast<int>(h * 0.66);
    for (int y = by0; y < by1; ++y)
        for (int x = bx0; x < bx1; ++x) {
            // The four corner pixels are skipped, so the track already painted there shows through
            // and the body looks rounded.
            if ((y == by0 || y == by1 - 1) && (x == bx0 || x == bx1 - 1)) continue;
            Colour c = blend(paint.body, paint.camo, camo_mask(x, y, seed, paint.camo_amount));
            c = shade(c, 1.0 + 0.05 * (hash01(x, y, seed + 1) - 0.5));
            if (y < glacis) c = shade(c, 1.14);
            if (y == glacis) c = shade(c, 0.7);
            if (y == deck) c = shade(c, 0.75);
            // These factors multiply with the earlier ones: the front edge of the glacis gets 1.14
            // * 1.25, about 1.43.
            if (x == bx0 || y == by0) c = shade(c, 1.25);
            if (x == bx1 - 1 || y == by1 - 1) c = shade(c, 0.65);
            p.set(x, y, c);
        }
    // Headlights and the driver's hatch on the glacis.
    for (int y = by0 + 1; y < by0 + 3; ++y)
        for (int dx = 0; dx < 2; ++dx) {
            p.set(bx0 + 1 + dx, y, Colour{250, 238, 170});
            p.set(bx1 - 3 + dx, y, Colour{250, 238, 170});
        }
    const double hatch_x = w / 2.0 - w * 0.14, hatch_y = glacis + h * 0.08;
    // The darker disc, one pixel larger, goes first and remains visible as a rim around the hatch.
    disc(p, hatch_x, hatch_y, w * 0.075 + 1, shade(paint.body, 0.7), 0.1);
    disc(p, hatch_x, hatch_y, w * 0.075, shade(paint.body, 1.05), 0.25);
    // Engine grille on the rear deck.
    const int gx0 = static_cast<int>(w / 2.0 - w * 0.2), gx1 = static_cast<int>(w / 2.0 + w * 0.2);
    for (int y = deck + 3; y < by1 - 4; ++y)
        for (int x = gx0; x < gx1; ++x) p.set(x, y, y % 2 ? Colour{36, 38, 34} : shade(paint.body, 0.8));
    // Spare track links across the glacis of the heavier types.
    if (paint.boxy_turret) {
        // The links fill three rows and leave one row of glacis free above the dark crease.
        const int ly = glacis - 4;
        for (int x = static_cast<int>(w * 0.3); x < static_cast<int>(w * 0.7); ++x)
            for (int y = ly; y < ly + 3; ++y) p.set(x, y, wrap(x, 4) == 0 ? Colour{30, 30, 28} : Colour{70, 68, 62});
    }
    // A tow cable coiled along the left fender.
    for (int y = glacis + 4; y < deck - 2; ++y) p.set(bx0 + 2, y, wrap(y, 3) == 0 ? Colour{40, 36, 30} : Colour{92, 84, 70});
    // Exhaust pipes where the description puts the exhaust points (heading 0:
    // angle 90 is straight behind the centre): a silencer on the deck and
    // the sooty outlet.
    for (int i = 0; i < d.exhaust_count && i < 4; ++i) {
        // Rows grow downwards, so a positive sine points to the rear. Sanglier's 39 pixels at 72
        // degrees land near (44, 79) in its 64 x 84 picture, and 108 degrees mirrors that to x =
        // 20.
        const double ex = w / 2.0 + d.exhausts[i].distance * cosine_deg(d.exhausts[i].angle);
        const double ey = h / 2.0 + d.exhausts[i].distance * sine_deg(d.exhausts[i].angle);
        // The silencer is five columns wide and eight rows long, ending at the outlet's row; the
        // outlet is drawn afterwards so that it stays on top.
        for (int y = static_cast<int>(ey) - 7; y <= static_cast<int>(ey); ++y)
            for (int x = static_cast<int>(ex) - 2; x <= static_cast<int>(ex) + 2; ++x) {
                const double across = (x + 0.5 - ex) / 2.5;
                p.set(x, y, shade(Colour{96, 90, 82}, 1.1 - 0.45 * across));
            }
        disc(p, ex, ey, 1.8, Colour{18, 16, 14}, 0.0);
    }
    outline(p, Colour{16, 18, 14});
    return p;
}

// The doubled size leaves room for the barrel, which reaches 0.82 of the hull height from the
// pivot, well past the hull's front at 0.5. The design must be a valid table index, as for the
// hull.
Picture turret_picture(int design)
{
    const TankDesign& d = tank_designs[design];
    const Paint paint = paint_of(design);
    const int w = 2 * d.hull_width, h = 2 * d.hull_height;
    const double cx = w / 2.0, cy = h / 2.0;
    const double rx = d.hull_width * 0.34, ry = d.hull_height * 0.27;
    const std::uint32_t seed = 3500u + static_cast<std::uint32_t>(design) * 17u;
    Picture p(w, h);

    // Barrel first, so that the turret sits over its root.
    const double barrel_half = std::max(2.0, d.hull_width / 20.0);
    const int tip = static_cast<int>(std::lround(cy - d.hull_height * 0.82));
    for (int y = tip; y < static_cast<int>(cy); ++y)
        for (int x = static_cast<int>(cx - barrel_half - 2); x < static_cast<int>(cx + barrel_half + 2); ++x) {
            // The first five rows are one pixel wider on each side and have a dark slot in their
            // third row.
            const bool brake = y < tip + 5;
            const double half = brake ? barrel_half + 1.0 : barrel_half;
            const double dx = x + 0.5 - cx;
            if (std::fabs(dx) > half) continue;
            Colour c = shade(paint.body, 0.82 - 0.3 * dx / half);
            if (brake && (y == tip + 2)) c = Colour{30, 30, 28};
            p.set(x, y, c);
        }
    // Turret body: rounded, or a squarer cast shape.
    for (int y = static_cast<int>(cy - ry - 1); y <= static_cast<int>(cy + ry + 1); ++y)
        for (int x = static_cast<int>(cx - rx - 1); x <= static_cast<int>(cx + rx + 1); ++x) {
            const double nx = (x + 0.5 - cx) / rx, ny = (y + 0.5 - cy) / ry;
            const double nx2 = nx * nx, ny2 = ny * ny;
            // Fourth powers push the outline into the corners: the point (0.8, 0.8) gives 1.28
            // with squares and falls outside, but 0.82 with fourth powers and stays inside.
            const double r = paint.boxy_turret ? nx2 * nx2 + ny2 * ny2 : nx2 + ny2;
            if (r > 1.0) continue;
            Colour c = blend(paint.body, paint.camo, camo_mask(x, y, seed, paint.camo_amount));
            // Shading starts at r = 0.55 and is full at the rim, where the lower right drops to
            // 0.78 and the upper left rises to 1.26.
            const double rim = clamp((r - 0.55) / 0.45, 0.0, 1.0);
            c = shade(c, 1.08 - 0.3 * rim * (nx + ny > 0 ? 1.0 : -0.6));
            p.set(x, y, c);
        }
    // Mantlet at the barrel's root.
    for (int y = static_cast<int>(cy - ry - 2); y < static_cast<int>(cy - ry + 4); ++y)
        for (int x = static_cast<int>(cx - barrel_half - 3); x < static_cast<int>(cx + barrel_half + 3); ++x)
            p.set(x, y, shade(paint.body, y < cy - ry ? 0.95 : 0.75));
    // Commander's cupola and the loader's hatch.
    disc(p, cx + rx * 0.4, cy + ry * 0.22, d.hull_width * 0.11, shade(paint.body, 0.7), 0.2);
    disc(p, cx + rx * 0.4, cy + ry * 0.22, d.hull_width * 0.08, shade(paint.body, 1.1), 0.3);
    // The loader's hatch lies left of the centre line, opposite the cupola, with its first row lit
    // as an edge.
    for (int y = static_cast<int>(cy); y < static_cast<int>(cy + ry * 0.45); ++y)
        for (int x = static_cast<int>(cx - rx * 0.6); x < static_cast<int>(cx - rx * 0.2); ++x)
            p.set(x, y, shade(paint.body, y == static_cast<int>(cy) ? 1.25 : 0.92));
    // Stowage rack at the back and an antenna base.
    for (int x = static_cast<int>(cx - rx * 0.55); x < static_cast<int>(cx + rx * 0.55); ++x) {
        // A rail with a dot above it at every third column; 0.55 and 0.82 keep its ends just
        // inside the round outline, as their squares sum to 0.97.
        p.set(x, static_cast<int>(cy + ry * 0.82), Colour{40, 40, 36});
        if (x % 3 == 0) p.set(x, static_cast<int>(cy + ry * 0.72), Colour{40, 40, 36});
    }
    disc(p, cx - rx * 0.55, cy + ry * 0.55, 1.3, Colour{30, 30, 30}, 0.0);
    outline(p, Colour{16, 18, 14});
    return p;
}

std::string tank_description(const TankDesign& d)
{
    // Written with CR LF line ends; on every line but the first only the text
    // before the first "|" counts, the rest says what the line is.
    std::string t;
    auto line = [&](const std::string& s) { t += s + "\r\n"; };
    line(std::string(d.name) + "|" + std::to_string(d.rank));
    line("Fiche de char|format 1");
    line(std::to_string(d.hull_width) + "x" + std::to_string(d.hull_height) + "|taille du chassis");
    line("Chassis.png|image du chassis");
    line("Tourelle.png|image de la tourelle");
    line(std::to_string(d.pair_count) + "|nombre de rapports");
    // At least one and at most four pairs are written, so Lynx with a count of 0 still gets one,
    // at its full speed.
    const int pairs = d.pair_count < 1 ? 1 : (d.pair_count > 4 ? 4 : d.pair_count);
    for (int i = 1; i <= pairs; ++i) {
        // Multiplying before dividing keeps the steps even and the last one exact: a speed of 5
        // over 3 pairs gives 1, 3, 5.
        line(std::to_string(d.max_speed * i / pairs) + "|rapport " + std::to_string(i) + " : vitesse");
        line(std::to_string(100 - 15 * i) + "|rapport " + std::to_string(i) + " : couple");
    }
    line(std::to_string(d.max_speed) + "|vitesse maximale");
    // The power is kept as text because std::to_string would write 1.5 as 1.500000.
    line(std::string(d.power_text) + "|puissance");
    line(std::to_string(d.exhaust_count) + "|nombre de pots d'echappement");
    // The limit of 4 is the size of the exhausts array. Each point takes two lines, distance
    // before angle.
    for (int i = 0; i < d.exhaust_count && i < 4; ++i) {
        line(std::to_string(d.exhausts[i].distance) + "|pot " + std::to_string(i + 1) + " : distance");
        line(std::to_string(d.exhausts[i].angle) + "|pot " + std::to_string(i + 1) + " : angle");
    }
    line("0|fin");
    return t;
}

} // namespace gen
