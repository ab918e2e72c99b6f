// heightedit: a 10x10 isometric grid of points whose heights are edited with the keypad.
#pragma once

#include "runtime/runtime.h"

#include <string>

namespace heightedit {

// One grid point: placement right and down, and height (subtracted from y).
struct World {
    float x;
    float y;
    float z;
};

constexpr int GRID_SIZE = 10;  // points a side, used from index 1
constexpr int OFFSET_X = 352;  // screen x of placement x = 0
constexpr int OFFSET_Y = 150;  // screen y of placement y = 0

extern rt::Grid<World> Map;  // (column, row)
extern int sel_x;            // column of the selected point
extern int sel_y;            // row of the selected point
extern int key_latch;        // 1 once an arrow has acted, until no key at all is held

// build_point_grid's running position and finished-row count; never reset, so it runs once.
extern int place_x;
extern int place_y;
extern int rows_placed;

// Start-up and one pass of the frame loop (program.cpp). start_up is false
// when the runtime could not start (the "Erreur" box has then been shown);
// frame is false once Escape is held after the frame was presented.
bool start_up();
bool frame();

// The point grid (grid.cpp).
// Places the points in isometric placement.
int build_point_grid();
// Draws the lines between neighbouring points and the point markers.
int render_point_grid();
// Screen position of point (c, r), to the nearest whole pixel.
int point_screen_x(int c, int r);
int point_screen_y(int c, int r);

// The selected point (edit.cpp).
// Draws the selection ring and the two texts, then applies this frame's keys.
int edit_point();
// The two texts in the top-left corner for the current selection (valid until the next call).
const std::string& selection_text();
const std::string& height_text();

} // namespace heightedit
