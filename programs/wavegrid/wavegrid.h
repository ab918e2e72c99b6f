// wavegrid: a 40x40 isometric wire mesh moved by two cosine waves.
#pragma once

#include "runtime/runtime.h"

namespace wavegrid {

// One node: placement right and down, height (subtracted from y) and its two wave terms.
struct WaveNode {
    float x;
    float y;
    float z;
    float column_wave;
    float row_wave;
};

constexpr int GRID_SIZE = 40;  // nodes a side, used from index 1
constexpr int OFFSET_X = 352;  // screen x of placement x = 0
constexpr int OFFSET_Y = 150;  // screen y of placement y = 0

extern rt::Grid<WaveNode> grid; // (column, row)
extern float phase;             // wave phase in radians, 10 at start, +0.1 a frame
extern int lines_drawn;         // lines drawn by the last render_wave

// build_wave_grid's running position and finished-row count; never reset, so it runs once.
extern int place_x;
extern int place_y;
extern int rows_placed;

// Start-up and one pass of the frame loop (program.cpp). start_up is false
// when the runtime could not start (the "Erreur" box has then been shown);
// frame is false once Escape is held after the frame was presented.
bool start_up();
bool frame();

// The node grid (grid.cpp).
// Places the nodes in isometric placement.
int build_wave_grid();
// Screen position of node (c, r), to the nearest whole pixel.
int node_screen_x(int c, int r);
int node_screen_y(int c, int r);

// The waves (wave.cpp).
// Advances the phase, computes every node's height and draws the mesh, in one pass.
int render_wave();

} // namespace wavegrid
