// The spans of a quad's rows, walked down the screen one row after another.
// A quad whose edges run down once and up once (every convex quad, and a
// crossed one whose corners rise and fall once) crosses each row with one
// edge of each run, its one span between them: stepping from edge to edge as
// the rows pass spares the search that row_spans makes for every row. Other
// quads take row_spans. Either way the spans are row_spans' own.
#pragma once

#include "display/quad_geometry.h"

namespace rt::display {

struct RowWalk {
    const EdgeTable* edges = nullptr;
    int screen_width = 0;
    bool two_runs = false;          // false: each row asks row_spans
    const EdgeTable::Edge* down[4]; // the edges of each run, from the top
    const EdgeTable::Edge* up[4];
    int downs = 0, ups = 0;
    int at_down = 0, at_up = 0;     // the edges crossing the last row walked
};

// Starts a walk over the rows of edges (at any row, then downwards).
void start_row_walk(const EdgeTable& edges, int screen_width, RowWalk& walk);

// The spans of row y, as row_spans gives them; y never goes back up the
// screen and lies in [edges.first_row, edges.end_row). Inline, being done
// for every row.
inline int walk_row(RowWalk& walk, int y, int begin[MAX_ROW_SPANS], int end[MAX_ROW_SPANS])
{
    if (!walk.two_runs)
        return row_spans(*walk.edges, y, walk.screen_width, begin, end);
    const double yc = y + 0.5;
    while (walk.at_down + 1 < walk.downs && yc >= walk.down[walk.at_down]->bottom_y)
        ++walk.at_down;
    while (walk.at_up + 1 < walk.ups && yc >= walk.up[walk.at_up]->bottom_y)
        ++walk.at_up;
    // Where each edge crosses the row's centre line, as row_spans works it out.
    const EdgeTable::Edge& d = *walk.down[walk.at_down];
    const EdgeTable::Edge& u = *walk.up[walk.at_up];
    const double a = d.top_x + (yc - d.top_y) * d.slope, b = u.top_x + (yc - u.top_y) * u.slope;
    const int left = first_centre_at_or_after(a < b ? a : b, 0, walk.screen_width);
    const int right = first_centre_at_or_after(a < b ? b : a, 0, walk.screen_width);
    if (right <= left)
        return 0;
    begin[0] = left;
    end[0] = right;
    return 1;
}

} // namespace rt::display
