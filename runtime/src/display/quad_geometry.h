// Where a quad lands on the screen: its four corners, the map from screen
// points back to texel coordinates, and the pixel spans it covers.
#pragma once

#include "display/quad_state.h"

namespace rt::display {

// A quad placed on the screen. Texel coordinates (s, t) of a screen point (X, Y)
// are s = (m[0]X + m[1]Y + m[2]) / w and t = (m[3]X + m[4]Y + m[5]) / w with
// w = m[6]X + m[7]Y + m[8]; texel i covers [i, i + 1). When affine, w is 1.
struct Placement {
    double x[4], y[4]; // corners showing texture (0,0), (1,0), (1,1), (0,1)
    double m[9];
    bool affine = true;
};

// Places quad q offset by (ox, oy) over a texture of tw x th texels. False
// when nothing is to be drawn: corners anticlockwise on the screen (y down),
// a degenerate or non-finite quad, or an empty texture.
bool place_quad(const Quad& q, int tw, int th, double ox, double oy, Placement& out);

// The edges of a placed quad, ready to be crossed by pixel rows.
struct EdgeTable {
    struct Edge {
        double top_x, top_y;   // upper end
        double bottom_y;
        double slope;          // dx / dy
        int dir;               // +1 running down the screen, -1 up
    };
    Edge edges[4];
    int count = 0;
    int first_row = 0;         // rows whose centres lie inside the quad's height, clipped
    int end_row = 0;
};
void build_edges(const Placement& p, int screen_height, EdgeTable& out);

// Index of the first pixel whose centre lies at or right of v, kept within
// [lo, hi]: the rounding row_spans makes.
inline int first_centre_at_or_after(double v, int lo, int hi)
{
    const double c = v - 0.5;
    if (!(c > lo))
        return lo;
    if (c >= hi)
        return hi;
    const int i = static_cast<int>(c); // c is positive here: the cut is the floor
    return i < c ? i + 1 : i;
}

// The spans of pixel row y whose centres lie inside the quad (non-zero winding;
// a centre on a left or top edge is inside, on a right or bottom edge outside),
// clipped to 0..screen_width. Writes [begin, end) pairs; returns their number.
constexpr int MAX_ROW_SPANS = 3;
int row_spans(const EdgeTable& e, int y, int screen_width, int begin[MAX_ROW_SPANS], int end[MAX_ROW_SPANS]);

} // namespace rt::display
