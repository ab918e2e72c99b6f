// Start-up and the frame loop's pass.
#include "isomap.h"

namespace isomap {

int screen_width = 0;
int screen_height = 0;

bool start_up()
{
    screen_width = 800;
    screen_height = 600;
    map.create(MAP_COLUMNS, MAP_ROWS);

    if (!rt::screen_init() || !rt::mouse_init() || !rt::keyboard_init()) {
        rt::message_box("Erreur", "Impossible d'initialiser DirectX");
        return false;
    }
    rt::window_open(PROGRAM_WINDOW, 0, 0, screen_width, screen_height,
                    "Exemple 01 - Map2D isométrique - Par Wendrik",
                    rt::WINDOW_TITLE_BAR | rt::WINDOW_CLOSE_BOX | rt::WINDOW_SIZABLE | rt::WINDOW_CENTRED);
    rt::screen_open_windowed(rt::window_handle(PROGRAM_WINDOW), 0, 0, screen_width, screen_height, 1, 0, 0);
    create_tile_sprite();
    build_map(MAP_COLUMNS, MAP_ROWS, TILE_SPRITE);
    return true;
}

bool frame()
{
    rt::key_examine();
    // The mouse is never read; examining it keeps the pointer hidden and held in the window.
    rt::mouse_examine();
    rt::screen_clear(rt::rgb(0, 0, 0));
    render_map();
    // After drawing: a key takes effect in the next frame.
    move_camera();
    rt::screen_flip();
    return !rt::key_down(rt::KEY_ESCAPE);
}

} // namespace isomap
