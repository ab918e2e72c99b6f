// The walk down a quad's rows gives, row for row, the spans that row_spans
// finds by searching the edges: over many random turned rectangles and free
// quads (convex, concave, crossed, with level edges), on screens that clip
// them, and from any band's first row.
#include "display/quad_geometry.h"
#include "display/quad_row_walk.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using rt::display::EdgeTable;
using rt::display::MAX_ROW_SPANS;
using rt::display::Placement;
using rt::display::Quad;
using rt::display::RowWalk;

constexpr int SCREEN_W = 320, SCREEN_H = 240;

// Walks rows [y0, edges.end_row) and compares every row with row_spans;
// returns whether the walk stepped along its edges.
bool walk_matches_search(const EdgeTable& edges, int y0)
{
    RowWalk walk;
    rt::display::start_row_walk(edges, SCREEN_W, walk);
    for (int y = y0; y < edges.end_row; ++y) {
        int begin[MAX_ROW_SPANS], end[MAX_ROW_SPANS], walked_begin[MAX_ROW_SPANS], walked_end[MAX_ROW_SPANS];
        const int spans = rt::display::row_spans(edges, y, SCREEN_W, begin, end);
        const int walked = rt::display::walk_row(walk, y, walked_begin, walked_end);
        EXPECT_EQ(walked, spans) << "row " << y;
        if (walked != spans)
            return walk.two_runs;
        for (int k = 0; k < spans; ++k) {
            EXPECT_EQ(walked_begin[k], begin[k]) << "row " << y << " span " << k;
            EXPECT_EQ(walked_end[k], end[k]) << "row " << y << " span " << k;
        }
    }
    return walk.two_runs;
}

class RowWalkTest : public ::testing::Test {
protected:
    std::mt19937 random{28};
    float between(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); }
    int below(int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); }

    // Compares the walk over the quad's rows from its first row and from a
    // random row inside; false when the quad is not drawn at all.
    bool check(const Quad& q, double ox, double oy, bool& stepped)
    {
        Placement place;
        if (!rt::display::place_quad(q, 64, 48, ox, oy, place))
            return false;
        EdgeTable edges;
        rt::display::build_edges(place, SCREEN_H, edges);
        if (edges.first_row >= edges.end_row)
            return false;
        stepped = walk_matches_search(edges, edges.first_row);
        walk_matches_search(edges, edges.first_row + below(edges.end_row - edges.first_row));
        return true;
    }
};

TEST_F(RowWalkTest, TurnedRectanglesStepAlongTheirEdgesWithTheSearchedSpans)
{
    int drawn = 0;
    for (int i = 0; i < 4000 && !HasFailure(); ++i) {
        Quad q;
        q.sprite = 1;
        // Sizes from a sliver to wider than the screen; every fourth angle a
        // whole number of degrees, some of them quarter turns.
        q.width = i % 5 == 0 ? between(0.05f, 3.0f) : between(1.0f, 400.0f);
        q.height = i % 7 == 0 ? between(0.05f, 3.0f) : between(1.0f, 400.0f);
        q.angle = i % 4 == 0 ? static_cast<float>(below(8) * 45 + below(2) * below(360)) : between(-720.0f, 720.0f);
        // Fractional offsets, and whole pixels and half pixels where corners fall on row centres.
        double ox = between(-200.0f, 400.0f), oy = between(-200.0f, 300.0f);
        if (i % 3 == 1)
            ox = static_cast<int>(ox), oy = static_cast<int>(oy) + 0.5;
        bool stepped = false;
        if (!check(q, ox, oy, stepped))
            continue;
        ++drawn;
        EXPECT_TRUE(stepped) << "a turned rectangle has two runs of edges";
    }
    EXPECT_GT(drawn, 1000);
}

TEST_F(RowWalkTest, FreeQuadsOfEveryShapeGiveTheSearchedSpans)
{
    int stepped_quads = 0, searched_quads = 0;
    for (int i = 0; i < 20000 && !HasFailure(); ++i) {
        Quad q;
        q.sprite = 1;
        q.free_corners = true;
        for (int c = 0; c < 4; ++c) {
            // Corners on a coarse grid share rows and columns often: level
            // edges, corners on row centres, crossed and folded quads.
            if (i % 2 == 0) {
                q.corner_x[c] = static_cast<float>(below(12) * 30 - 30) + (i % 4 == 0 ? 0.5f : 0.0f);
                q.corner_y[c] = static_cast<float>(below(10) * 30 - 30) + (i % 4 == 0 ? 0.5f : 0.0f);
            } else {
                q.corner_x[c] = between(-100.0f, 420.0f);
                q.corner_y[c] = between(-100.0f, 340.0f);
            }
        }
        bool stepped = false;
        if (!check(q, 0.0, 0.0, stepped))
            continue;
        ++(stepped ? stepped_quads : searched_quads);
    }
    // Both kinds were met: quads whose edges rise and fall once, and those
    // (a dart, a folded quad) that cross some rows four times.
    EXPECT_GT(stepped_quads, 1000);
    EXPECT_GT(searched_quads, 100);
}

} // namespace
