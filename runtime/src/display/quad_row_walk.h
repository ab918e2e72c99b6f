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
// screen and lies in [edges.first_row, edges.end_row).
int walk_row(RowWalk& walk, int y, int begin[MAX_ROW_SPANS], int end[MAX_ROW_SPANS]);

} // namespace rt::display
