// A quad worked out once on the calling thread: its placement, its edges and
// the span loop it takes. Its rows can then be drawn band by band, on any
// thread, with the same pixels as drawing them all at once.
#pragma once

#include "display/command.h"
#include "display/pixels.h"
#include "display/quad_geometry.h"
#include "display/quad_loops.h"
#include "display/quad_types.h"

namespace rt::display {

struct QuadPlan {
    enum class Way { unturned, affine, perspective } way = Way::affine;
    Surface* screen = nullptr;
    SpanSource src;
    EdgeTable edges;
    double m[9]{};
    double s_max = 0.0, t_max = 0.0;
    std::int32_t ds = 0, dt = 0;       // fixed-point steps of an unturned or affine quad
    int span_begin = 0, span_end = 0;  // the one span of every row of an unturned quad
    ScaledLoop unturned = nullptr;
    AffineRowsLoop affine = nullptr;
    SpanLoop<PerspectiveCoords> perspective = nullptr;

    // A drawing command (command.h) on its screen; never too small to record,
    // since quads are work enough for bands.
    static constexpr Weighing weighing = Weighing::always;
    static constexpr bool small_at_once = false;
    void extent(const Surface& target, Extent& out) const;
    void rows(Surface& target, int y0, int y1, ColumnTable& scratch) const;
};

// How a quad is drawn: not at all, as a blit, or by rows.
enum class QuadWork { nothing, blit, rows };

// Works out quad q offset by (x, y) at the given opacity onto the screen with
// the layer's current filter and blend factors; fills blit or rows.
QuadWork plan_quad(const Quad& q, double x, double y, int opacity, BlitPlan& blit, QuadPlan& rows);

// Draws the plan's rows that lie in screen rows [y0, y1), with the drawing
// thread's own scratch table.
void draw_quad_rows(const QuadPlan& plan, int y0, int y1, ColumnTable& columns);

} // namespace rt::display
