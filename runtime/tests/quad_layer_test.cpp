// The quad layer's bookkeeping: start-up, batches and their settings, quads
// following their sprite by number, and drawing in call order.
#include "quad_fixture.h"

namespace quad_test {
namespace {

class Layer : public QuadTest {};

TEST_F(Layer, QuadBeginResetsTheBlendAndTheQualityPersists)
{
    texture(1, 2, 1, [](int x, int) { return x ? 0x00FFFFFFu : 0u; });
    rt::quad_zoom(1, 16, 4);
    rt::quad_quality(1);
    rt::quad_begin();
    rt::quad_blend(rt::BLEND_ZERO, rt::BLEND_ZERO);
    rt::quad_display(1, 0, 0);
    rt::quad_display(1, 0, 10); // the blend holds for the whole batch
    rt::quad_end();
    EXPECT_EQ(at(12, 1), 0u);
    EXPECT_EQ(at(12, 11), 0u);
    rt::quad_begin(); // back to source alpha over inverse source alpha; still filtered
    rt::quad_display(1, 0, 20);
    rt::quad_end();
    EXPECT_EQ(at(15, 21), 0x00FFFFFFu);
    const std::uint32_t mid = at(8, 21);
    EXPECT_TRUE(mid > 0u && mid < 0x00FFFFFFu) << std::hex << mid;
    // Outside a batch a quad draws all the same; out-of-range factors are ignored.
    rt::quad_quality(0);
    rt::quad_blend(0, 12);
    rt::quad_display(1, 0, 30);
    EXPECT_EQ(at(8, 31), 0x00FFFFFFu);
    EXPECT_EQ(at(7, 31), 0u);
}

TEST_F(Layer, AQuadShowsItsSpritesPixelsAsTheyAreWhenDrawn)
{
    texture(2, 4, 4, [](int, int) { return 0x00112233u; });
    rt::quad_rotate(2, 90, 0);
    rt::quad_begin();
    rt::quad_display(2, 0, 0);
    // Rewrite the sprite's memory the way a program does, inside the batch.
    ASSERT_NE(rt::draw_begin(rt::sprite_output(2)), 0);
    auto* pixels = reinterpret_cast<std::uint32_t*>(rt::draw_buffer());
    const int pitch = rt::draw_buffer_pitch() / 4;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            pixels[y * pitch + x] = 0x00445566u;
    rt::draw_end();
    rt::quad_display(2, 10, 0);
    // 2D drawing on the screen between quads lands in call order.
    rt::draw_begin(rt::screen_output());
    rt::draw_box(0, 0, 20, 2, rt::rgb(255, 0, 0));
    rt::draw_end();
    rt::quad_display(2, 10, 1);
    rt::quad_end();
    EXPECT_EQ(at(2, 2), 0x00112233u);
    EXPECT_EQ(at(2, 0), 0x00FF0000u);
    EXPECT_EQ(at(12, 3), 0x00445566u);
    EXPECT_EQ(at(12, 1), 0x00445566u);
    EXPECT_EQ(at(12, 0), 0x00FF0000u);

    // A sprite replaced under the same number is shown at the quad's size.
    clear(BACKGROUND);
    rt::quad_create(4, 2);
    rt::sprite_create(2, 2, 2);
    rt::quad_display(4, 0, 0);
    EXPECT_EQ(at(3, 3), 0u);
    EXPECT_EQ(at(4, 4), BACKGROUND);
    // A freed sprite draws nothing.
    clear(BACKGROUND);
    rt::sprite_free(2);
    rt::quad_display(4, 0, 0);
    rt::quad_display(2, 0, 0);
    EXPECT_EQ(drawn_count(), 0);
}

TEST_F(Layer, AbsentSpritesAndQuadsMakeNothing)
{
    EXPECT_EQ(rt::quad_create(5, 99), 0);
    texture(6, 4, 4, [](int, int) { return 0x00ABCDEFu; });
    EXPECT_EQ(rt::quad_create(6, 98), 0); // replaces quad 6 with nothing
    EXPECT_EQ(rt::quad_create(-1, 6), 0);
    for (int q : {5, 6, 7, -1}) {
        rt::quad_rotate(q, 10, 0);
        rt::quad_zoom(q, 3, 3);
        rt::quad_transform(q, 0, 0, 10, 0, 10, 10, 0, 10);
        rt::quad_display(q, 1, 1);
        rt::quad_free(q);
    }
    EXPECT_EQ(drawn_count(), 0);
    EXPECT_EQ(rt::quad_create(7, 6), 1);
    rt::quad_free(7);
    rt::quad_display(7, 1, 1);
    EXPECT_EQ(drawn_count(), 0);
}

TEST_F(Layer, RotateAndZoomReturnAFreeQuadToItsRectangle)
{
    texture(8, 4, 4, coded);
    rt::quad_transform(8, 30, 30, 40, 30, 40, 40, 30, 40);
    rt::quad_rotate(8, 0, 1); // adds nothing, but leaves the free corners
    rt::quad_display(8, 0, 0);
    EXPECT_EQ(at(2, 2), coded(2, 2));
    EXPECT_EQ(at(35, 35), BACKGROUND);
    rt::quad_transform(8, 30, 30, 40, 30, 40, 40, 30, 40);
    rt::quad_zoom(8, 8, 8);
    clear(BACKGROUND);
    rt::quad_display(8, 0, 0);
    EXPECT_EQ(at(7, 7), coded(3, 3));
    EXPECT_EQ(at(35, 35), BACKGROUND);
}

TEST(QuadStartUp, FailingInitialisationLeavesNoQuads)
{
    rt::testing::reset({{"ATELIER_FAIL", "quad"}});
    rt::screen_init();
    ASSERT_NE(rt::screen_open(16, 16, 32, ""), 0);
    EXPECT_EQ(rt::quad_init(), 0);
    rt::sprite_create(1, 4, 4);
    EXPECT_EQ(rt::quad_create(1, 1), 0);
}

TEST(QuadStartUp, NothingIsDrawnWithoutAScreen)
{
    rt::testing::reset();
    ASSERT_NE(rt::quad_init(), 0);
    ASSERT_NE(rt::sprite_create(1, 4, 4), 0);
    ASSERT_EQ(rt::quad_create(1, 1), 1);
    rt::quad_begin();
    rt::quad_display(1, 0, 0);
    rt::quad_end();
    EXPECT_EQ(rt::display::state().screen.pixels.size(), 0u);
}

} // namespace
} // namespace quad_test
