// The frame counter: frames begun in each window of 1000 ms. The clock is
// read twice, once to close the window and once to count the frame, so a
// frame whose reading equals the deadline is neither counted nor opens one.
#include "bumpcube.h"

namespace bumpcube {

std::int32_t fps_shown = 0;
std::int32_t fps_count = 0;
std::int32_t fps_deadline = 0;

int count_frame()
{
    if (fps_deadline < rt::time_ms()) {
        fps_deadline = rt::time_ms() + 1000;
        fps_shown = fps_count;
        fps_count = 0;
    }
    if (fps_deadline > rt::time_ms()) ++fps_count;
    return 0;
}

} // namespace bumpcube
