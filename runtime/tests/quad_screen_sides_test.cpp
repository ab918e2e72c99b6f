// Quads reaching just onto the screen from beside it draw the pixels whose
// centres they cover, and those just short of a centre draw nothing: the
// quads that lie wholly beside the screen are left out before their rows are
// walked, and this holds where that test must stop.
#include "quad_fixture.h"

namespace quad_test {
namespace {

class ScreenSides : public QuadTest {};

TEST_F(ScreenSides, QuadsReachingJustOntoTheScreenDrawTheCentresTheyCover)
{
    struct Case {
        const char* what;
        float c[8];      // clockwise corners
        int x, y;        // the pixel nearest the screen's side that they may cover
        bool drawn;
    };
    const float w = static_cast<float>(W);
    // Diamonds whose side corner lies on the row of pixel centres y = 20.5,
    // and upright rectangles whose side edge stands at the given x. A centre
    // on a left edge is inside, on a right edge outside.
    const Case cases[] = {
        {"diamond past the left centre", {-10, 10.5f, 0.75f, 20.5f, -10, 30.5f, -30, 20.5f}, 0, 20, true},
        {"diamond on the left centre", {-10, 10.5f, 0.5f, 20.5f, -10, 30.5f, -30, 20.5f}, 0, 20, false},
        {"diamond short of the left centre", {-10, 10.5f, 0.25f, 20.5f, -10, 30.5f, -30, 20.5f}, 0, 20, false},
        {"diamond past the right centre",
         {w + 10, 10.5f, w + 30, 20.5f, w + 10, 30.5f, w - 0.75f, 20.5f}, W - 1, 20, true},
        {"diamond on the right centre", {w + 10, 10.5f, w + 30, 20.5f, w + 10, 30.5f, w - 0.5f, 20.5f}, W - 1, 20, true},
        {"diamond short of the right centre",
         {w + 10, 10.5f, w + 30, 20.5f, w + 10, 30.5f, w - 0.25f, 20.5f}, W - 1, 20, false},
        {"rectangle past the left centre", {-8, 10, 0.75f, 10, 0.75f, 20, -8, 20}, 0, 15, true},
        {"rectangle on the left centre", {-8, 10, 0.5f, 10, 0.5f, 20, -8, 20}, 0, 15, false},
        {"rectangle on the right centre", {w - 0.5f, 10, w + 8, 10, w + 8, 20, w - 0.5f, 20}, W - 1, 15, true},
        {"rectangle short of the right centre", {w - 0.25f, 10, w + 8, 10, w + 8, 20, w - 0.25f, 20}, W - 1, 15, false},
    };
    texture(6, 8, 8, coded);
    for (int quality : {0, 1}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.what << (quality ? ", filtered" : ", nearest"));
            clear(BACKGROUND);
            rt::quad_quality(quality);
            rt::quad_transform(6, c.c[0], c.c[1], c.c[2], c.c[3], c.c[4], c.c[5], c.c[6], c.c[7]);
            rt::quad_display(6, 0, 0);
            EXPECT_EQ(at(c.x, c.y) != BACKGROUND, c.drawn);
            EXPECT_EQ(drawn_count() > 0, c.drawn);
        }
    }
}

} // namespace
} // namespace quad_test
