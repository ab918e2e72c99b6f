// A run of rows of a turned quad's spans, worked out by quad_raster.cpp and
// drawn by a form's loop (quad_spans.h) in one call: for each span its first
// pixel, its length and the texel coordinates at its first pixel's centre,
// with the steps all of them share.
#pragma once

#include <cstdint>

namespace rt::display {

constexpr int SPAN_ROWS_SIZE = 32;

struct AffineSpanRows {
    int count = 0;
    std::uint32_t* dst[SPAN_ROWS_SIZE];
    int length[SPAN_ROWS_SIZE];
    std::int32_t s[SPAN_ROWS_SIZE], t[SPAN_ROWS_SIZE]; // 16.16
    std::int32_t ds = 0, dt = 0;                       // per pixel
};

} // namespace rt::display
