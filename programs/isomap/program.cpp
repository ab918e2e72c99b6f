// Start-up, with the tile sprite plotted from the table held in the program,
// and one pass of the frame loop.
#include "isomap.h"

namespace isomap {

int screen_width = 0;
int screen_height = 0;

int create_tile_sprite()
{
    rt::sprite_set_transparent(-1, rt::rgb(255, 0, 255));
    const rt::Colour* value = tile_data;
    rt::sprite_create(TILE_SPRITE, TILE_SIZE, TILE_SIZE);
    if (!rt::draw_begin(rt::sprite_output(TILE_SPRITE)))
        return 0;
    // The table runs column by column, so x is the outer loop.
    for (int x = 0; x < TILE_SIZE; ++x)
        for (int y = 0; y < TILE_SIZE; ++y)
            rt::draw_plot(x, y, *value++);
    rt::draw_end();
    return 0;
}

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
