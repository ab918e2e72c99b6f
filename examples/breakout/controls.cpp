// The paddle follows whichever control moved last: the arrow keys, the
// mouse (the paddle's centre under the pointer) or pad 0 (its left stick or
// its cross).
#include "breakout.h"

#include "runtime/runtime.h"

namespace breakout {

Controls read_controls()
{
    Controls c;
    c.paddle_x = paddle_x;
    if (rt::key_down(rt::KEY_LEFT))
        c.paddle_x -= KEY_STEP;
    if (rt::key_down(rt::KEY_RIGHT))
        c.paddle_x += KEY_STEP;
    if (rt::mouse_dx() != 0)
        c.paddle_x = rt::mouse_x() - PADDLE_WIDTH / 2;
    // The stick steers by how far it leans: up to 10 pixels a frame.
    c.paddle_x += rt::pad_axis(0, rt::PAD_LEFT_X) / 100;
    if (rt::pad_button(0, rt::PAD_LEFT))
        c.paddle_x -= KEY_STEP;
    if (rt::pad_button(0, rt::PAD_RIGHT))
        c.paddle_x += KEY_STEP;
    c.launch = rt::key_pressed(rt::KEY_SPACE) || rt::mouse_button_pressed(rt::MOUSE_LEFT) ||
               rt::pad_button_pressed(0, rt::PAD_A) || rt::pad_button_pressed(0, rt::PAD_START);
    return c;
}

} // namespace breakout
