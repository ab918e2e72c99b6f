// The selection: its ring and texts, the arrow keys with their latch, the keypad heights.
#include "heightedit.h"

#include <cmath>

namespace heightedit {

int sel_x = 1;
int sel_y = 1;
int key_latch = 0;

namespace {

void clamp_selection()
{
    if (sel_x < 1)
        sel_x = 1;
    if (sel_x > GRID_SIZE)
        sel_x = GRID_SIZE;
    if (sel_y < 1)
        sel_y = 1;
    if (sel_y > GRID_SIZE)
        sel_y = GRID_SIZE;
}

// One arrow acts per press: the latch holds until every key is let go.
void arrow(int key, int& coordinate, int step)
{
    if (rt::key_down(key) && key_latch == 0) {
        coordinate += step;
        key_latch = 1;
    }
}

} // namespace

// Both texts are rebuilt every frame in buffers that keep their room, so the loop allocates nothing.
const std::string& selection_text()
{
    static std::string text;
    text.assign("Dim Map.World(");
    text += rt::int_to_string(sel_x);
    text += ":";
    text += rt::int_to_string(sel_y);
    text += ")";
    return text;
}

const std::string& height_text()
{
    static std::string text;
    text.assign("Z value : ");
    text += rt::int_to_string(static_cast<int>(std::nearbyint(Map(sel_x, sel_y).z)));
    return text;
}

int edit_point()
{
    rt::draw_begin(rt::screen_output());
    rt::draw_mode(rt::DRAW_OUTLINED);
    clamp_selection();
    rt::draw_circle(point_screen_x(sel_x, sel_y), point_screen_y(sel_x, sel_y), 6, rt::rgb(255, 255, 255));
    // Black on an opaque white background: draw_begin's text colours, left as they are.
    rt::draw_text(0, 0, selection_text());
    rt::draw_text(0, 15, height_text());

    arrow(rt::KEY_LEFT, sel_x, -1);
    arrow(rt::KEY_RIGHT, sel_x, +1);
    arrow(rt::KEY_DOWN, sel_y, +1);
    arrow(rt::KEY_UP, sel_y, -1);
    if (!rt::key_down(rt::KEY_ANY))
        key_latch = 0;
    clamp_selection();

    // No latch here: the height changes in every frame the key is held.
    float& z = Map(sel_x, sel_y).z;
    if (rt::key_down(rt::KEY_PAD_PLUS))
        z = z + 0.4f;
    if (rt::key_down(rt::KEY_PAD_MINUS))
        z = z + -0.4f;
    rt::draw_end();
    return 0;
}

} // namespace heightedit
