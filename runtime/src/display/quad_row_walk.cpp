#include "display/quad_row_walk.h"

#include <algorithm>

namespace rt::display {

namespace {

// Index of the first pixel whose centre lies at or right of v, kept within
// [lo, hi]: the rounding row_spans makes.
int first_centre_at_or_after(double v, int lo, int hi)
{
    const double c = v - 0.5;
    if (!(c > lo))
        return lo;
    if (c >= hi)
        return hi;
    const int i = static_cast<int>(c); // c is positive here: the cut is the floor
    return i < c ? i + 1 : i;
}

// Where an edge crosses the centre line yc of a row, as row_spans works it out.
double crossing(const EdgeTable::Edge& e, double yc) { return e.top_x + (yc - e.top_y) * e.slope; }

void sort_from_top(const EdgeTable::Edge** edges, int n)
{
    std::sort(edges, edges + n, [](const EdgeTable::Edge* a, const EdgeTable::Edge* b) { return a->top_y < b->top_y; });
}

} // namespace

void start_row_walk(const EdgeTable& edges, int screen_width, RowWalk& walk)
{
    walk.edges = &edges;
    walk.screen_width = screen_width;
    walk.downs = walk.ups = walk.at_down = walk.at_up = 0;
    // The edges lie in the order of the quad's corners: running down once and
    // up once, their directions change twice round the quad. The edges of each
    // run then meet end to end, so that each row centre between the quad's top
    // and bottom lies in exactly one edge of each.
    int changes = 0;
    for (int i = 0; i < edges.count; ++i)
        changes += edges.edges[i].dir != edges.edges[(i + 1) % edges.count].dir;
    walk.two_runs = edges.count >= 2 && changes == 2;
    if (!walk.two_runs)
        return;
    for (int i = 0; i < edges.count; ++i) {
        const EdgeTable::Edge& e = edges.edges[i];
        if (e.dir > 0)
            walk.down[walk.downs++] = &e;
        else
            walk.up[walk.ups++] = &e;
    }
    sort_from_top(walk.down, walk.downs);
    sort_from_top(walk.up, walk.ups);
}

int walk_row(RowWalk& walk, int y, int begin[MAX_ROW_SPANS], int end[MAX_ROW_SPANS])
{
    if (!walk.two_runs)
        return row_spans(*walk.edges, y, walk.screen_width, begin, end);
    const double yc = y + 0.5;
    while (walk.at_down + 1 < walk.downs && yc >= walk.down[walk.at_down]->bottom_y)
        ++walk.at_down;
    while (walk.at_up + 1 < walk.ups && yc >= walk.up[walk.at_up]->bottom_y)
        ++walk.at_up;
    const double a = crossing(*walk.down[walk.at_down], yc), b = crossing(*walk.up[walk.at_up], yc);
    const int left = first_centre_at_or_after(std::min(a, b), 0, walk.screen_width);
    const int right = first_centre_at_or_after(std::max(a, b), 0, walk.screen_width);
    if (right <= left)
        return 0;
    begin[0] = left;
    end[0] = right;
    return 1;
}

} // namespace rt::display
