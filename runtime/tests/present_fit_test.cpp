// The back buffer's place in a window or full screen of any size.
#include "backend/present_fit.h"

#include <gtest/gtest.h>

namespace rt::backend {

// Beside the type, where a failed comparison's message finds it.
std::ostream& operator<<(std::ostream& out, const PresentRect& r)
{
    // The left bar case of the table below would print as "240,0 1440x1080": corner first, then
    // size.
    return out << r.x << "," << r.y << " " << r.w << "x" << r.h;
}

} // namespace rt::backend

namespace {

using rt::backend::fit_back_buffer;
using rt::backend::PresentRect;

// The smaller of the two side ratios sets the scale. For 800x600 in 1920x1080 these are 2.4 and
// 1.8, so the picture is 1440x1080 and the 480 columns left over make two bars of 240.
TEST(PresentFit, KeepsTheShapeAndCentresWithBlackBarsOrWholeMultiples)
{
    struct Case {
        const char* what;
        int area_w, area_h, buffer_w, buffer_h;
        // Rounds the scale down to a whole factor, 1.8 to 1 and 3.125 to 3, except where even
        // factor 1 is too large: then the picture shrinks as it does without it.
        bool whole;
        PresentRect expected;
    };
    const Case cases[] = {
        {"same size", 800, 600, 800, 600, false, {0, 0, 800, 600}},
        {"twice, exactly", 1600, 1200, 800, 600, false, {0, 0, 1600, 1200}},
        {"wider: bars left and right", 1920, 1080, 800, 600, false, {240, 0, 1440, 1080}},
        {"taller: bars above and below", 800, 1000, 800, 600, false, {0, 200, 800, 600}},
        {"a height that is not a multiple rounds to nearest", 1000, 1000, 640, 480, false, {0, 125, 1000, 750}},
        {"one pixel too wide: the height limits, the odd pixel goes right", 801, 600, 800, 600, false, {0, 0, 800, 600}},
        {"smaller than the buffer: shrunk to fit", 400, 400, 800, 600, false, {0, 50, 400, 300}},
        {"whole: largest factor that fits", 1920, 1080, 800, 600, true, {560, 240, 800, 600}},
        {"whole: three times", 2000, 1500, 640, 480, true, {40, 30, 1920, 1440}},
        {"whole: high-DPI window of twice the pixels", 1600, 1200, 800, 600, true, {0, 0, 1600, 1200}},
        {"whole but smaller than the buffer: shrunk to fit", 400, 400, 800, 600, true, {0, 50, 400, 300}},
        {"a 1x1 buffer in a wide area", 300, 100, 1, 1, false, {100, 0, 100, 100}},
    };
    // EXPECT rather than ASSERT, so one failing row does not hide those after it.
    for (const Case& c : cases)
        EXPECT_EQ(fit_back_buffer(0, 0, c.area_w, c.area_h, c.buffer_w, c.buffer_h, c.whole), c.expected) << c.what;
}

TEST(PresentFit, StaysInsideAnAreaThatDoesNotStartAtTheOriginAndNothingFitsInNothing)
{
    // The 200 spare columns split into 100 each side, added to the area's own left edge: 10 + 100
    // = 110.
    EXPECT_EQ(fit_back_buffer(10, 20, 1000, 600, 800, 600, false), (PresentRect{110, 20, 800, 600}));
    // An empty area gives an empty rectangle at the area's corner, not at its centre.
    EXPECT_EQ(fit_back_buffer(10, 20, 0, 600, 800, 600, false), (PresentRect{10, 20, 0, 0}));
    EXPECT_EQ(fit_back_buffer(10, 20, 1000, -5, 800, 600, true), (PresentRect{10, 20, 0, 0}));
    // A buffer without width has no ratio to scale by, so the result is empty too.
    EXPECT_EQ(fit_back_buffer(0, 0, 1000, 600, 0, 600, false), (PresentRect{0, 0, 0, 0}));
    // No overflow with the largest sides.
    EXPECT_EQ(fit_back_buffer(0, 0, 16384, 16384, 16384, 1, false), (PresentRect{0, 8191, 16384, 1}));
}

} // namespace
