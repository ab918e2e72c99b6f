// Shapes given as one horizontal span of pixels per row (boxes, ellipses,
// circles, triangles), filled or outlined. Filled, every span is drawn;
// outlined, a pixel of the set is drawn when one of its four neighbours lies
// outside the set, which gives a closed curve one pixel thick that keeps
// every symmetry of the set. Each pixel is drawn once, so a shape drawn at
// an opacity below 255 mixes every pixel once.
#pragma once

#include "display/opacity.h"
#include "display/surface.h"

#include <algorithm>
#include <cstdint>

namespace rt::display {

struct Span {
    long long left = 1;
    long long right = 0; // left > right: empty
    bool empty() const { return left > right; }
};

// Draws rows top .. top + rows - 1 of a shape whose span in row i (0-based)
// is span(i), clipped to the target and to its rows [y0, y1).
template <class SpanOf>
void draw_spans(Surface& t, int y0, int y1, long long top, long long rows, bool outline, std::uint32_t pixel,
                unsigned opacity, SpanOf span_of)
{
    const long long first = std::max(0LL, y0 - top);
    const long long last = std::min(rows - 1, static_cast<long long>(y1) - 1 - top);
    auto put = [&](long long l, long long r, long long y) {
        l = std::max(l, 0LL);
        r = std::min(r, static_cast<long long>(t.width) - 1);
        if (l <= r)
            paint_span(t, static_cast<int>(l), static_cast<int>(r), static_cast<int>(y), pixel, opacity);
    };
    if (first > last)
        return;
    if (!outline) {
        for (long long i = first; i <= last; ++i) {
            const Span s = span_of(i);
            if (!s.empty())
                put(s.left, s.right, top + i);
        }
        return;
    }
    Span above = first > 0 ? span_of(first - 1) : Span{};
    Span here = span_of(first);
    for (long long i = first; i <= last; ++i) {
        const Span below = i + 1 < rows ? span_of(i + 1) : Span{};
        if (!here.empty()) {
            long long in_l = here.left + 1, in_r = here.right - 1;
            if (above.empty() || below.empty()) {
                in_l = 1;
                in_r = 0;
            } else {
                in_l = std::max({in_l, above.left, below.left});
                in_r = std::min({in_r, above.right, below.right});
            }
            if (in_l > in_r) {
                put(here.left, here.right, top + i);
            } else {
                put(here.left, in_l - 1, top + i);
                put(in_r + 1, here.right, top + i);
            }
        }
        above = here;
        here = below;
    }
}

} // namespace rt::display
