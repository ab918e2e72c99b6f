// One editor frame in process: the order of its drawing steps, painting
// that shows from the next frame on, and the end of the loop.
#include <gtest/gtest.h>

#include "fixture.h"
#include "isoedit.h"

namespace {

using namespace isoedit_test;

// Each layer has a colour of its own, so one pixel tells which layer was drawn last there.
constexpr rt::Colour FRAME_COLOUR = rt::rgb(200, 0, 0);
constexpr rt::Colour PANEL_COLOUR = rt::rgb(0, 200, 0);
constexpr rt::Colour CURSOR_COLOUR = rt::rgb(0, 0, 200);
constexpr rt::Colour HELP_COLOUR = rt::rgb(4, 211, 251);

// Leaves out the event wait, the camera move and the flip of frame(), so the back buffer can be
// read before it is presented.
void run_edit_frame()
{
    rt::screen_clear(0);
    isoedit::edit_frame();
}

// The frame sprite starts at y = 600 - 150 = 450 and the panel at 600 - 40 = 560, so (20, 470)
// lies on minimap and frame, and (20, 570) on frame and panel. Row 559 is the last one above the
// panel.
TEST(EditFrame, FrameOverMinimapPanelOverFrameCursorOverPanel)
{
    start_editor("1 mouse 5 565\n");
    make_solid_sprite(isoedit::MINIMAP_FRAME_SPRITE, 160, 150, FRAME_COLOUR);
    make_solid_sprite(isoedit::COMMAND_PANEL_SPRITE, 800, 40, PANEL_COLOUR);
    make_solid_sprite(isoedit::CURSOR_SPRITE, 8, 8, CURSOR_COLOUR);
    examine();
    run_edit_frame();
    EXPECT_EQ(screen_point(20, 470), FRAME_COLOUR);
    EXPECT_EQ(screen_point(0, 450), FRAME_COLOUR);
    EXPECT_EQ(screen_point(20, 570), PANEL_COLOUR);
    EXPECT_EQ(screen_point(400, 580), PANEL_COLOUR);
    EXPECT_EQ(screen_point(400, 559), 0);
    EXPECT_EQ(screen_point(6, 566), CURSOR_COLOUR);
}

// The mouse is at the centre of the minimap, 11 + 64 and 461 + 64. At size 2 the wider ellipse has
// radii 66 and 34 and spans x = 9 to 141, so only its left and right ends stick out of the
// minimap's 11 to 138.
TEST(EditFrame, MinimapCoversTheBrushOutline)
{
    start_editor("1 mouse 75 525\n");
    examine();
    run_edit_frame();
    int outline_inside = 0, outline_outside = 0;
    for (int y = 400; y < 600; ++y) {
        for (int x = 0; x < 200; ++x) {
            const rt::Colour c = screen_point(x, y);
            // These are the colours of rings 1 and 2, since 255 / 2 gives 127.
            if (c != rt::rgb(255, 255, 255) && c != rt::rgb(127, 127, 255))
                continue;
            const bool on_minimap = x >= 11 && x < 139 && y >= 461 && y < 589;
            (on_minimap ? outline_inside : outline_outside) += 1;
        }
    }
    EXPECT_EQ(outline_inside, 0);
    EXPECT_GT(outline_outside, 0);
    EXPECT_EQ(screen_point(75, 525), rt::rgb(55, 150, 62));
}

// The cursor covers the start of all three lines. Their text has a transparent background, so both
// colours must remain in the area.
TEST(EditFrame, HelpLinesLieOverTheCursor)
{
    start_editor("1 mouse 300 480\n");
    make_solid_sprite(isoedit::CURSOR_SPRITE, 64, 40, CURSOR_COLOUR);
    examine();
    run_edit_frame();
    int text = 0, cursor = 0;
    for (int y = 480; y < 520; ++y) {
        for (int x = 300; x < 364; ++x) {
            const rt::Colour c = screen_point(x, y);
            text += c == HELP_COLOUR;
            cursor += c == CURSOR_COLOUR;
        }
    }
    EXPECT_GT(text, 0);
    EXPECT_GT(cursor, 0);
}

TEST(EditFrame, PaintedCellsShowFromTheNextFrame)
{
    // The mouse on the middle of cell (12, 8)'s ground, the button held.
    start_editor("1 mouse 192 256\n1 button 1 down\n");
    // Cell (12, 8) has x = 12 * 32 - 7 * 32 = 160 and y = 12 * 16 + 7 * 16 = 304. Its sprite's
    // bottom edge is 32 higher, at 272, so a 64 x 32 sprite has its middle at (192, 256).
    make_solid_sprite(3, 64, 32, rt::rgb(0, 128, 0));
    make_solid_sprite(22, 64, 32, rt::rgb(0, 64, 0));
    examine();
    run_edit_frame();
    EXPECT_EQ(isoedit::picked_column, 12);
    EXPECT_EQ(isoedit::picked_row, 8);
    EXPECT_EQ(isoedit::brush_tile, 22);
    EXPECT_EQ(isoedit::map(12, 8).sprite, 22);
    // map_pass draws before paint_brush writes, so the screen still has the old tile while the map
    // already holds 22.
    EXPECT_EQ(screen_point(192, 256), rt::rgb(0, 128, 0));
    next_frame();
    run_edit_frame();
    EXPECT_EQ(screen_point(192, 256), rt::rgb(0, 64, 0));
}

TEST(EditorFrameLoop, EndsAfterTheFrameThatAsksToLeave)
{
    struct Case {
        const char* script;
        int last_frame;
        int last_event_is_close;
    };
    const Case cases[] = {
        {"3 close\n", 3, 1},
        {"2 key 1 down\n", 2, 0},
        // A press already over when the frame reads the keyboard still ends it.
        {"2 key 1 down\n2 key 1 up\n4 close\n", 2, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.script);
        start_editor(k.script);
        int frames = 1;
        // The count grows only after a frame that returned true, so it ends as the number of the
        // frame that asked to leave. The limit of 10 stops the test if none does.
        while (isoedit::frame() && frames < 10)
            ++frames;
        EXPECT_EQ(frames, k.last_frame);
        EXPECT_EQ(isoedit::last_event == rt::EVENT_CLOSE, k.last_event_is_close != 0);
    }
}

} // namespace
