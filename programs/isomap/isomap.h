// isomap: a 10x10 isometric map of one grass tile, scrolled with the arrow keys.
#pragma once

#include "runtime/runtime.h"

namespace isomap {

// One map cell: where its sprite goes on the map and which sprite it is.
struct MapCell {
    int x;      // left edge of the sprite before the camera is applied
    int y;      // the sprite's bottom edge is drawn 32 pixels below this line
    int sprite;
};

constexpr int TILE_SPRITE = 0;
constexpr int TILE_SIZE = 64;
constexpr int MAP_COLUMNS = 10;
constexpr int MAP_ROWS = 10;
constexpr int PROGRAM_WINDOW = 0;

// The tile picture, column by column: value k is the pixel at column k / 64, row k % 64.
extern const rt::Colour tile_data[TILE_SIZE * TILE_SIZE];

extern int screen_width;   // also the right culling bound
extern int screen_height;  // also the bottom culling bound
extern int camera_x;       // map x shown at the screen's left edge
extern int camera_y;       // subtracted from every cell's y
extern rt::Grid<MapCell> map; // (column, row), used from index 1

// build_map's running position and finished-row count; never reset, so build_map runs once.
extern int place_x;
extern int place_y;
extern int rows_placed;

// Start-up and one pass of the frame loop (program.cpp). start_up is false
// when the runtime could not start (the "Erreur" box has then been shown);
// frame is false once Escape is held after the frame was presented.
bool start_up();
bool frame();
// Makes TILE_SPRITE from tile_data, magenta being transparent.
int create_tile_sprite();

// The map (map.cpp).
// Lays out columns x rows cells of the given sprite in isometric placement.
int build_map(int columns, int rows, int sprite);
// Draws every cell that lies on the screen, row by row.
int render_map();
// Moves the camera by the arrow keys held in this frame's snapshot.
int move_camera();

} // namespace isomap
