// The isometric map editor: a 256x128 tile map painted with a resizable
// brush, coast fitted around water, a minimap that follows the view.
//
// Every global and procedure of the editor. Procedures return 0, which no
// caller uses; the helpers that answer a question return its answer.
#pragma once

#include "runtime/runtime.h"

namespace isoedit {

// ---------------------------------------------------------------- Start-up and frame loop

extern int screen_width;   // 800, the window's client area and the back buffer
extern int screen_height;  // 600
extern int last_event;     // code of the last window_wait_event

// Sprite numbers that are not map tiles.
constexpr int CURSOR_SPRITE = 1;
constexpr int MINIMAP_FRAME_SPRITE = 28;
constexpr int VIEW_MARKER_SPRITE = 29;
constexpr int COMMAND_PANEL_SPRITE = 30;
constexpr int MINIMAP_IMAGE = 2;

// Map tiles with a role of their own.
constexpr int FIRST_BRUSH_TILE = 3;
constexpr int LAST_BRUSH_TILE = 22;
constexpr int WATER_TILE = 21;
constexpr int COAST_ROW_BEFORE_TILE = 23;     // on the row - 1 side of water
constexpr int COAST_COLUMN_BEFORE_TILE = 24;  // on the column - 1 side
constexpr int COAST_COLUMN_AFTER_TILE = 25;   // on the column + 1 side
constexpr int COAST_ROW_AFTER_TILE = 26;      // on the row + 1 side

// One entry of the sprite table: the sprite number and its file.
struct SpriteFile {
    int sprite;
    const char* path;
};
constexpr int SPRITE_FILE_COUNT = 28;
extern const SpriteFile sprite_files[SPRITE_FILE_COUNT];

// Start-up, the frame loop and the end (program.cpp).
// Starts the display, mouse and keyboard, opens the window and its screen,
// loads the sprites and builds the map and the minimap. False when one of the
// three initialisations failed (the "Erreur" box has then been shown).
bool start_up();
// One pass of the frame loop: waits for a window event, takes the snapshots,
// draws and presents. False once the window's close was asked for or Escape
// is held after the frame was presented.
bool frame();
// Everything between the clear and the camera move: map, brush, minimap,
// panels, cursor, tile choice, painting, brush size, Tab, help lines.
int edit_frame();
// Tab held gives the mouse back to the desktop.
int release_mouse_on_tab();
// The three help lines.
int draw_help_lines();
// Closes the window; the runtime releases the rest at exit.
int end_editor();

// ---------------------------------------------------------------- Map

struct MapCell {
    int x;       // map-space x: left edge of the cell's sprite
    int y;       // map-space y: 32 below the bottom edge of the cell's sprite
    int sprite;  // the tile, which is the number of the sprite drawing it
};

constexpr int MAP_COLUMNS = 256;
constexpr int MAP_ROWS = 128;
// Map-space step from a cell to the next one in its row: right and down.
constexpr int CELL_STEP_X = 32;
constexpr int CELL_STEP_Y = 16;

// Columns 0..256 and rows 0..128, the row index varying fastest; only
// columns and rows from 1 are placed and drawn.
extern rt::Grid<MapCell> map;

// build_map's running position and finished-row count; zero at start and
// never reset, so build_map runs once.
extern int place_x;
extern int place_y;
extern int rows_placed;

// Places columns x rows cells and gives each the tile sprite.
int build_map(int columns, int rows, int sprite);

// ---------------------------------------------------------------- View

extern int camera_x;
extern int camera_y;
extern int picked_column;  // cell under the mouse, from the last cell that passed the pick test
extern int picked_row;
extern int view_map_x;     // minimap pixel of the cell at the screen's top-left corner
extern int view_map_y;

// Draws every visible cell back to front, picks the cell under the mouse and
// finds the cell at the screen's top-left corner.
int map_pass();
// Scrolls with the arrow keys held in this frame's snapshot.
int move_camera();
// The cursor sprite with its top-left at the mouse.
int draw_cursor();

// ---------------------------------------------------------------- Brush

extern int brush_tile;  // tile the brush writes, 3 to 22 after the first frame
extern int brush_size;  // 1 to 15

// The concentric ellipses around the mouse and, in the same drawing pass,
// the minimap image.
int draw_brush_outline();
// Page Up and Page Down cycle the brush tile through 3..22.
int choose_tile();
// While the left button is held, writes the brush tile into the square block
// of cells centred on the picked cell.
int paint_brush();
// The mouse wheel grows or shrinks the brush by one step a frame.
int change_brush_size();
// Turns the four grid neighbours of a water cell into coast pieces.
int fit_coast(int column, int row);

// ---------------------------------------------------------------- Minimap and panels

extern float minimap_scale_x;   // map columns per minimap pixel
extern float minimap_scale_y;   // map rows per minimap pixel
extern rt::Colour minimap_colour;  // colour of the last plot, kept for tiles without one
extern int tiles_across;
extern int tiles_down;
extern float view_marker_origin_x;  // the marker's reference point inside its sprite
extern float view_marker_origin_y;

// Minimap pixel of a map cell (not necessarily inside the 128x128 image).
int minimap_x(int column);
int minimap_y(int row);
// Minimap colours of a tile at build and at re-plot; false for a tile with none.
bool build_colour(int tile, rt::Colour& colour);
bool replot_colour(int tile, rt::Colour& colour);

// Makes the minimap image from the map and the view marker sprite.
int build_minimap();
// Re-plots the minimap pixel of one painted cell.
int update_minimap_cell(int column, int row);
// The minimap image, inside a drawing pass already open on the screen.
int draw_minimap_image();
// View marker, minimap frame and command panel.
int draw_minimap_overlays();

} // namespace isoedit
