// Start-up and the frame loop's pass.
#include "wavegrid.h"

namespace wavegrid {

// Prepares the wave and its window, then runs one frame per call. The grid is created before
// build_wave_grid writes into it.
bool start_up()
{
    phase = 10.0f;
    grid.create(GRID_SIZE, GRID_SIZE);
    if (!rt::screen_init() || !rt::mouse_init() || !rt::keyboard_init()) {
        rt::message_box("Erreur", "Impossible d'initialiser DirectX");
        return false;
    }
    rt::screen_open(800, 600, 32, "");
    build_wave_grid();
    return true;
}

bool frame()
{
    rt::key_examine();
    rt::mouse_examine();
    rt::screen_clear(rt::rgb(0, 0, 0));
    render_wave();
    rt::screen_flip();
    // Escape is tested after the flip, so the frame that sees it is still presented.
    return !rt::key_down(rt::KEY_ESCAPE);
}

} // namespace wavegrid
