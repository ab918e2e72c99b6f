#include "display/quad_geometry.h"

#include <algorithm>
#include <cmath>

namespace rt::display {

namespace {

// Cosine and sine of a clockwise angle in degrees, exact for quarter turns.
void turn(double degrees, double& c, double& s)
{
    double a = std::fmod(degrees, 360.0);
    if (a < 0.0)
        a += 360.0;
    if (a == 0.0) {
        c = 1.0, s = 0.0;
    } else if (a == 90.0) {
        c = 0.0, s = 1.0;
    } else if (a == 180.0) {
        c = -1.0, s = 0.0;
    } else if (a == 270.0) {
        c = 0.0, s = -1.0;
    } else {
        const double r = a * (3.14159265358979323846 / 180.0);
        c = std::cos(r);
        s = std::sin(r);
    }
}

// The rotated, zoomed rectangle: the inverse map is built directly, so it is exact.
bool place_rectangle(const Quad& q, int tw, int th, double ox, double oy, Placement& p)
{
    const double w = q.width, h = q.height;
    if (w == 0.0 || h == 0.0)
        return false;
    double c, s;
    turn(q.angle, c, s);
    const double cx = ox + w / 2.0, cy = oy + h / 2.0;
    const double us[4] = {-0.5, 0.5, 0.5, -0.5};
    const double vs[4] = {-0.5, -0.5, 0.5, 0.5};
    for (int i = 0; i < 4; ++i) {
        const double lx = us[i] * w, ly = vs[i] * h;
        p.x[i] = cx + c * lx - s * ly;
        p.y[i] = cy + s * lx + c * ly;
    }
    const double sx = tw / w, sy = th / h;
    p.m[0] = c * sx;
    p.m[1] = s * sx;
    p.m[2] = -(c * cx + s * cy) * sx + tw / 2.0;
    p.m[3] = -s * sy;
    p.m[4] = c * sy;
    p.m[5] = (s * cx - c * cy) * sy + th / 2.0;
    p.m[6] = 0.0, p.m[7] = 0.0, p.m[8] = 1.0;
    p.affine = true;
    return true;
}

// Free corners: the projective map of the unit square onto them, inverted.
bool place_corners(const Quad& q, int tw, int th, double ox, double oy, Placement& p)
{
    for (int i = 0; i < 4; ++i) {
        p.x[i] = static_cast<double>(q.corner_x[i]) + ox;
        p.y[i] = static_cast<double>(q.corner_y[i]) + oy;
    }
    const double* x = p.x;
    const double* y = p.y;
    // Forward map (u, v) -> ((a u + b v + c) / W, (d u + e v + f) / W), W = g u + h v + 1.
    double a, b, c, d, e, f, g, h;
    const double sx = x[0] - x[1] + x[2] - x[3];
    const double sy = y[0] - y[1] + y[2] - y[3];
    if (sx == 0.0 && sy == 0.0) {
        g = 0.0, h = 0.0;
    } else {
        const double dx1 = x[1] - x[2], dx2 = x[3] - x[2];
        const double dy1 = y[1] - y[2], dy2 = y[3] - y[2];
        const double den = dx1 * dy2 - dx2 * dy1;
        if (den == 0.0)
            return false;
        g = (sx * dy2 - dx2 * sy) / den;
        h = (dx1 * sy - sx * dy1) / den;
    }
    a = x[1] - x[0] + g * x[1];
    b = x[3] - x[0] + h * x[3];
    c = x[0];
    d = y[1] - y[0] + g * y[1];
    e = y[3] - y[0] + h * y[3];
    f = y[0];
    // Adjugate of [[a b c] [d e f] [g h 1]]: screen -> (u, v) up to a common factor.
    double inv[9] = {
        e - f * h, c * h - b,     b * f - c * e,
        f * g - d, a - c * g,     c * d - a * f,
        d * h - e * g, b * g - a * h, a * e - b * d,
    };
    const double det = a * (e - f * h) - b * (d - f * g) + c * (d * h - e * g);
    if (det == 0.0 || !std::isfinite(det))
        return false;
    // Scale so that w is 1 (positive) at the corners' mean, which lies inside a convex quad.
    const double mx = (x[0] + x[1] + x[2] + x[3]) / 4.0, my = (y[0] + y[1] + y[2] + y[3]) / 4.0;
    const double wc = inv[6] * mx + inv[7] * my + inv[8];
    if (wc == 0.0 || !std::isfinite(wc))
        return false;
    for (double& v : inv)
        v /= wc;
    for (int i = 0; i < 3; ++i) {
        p.m[i] = inv[i] * tw;
        p.m[3 + i] = inv[3 + i] * th;
        p.m[6 + i] = inv[6 + i];
    }
    p.affine = g == 0.0 && h == 0.0;
    if (p.affine) {
        p.m[6] = 0.0, p.m[7] = 0.0, p.m[8] = 1.0;
    }
    return true;
}

} // namespace

bool place_quad(const Quad& q, int tw, int th, double ox, double oy, Placement& out)
{
    if (tw <= 0 || th <= 0)
        return false;
    if (!std::isfinite(ox) || !std::isfinite(oy))
        return false;
    const bool placed = q.free_corners ? place_corners(q, tw, th, ox, oy, out) : place_rectangle(q, tw, th, ox, oy, out);
    if (!placed)
        return false;
    double area2 = 0.0;
    for (int i = 0; i < 4; ++i) {
        if (!std::isfinite(out.x[i]) || !std::isfinite(out.y[i]))
            return false;
        const int j = (i + 1) & 3;
        area2 += out.x[i] * out.y[j] - out.x[j] * out.y[i];
    }
    for (double v : out.m)
        if (!std::isfinite(v))
            return false;
    return area2 > 0.0;
}


void build_edges(const Placement& p, int screen_height, EdgeTable& out)
{
    out.count = 0;
    double top = p.y[0], bottom = p.y[0];
    for (int i = 0; i < 4; ++i) {
        const int j = (i + 1) & 3;
        top = std::min(top, p.y[i]);
        bottom = std::max(bottom, p.y[i]);
        if (p.y[i] == p.y[j])
            continue; // a horizontal edge crosses no row centre
        EdgeTable::Edge& e = out.edges[out.count++];
        // Always computed from the upper end so that two quads sharing an edge cross it at the same x.
        const bool down = p.y[j] > p.y[i];
        const int u = down ? i : j, l = down ? j : i;
        e.top_x = p.x[u];
        e.top_y = p.y[u];
        e.bottom_y = p.y[l];
        e.slope = (p.x[l] - p.x[u]) / (p.y[l] - p.y[u]);
        e.dir = down ? 1 : -1;
    }
    out.first_row = first_centre_at_or_after(top, 0, screen_height);
    out.end_row = first_centre_at_or_after(bottom, 0, screen_height);
}

int row_spans(const EdgeTable& t, int y, int screen_width, int begin[MAX_ROW_SPANS], int end[MAX_ROW_SPANS])
{
    const double yc = y + 0.5;
    double xs[4];
    int dirs[4];
    int n = 0;
    for (int i = 0; i < t.count; ++i) {
        const EdgeTable::Edge& e = t.edges[i];
        if (yc < e.top_y || yc >= e.bottom_y)
            continue;
        const double x = e.top_x + (yc - e.top_y) * e.slope;
        int k = n++;
        while (k > 0 && xs[k - 1] > x) {
            xs[k] = xs[k - 1];
            dirs[k] = dirs[k - 1];
            --k;
        }
        xs[k] = x;
        dirs[k] = e.dir;
    }
    int spans = 0;
    int winding = 0;
    for (int k = 0; k + 1 < n; ++k) {
        winding += dirs[k];
        if (winding == 0)
            continue;
        const int b = first_centre_at_or_after(xs[k], 0, screen_width);
        const int e = first_centre_at_or_after(xs[k + 1], 0, screen_width);
        if (e <= b)
            continue;
        if (spans > 0 && end[spans - 1] == b) {
            end[spans - 1] = e; // touching lobes of a crossed quad
        } else if (spans < MAX_ROW_SPANS) {
            begin[spans] = b;
            end[spans] = e;
            ++spans;
        }
    }
    return spans;
}

} // namespace rt::display
