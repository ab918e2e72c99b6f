// Start-up and the frame loop's pass.
#include "heightedit.h"

namespace heightedit {

bool start_up()
{
    Map.create(GRID_SIZE, GRID_SIZE);
    sel_x = 1;
    sel_y = 1;
    if (!rt::screen_init() || !rt::mouse_init() || !rt::keyboard_init()) {
        rt::message_box("Erreur", "Impossible d'initialiser DirectX");
        return false;
    }
    rt::screen_open(800, 600, 32, "");
    build_point_grid();
    return true;
}

bool frame()
{
    rt::key_examine();
    rt::mouse_examine();
    rt::screen_clear(rt::rgb(0, 0, 0));
    // The grid comes first so that the ring and texts lie on top of it. edit_point applies the
    // keys after drawing, so a move or new height shows in the next frame.
    render_point_grid();
    edit_point();
    rt::screen_flip();
    return !rt::key_down(rt::KEY_ESCAPE);
}

} // namespace heightedit
