// Where the back buffer lies when it is shown in a window or on a full screen:
// as large as fits with its shape kept and the rest black (letterboxed), or,
// with a whole-number scale, the largest whole multiple that fits, so that
// every back-buffer pixel is the same square of display pixels.
#pragma once

namespace rt::backend {

struct PresentRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const PresentRect&) const = default;
};

// The back buffer of buffer_w x buffer_h centred in the area (display pixels).
// whole_scale takes the largest whole factor that fits; an area smaller than
// the buffer shrinks it to fit either way. Nothing fits in an empty area.
PresentRect fit_back_buffer(int area_x, int area_y, int area_w, int area_h, int buffer_w, int buffer_h,
                            bool whole_scale);

} // namespace rt::backend
