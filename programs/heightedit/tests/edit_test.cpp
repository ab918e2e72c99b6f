// The selection: ring, texts, arrow latch, keypad heights and clamps.
#include "fixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using heightedit::Map;

void run_frames(int n)
{
    for (int i = 0; i < n; ++i)
        heightedit::frame();
}

TEST(EditPoint, ArrowsMoveTheSelectionOncePerPress)
{
    struct Case {
        const char* name;
        const char* script;
        int frames;
        int sel_x, sel_y, latch;
    };
    // A script line opens with the frame it acts in. A tap is down for that frame only, so
    // right_twice moves in frames 1 and 3 and the latch clears in frame 2. In
    // left_at_the_edge_uses_up_the_press left is tried before down: sel_x drops to 0, the latch is
    // set, down is ignored, and the clamp brings sel_x back to 1. In right_past_column_10 nine
    // taps reach column 10 and the last two are clamped away.
    const Case cases[] = {
        {"right_held", "1 key 205 down\n", 5, 2, 1, 1},
        {"right_twice", "1 tap 205\n3 tap 205\n", 4, 3, 1, 0},
        {"right_released_but_plus_held", "1 key 78 down\n1 tap 205\n3 tap 205\n", 4, 2, 1, 1},
        {"plus_then_arrow", "1 key 78 down\n2 tap 208\n", 3, 1, 2, 1},
        {"right_before_up", "1 key 205 down\n1 key 200 down\n", 1, 2, 1, 1},
        {"left_at_the_edge_uses_up_the_press", "1 key 208 down\n1 key 203 down\n", 1, 1, 1, 1},
        {"left_at_column_1", "1 key 203 down\n", 1, 1, 1, 1},
        {"up_at_row_1", "1 tap 200\n", 2, 1, 1, 0},
        {"right_past_column_10",
         "1 tap 205\n3 tap 205\n5 tap 205\n7 tap 205\n9 tap 205\n11 tap 205\n13 tap 205\n15 tap 205\n"
         "17 tap 205\n19 tap 205\n21 tap 205\n",
         22, 10, 1, 0},
        {"other_key_holds_latch", "1 tap 205\n2 key 57 down\n3 tap 205\n", 4, 2, 1, 1},
    };
    for (const Case& k : cases) {
        // The start resets the globals and lays the grid out again, so no case inherits a
        // selection, latch or height from the one before.
        start_with_script(k.name, k.script);
        run_frames(k.frames);
        EXPECT_EQ(heightedit::sel_x, k.sel_x) << k.name;
        EXPECT_EQ(heightedit::sel_y, k.sel_y) << k.name;
        EXPECT_EQ(heightedit::key_latch, k.latch) << k.name;
    }
}

TEST(EditPoint, KeypadChangesTheHeightEveryFrameInSinglePrecision)
{
    struct Case {
        const char* name;
        const char* script;
        int frames;
        float z;
        const char* shown;
    };
    // The expected heights are summed step by step as edit_point adds them, because the check on z
    // below is exact and 3 * 0.4f could round differently.
    const float p3 = 0.4f + 0.4f + 0.4f;
    float p25 = 0;
    for (int i = 0; i < 25; ++i)
        p25 = p25 + 0.4f;
    // The text rounds to the nearest whole number: 1.2 shows 1, -0.4 shows 0 and -0.8 shows -1.
    // With both keys held, plus is applied before minus, so each frame ends at 0 again.
    const Case cases[] = {
        {"plus_3", "1 key 78 down\n", 3, p3, "Z value : 1"},
        {"plus_5", "1 key 78 down\n", 5, p3 + 0.4f + 0.4f, "Z value : 2"},
        {"minus_1", "1 key 74 down\n", 1, -0.4f, "Z value : 0"},
        {"minus_2", "1 key 74 down\n", 2, -0.4f + -0.4f, "Z value : -1"},
        {"both", "1 key 74 down\n1 key 78 down\n", 4, 0.0f, "Z value : 0"},
        {"plus_released", "1 key 78 down\n3 key 78 up\n", 6, 0.4f + 0.4f, "Z value : 1"},
        {"plus_25", "1 key 78 down\n", 25, p25, "Z value : 10"},
    };
    for (const Case& k : cases) {
        start_with_script(k.name, k.script);
        run_frames(k.frames);
        EXPECT_EQ(Map(1, 1).z, k.z) << k.name;
        EXPECT_EQ(heightedit::height_text(), k.shown) << k.name;
    }
    // Single-precision steps drift: 25 of them fall just short of 10.
    EXPECT_LT(p25, 10.0f);
}

TEST(EditPoint, HeightFollowsTheSelectionMadeInTheSameFrame)
{
    // Right and keypad plus in frame 1: the selection moves first, so (2, 1) rises.
    start_with_script("move_then_raise", "1 key 78 down\n1 tap 205\n");
    run_frames(2);
    EXPECT_EQ(Map(1, 1).z, 0.0f);
    // Two steps: the height keys have no latch, so frame 2 raises (2, 1) again.
    EXPECT_EQ(Map(2, 1).z, 0.4f + 0.4f);
    EXPECT_EQ(heightedit::selection_text(), "Dim Map.World(2:1)");
}

// Draws the grid and the selection of the first frame on the screen.
void draw_first_frame(const std::string& name, const std::string& script)
{
    start_with_script(name, script);
    // These are the drawing steps of frame() without screen_flip, so grab reads the surface just
    // drawn.
    rt::key_examine();
    rt::screen_clear(0);
    heightedit::render_point_grid();
    heightedit::edit_point();
}

TEST(EditPoint, TextsAreBlackOnWhiteAndShowTheStateBeforeTheKeys)
{
    // Right and keypad plus held in the frame: the texts still show (1:1) and 0.
    draw_first_frame("texts", "1 key 205 down\n1 key 78 down\n");
    // Proves that the key was applied within this frame; otherwise the old text on the screen
    // would say nothing about the order.
    EXPECT_EQ(heightedit::sel_x, 2);

    const std::string t1 = "Dim Map.World(1:1)", t2 = "Z value : 0";
    const int w1 = rt::text_width(t1), w2 = rt::text_width(t2), h = rt::text_height();
    ASSERT_GT(w1, 0);
    ASSERT_GT(h, 0);
    ASSERT_NE(rt::image_create(1, 400, 40), 0);
    rt::draw_begin(rt::image_output(1));
    rt::draw_text(0, 0, t1);
    rt::draw_text(0, 15, t2);
    rt::draw_end();
    EXPECT_EQ(grab(rt::screen_output(), 0, 0, w1, h), grab(rt::image_output(1), 0, 0, w1, h));
    EXPECT_EQ(grab(rt::screen_output(), 0, 15, w2, h), grab(rt::image_output(1), 0, 15, w2, h));
    // Two equal blocks could both be blank, so the two colours are looked for as well.
    const auto block = grab(rt::screen_output(), 0, 0, w1, h);
    EXPECT_NE(std::count(block.begin(), block.end(), rt::rgb(255, 255, 255)), 0) << "white background";
    EXPECT_NE(std::count(block.begin(), block.end(), rt::rgb(0, 0, 0)), 0) << "black letters";
}

// Every pixel of a white ring of radius 6 around (x, y) is white on the screen.
void expect_ring_at(int x, int y)
{
    ASSERT_NE(rt::image_create(1, 20, 20), 0);
    rt::draw_begin(rt::image_output(1));
    rt::draw_mode(rt::DRAW_OUTLINED);
    rt::draw_circle(10, 10, 6, rt::rgb(255, 255, 255));
    rt::draw_end();
    const auto ring = grab(rt::image_output(1), 0, 0, 20, 20);
    // The reference ring is centred on (10, 10), so the screen block starts 10 pixels left of and
    // above the point. Only white reference pixels are compared, as grid lines and markers share
    // the block.
    const auto screen = grab(rt::screen_output(), x - 10, y - 10, 20, 20);
    int white = 0;
    for (std::size_t i = 0; i < ring.size(); ++i)
        if (ring[i] == rt::rgb(255, 255, 255)) {
            ++white;
            EXPECT_EQ(screen[i], ring[i]) << "ring pixel " << i % 20 << "," << i / 20 << " around " << x << "," << y;
        }
    // Without this the test would pass on an empty reference, where the loop compares nothing.
    EXPECT_GT(white, 20);
}

TEST(EditPoint, WhiteRingSurroundsTheSelectedPoint)
{
    // At start the ring is around (1, 1) at (384, 166); an arrow acts after it is drawn.
    for (const char* script : {"", "1 key 205 down\n"}) {
        draw_first_frame("ring", script);
        expect_ring_at(384, 166);
    }
    // The next frame rings the new point, (2, 1) at (416, 182).
    start_with_script("ring_moved", "1 tap 205\n");
    heightedit::frame();
    rt::key_examine();
    rt::screen_clear(0);
    heightedit::render_point_grid();
    heightedit::edit_point();
    // Placement (64, 32) plus the offsets 352 and 150 gives (416, 182), the height still being 0.
    expect_ring_at(416, 182);
}

} // namespace
