/*
 * Scales a buffer to an area by whichever dimension is tighter and centres the result, splitting
 * the spare space between both sides.
 */
#include "backend/present_fit.h"

#include <algorithm>
#include <cmath>

namespace rt::backend {

PresentRect fit_back_buffer(int area_x, int area_y, int area_w, int area_h, int buffer_w, int buffer_h,
                            bool whole_scale)
{
    if (area_w <= 0 || area_h <= 0 || buffer_w <= 0 || buffer_h <= 0)
        return {area_x, area_y, 0, 0};
    int w = 0, h = 0;
    // Integer division gives the whole factor: 640x400 in 1920x1080 gives min(3, 2) = 2, so
    // 1280x800. A factor of 0 means the buffer is larger and falls through to the proportional
    // fit.
    const int whole = std::min(area_w / buffer_w, area_h / buffer_h);
    if (whole_scale && whole >= 1) {
        w = buffer_w * whole;
        h = buffer_h * whole;
    } else if (static_cast<long long>(area_w) * buffer_h <= static_cast<long long>(area_h) * buffer_w) {
        // The width limits: full width, the height in proportion.
        w = area_w;
        h = std::max(1, static_cast<int>(std::lround(static_cast<double>(area_w) * buffer_h / buffer_w)));
    } else {
        h = area_h;
        w = std::max(1, static_cast<int>(std::lround(static_cast<double>(area_h) * buffer_w / buffer_h)));
    }
    return {area_x + (area_w - w) / 2, area_y + (area_h - h) / 2, w, h};
}

} // namespace rt::backend
