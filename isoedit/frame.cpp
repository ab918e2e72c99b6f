// The editor's frame, between the clear of the back buffer and the camera move.
#include "isoedit.h"

namespace isoedit {

int edit_frame()
{
    map_pass();
    draw_brush_outline();
    draw_minimap_overlays();
    draw_cursor();
    choose_tile();
    paint_brush();
    change_brush_size();
    release_mouse_on_tab();
    draw_help_lines();
    return 0;
}

} // namespace isoedit
