#include "display/quad_row_walk.h"

#include <algorithm>

namespace rt::display {

namespace {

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

} // namespace rt::display
