// Handles of every kind (window, screen, sprite, image) fit the 32 bits that
// a handle has on 32-bit targets, keep their object's number up to the
// largest one allowed, and are never taken for a handle of another kind.
#include "runtime/runtime.h"
#include "runtime/testing.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// The largest object number the runtime accepts.
constexpr int LARGEST = 1 << 20;

TEST(Handles, FitThirtyTwoBitsAndNameOnlyTheirOwnKind)
{
    rt::testing::reset();
    ASSERT_NE(rt::window_open(LARGEST, 0, 0, 8, 8, "w", 0), 0);
    const rt::Handle window = rt::window_handle(LARGEST);
    ASSERT_NE(rt::screen_open_windowed(window, 0, 0, 8, 8, 1, 0, 0), 0);
    ASSERT_NE(rt::sprite_create(LARGEST, 4, 4), 0);
    ASSERT_NE(rt::image_create(LARGEST, 4, 4), 0);
    ASSERT_NE(rt::sprite_create(0, 4, 4), 0);

    const rt::Handle targets[] = {rt::screen_output(), rt::sprite_output(LARGEST), rt::sprite_output(0),
                                  rt::image_output(LARGEST), rt::image_handle(LARGEST)};
    for (const rt::Handle h : targets) {
        EXPECT_GT(h, 0);
        EXPECT_LE(h, rt::Handle{INT32_MAX});
        EXPECT_EQ(rt::screen_open_windowed(h, 0, 0, 8, 8, 1, 0, 0), 0) << "target handle " << h << " as a window";
    }
    EXPECT_GT(window, 0);
    EXPECT_LE(window, rt::Handle{INT32_MAX});
    EXPECT_EQ(rt::draw_begin(window), 0) << "a window handle as a drawing target";
    EXPECT_EQ(rt::window_handle(LARGEST + 1), 0);

    // The largest numbers come back whole: drawing reaches that very sprite and image.
    ASSERT_NE(rt::draw_begin(rt::sprite_output(LARGEST)), 0);
    rt::draw_plot(1, 2, rt::rgb(10, 20, 30));
    rt::draw_end();
    ASSERT_NE(rt::draw_begin(rt::image_output(LARGEST)), 0);
    rt::draw_plot(3, 0, rt::rgb(40, 50, 60));
    rt::draw_end();
    ASSERT_NE(rt::draw_begin(rt::sprite_output(LARGEST)), 0);
    EXPECT_EQ(rt::draw_point(1, 2), rt::rgb(10, 20, 30));
    rt::draw_end();
    ASSERT_NE(rt::draw_begin(rt::image_output(LARGEST)), 0);
    EXPECT_EQ(rt::draw_point(3, 0), rt::rgb(40, 50, 60));
    rt::draw_end();
    ASSERT_NE(rt::draw_begin(rt::sprite_output(0)), 0);
    EXPECT_EQ(rt::draw_point(1, 2), 0) << "sprite 0 is another sprite";
    rt::draw_end();
    rt::testing::reset();
}

} // namespace
