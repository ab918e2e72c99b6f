// heightwire: the grey levels of a 128x128 bitmap as an isometric wire mesh.
#pragma once

#include "runtime/runtime.h"

#include <string>

namespace heightwire {

// One mesh point: placement right and down, and height (subtracted from y).
struct MeshPoint {
    float x;
    float y;
    float z;
};

constexpr int MESH_SIZE = 64;     // points a side, used from index 1
constexpr int BITMAP_SIZE = 128;  // pixels a side read from the bitmap
constexpr int HEIGHT_IMAGE = 0;
constexpr int SCREEN_WIDTH = 800;
constexpr int SCREEN_HEIGHT = 600;

extern rt::Grid<MeshPoint> mesh; // (column, row)
extern int origin_x;             // screen x of mesh x = 0
extern int origin_y;             // screen y of mesh y = 0
extern std::string chosen_path;  // what the requester returned

// build_mesh's running position and finished-row count; never reset, so build_mesh runs once.
extern int place_x;
extern int place_y;
extern int rows_placed;

// Start-up and one pass of the frame loop (program.cpp). start_up is false
// when the program should end at once (the requester was cancelled, or the
// runtime could not start); frame is false once Escape is held after the
// frame was presented.
bool start_up();
bool frame();

// The heights (heights.cpp).
// Turns the top-left 128x128 pixels of HEIGHT_IMAGE into mesh heights, 2x2 pixels a point.
int read_heights();

// The mesh (mesh.cpp).
// Places the mesh points in isometric placement.
int build_mesh();
// True when point (c, r) is on the screen and starts the lines to its right and lower neighbours.
bool starts_lines(int c, int r);
// Draws the mesh in white lines on the screen.
int render_mesh();
// Moves the origin by the arrow keys held in this frame's snapshot.
int move_origin();

} // namespace heightwire
