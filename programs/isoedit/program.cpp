// Start-up with the sprite table, one pass of the frame loop with the steps
// of its edit, the Tab key that frees the mouse, the help lines, and the end.
#include "isoedit.h"

namespace isoedit {

int screen_width = 0;
int screen_height = 0;
int last_event = 0;

namespace {

constexpr rt::Colour HELP_COLOUR = rt::rgb(4, 211, 251);

} // namespace

// Load order matters only in that it is fixed; the numbers are the tiles.
const SpriteFile sprite_files[SPRITE_FILE_COUNT] = {
    {CURSOR_SPRITE, "Gfx\\Cursor.bmp"},
    {3, "Gfx\\Grass_1.png"},
    {4, "Gfx\\Grass_2.png"},
    {5, "Gfx\\Grass_3.png"},
    {6, "Gfx\\Grass_4.png"},
    {7, "Gfx\\Grass_5.png"},
    {8, "Gfx\\Grass_6.png"},
    {20, "Gfx\\Petrol.bmp"},
    {27, "Gfx\\Building.bmp"},
    {9, "Gfx\\Road1.bmp"},
    {10, "Gfx\\Road2.bmp"},
    {11, "Gfx\\Road3.bmp"},
    {12, "Gfx\\Road4.bmp"},
    {13, "Gfx\\Road5.bmp"},
    {14, "Gfx\\Road6.bmp"},
    {15, "Gfx\\Road7.bmp"},
    {16, "Gfx\\Road8.bmp"},
    {17, "Gfx\\Road9.bmp"},
    {18, "Gfx\\Road10.bmp"},
    {19, "Gfx\\Road11.bmp"},
    {COAST_ROW_BEFORE_TILE, "Gfx\\Coast_0.png"},
    {COAST_COLUMN_BEFORE_TILE, "Gfx\\Coast_1.png"},
    {COAST_COLUMN_AFTER_TILE, "Gfx\\Coast_2.png"},
    {COAST_ROW_AFTER_TILE, "Gfx\\Coast_3.png"},
    {WATER_TILE, "Gfx\\Water_0.png"},
    {22, "Gfx\\Forest1.bmp"},
    {MINIMAP_FRAME_SPRITE, "Gfx\\Gui\\MiniMap_Support.bmp"},
    {COMMAND_PANEL_SPRITE, "Gfx\\Gui\\Command.bmp"},
};

bool start_up()
{
    screen_width = 800;
    screen_height = 600;
    brush_size = 2;
    map.create(MAP_COLUMNS, MAP_ROWS);

    if (rt::screen_init() == 0 || rt::mouse_init() == 0 || rt::keyboard_init() == 0) {
        rt::message_box("Erreur", "Impossible d'initialiser DirectX");
        return false;
    }

    // The x and y given are overridden by the centring.
    rt::window_open(0, 0, 0, screen_width, screen_height, "TARVELLO",
                    rt::WINDOW_TITLE_BAR | rt::WINDOW_CLOSE_BOX | rt::WINDOW_SIZABLE | rt::WINDOW_CENTRED);
    // A screen that fails to open is not reported: the editor runs on blind.
    rt::screen_open_windowed(rt::window_handle(0), 0, 0, screen_width, screen_height, 1, 0, 0);

    rt::sprite_set_transparent(-1, rt::rgb(255, 0, 255));
    rt::image_use_png();
    // A missing file leaves its sprite absent, drawn as nothing.
    for (const SpriteFile& file : sprite_files)
        rt::sprite_load(file.sprite, file.path);

    build_map(MAP_COLUMNS, MAP_ROWS, FIRST_BRUSH_TILE);
    build_minimap();
    return true;
}

bool frame()
{
    last_event = rt::window_wait_event();
    rt::key_examine();
    rt::mouse_examine();
    rt::screen_clear(rt::rgb(0, 0, 0));
    edit_frame();
    move_camera();
    rt::screen_flip();
    // Tested after the flip, so the frame that asks to leave is still shown.
    return last_event != rt::EVENT_CLOSE && rt::key_down(rt::KEY_ESCAPE) == 0;
}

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

int release_mouse_on_tab()
{
    rt::mouse_release(rt::key_down(rt::KEY_TAB) != 0 ? 1 : 0);
    return 0;
}

int draw_help_lines()
{
    rt::draw_begin(rt::screen_output());
    rt::draw_mode(rt::DRAW_TRANSPARENT_TEXT);
    rt::draw_colour(HELP_COLOUR);
    rt::draw_text(300, 480, "TAB pour liberer la souris");
    rt::draw_text(300, 495, "Molette de la souris pour changer la taille du pinceau");
    rt::draw_text(300, 510, "Echap pour quitter");
    rt::draw_end();
    return 0;
}

int end_editor()
{
    rt::window_close(0);
    // Everything else the runtime still holds is released as the process ends.
    return 0;
}

} // namespace isoedit
