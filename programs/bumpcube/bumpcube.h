// The bump-mapped cube: a 256x256 texture lit per pixel by a circling light,
// shown on the six faces of a turning cube in front of a moving wave grid,
// with a frame counter in the top-left corner.
//
// A flat set of procedures over program-wide variables. Every real value is
// stored in single precision; every conversion to an integer rounds to the
// nearest, ties to even, unless a comment says the value is cut.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "runtime/runtime.h"

namespace bumpcube {

// ---------------------------------------------------------------- Runtime objects

constexpr int BUMP_IMAGE = 0;      // "Bump.png": grey levels read as heights
constexpr int DIFFUSE_IMAGE = 1;   // "Diffuse.png": the colour map
constexpr int TEXTURE_SPRITE = 0;  // 256x256, relit every frame, shown by quads 0 to 5
constexpr int FACE_COUNT = 6;      // quads 0 to 5, one per face

// ---------------------------------------------------------------- Records

struct Vec3 {
    float x, y, z;
};

// A 3x3 matrix held column by column: m0..m2 the first column, m3..m5 the
// second, m6..m8 the third.
struct Matrix3 {
    float m0, m1, m2, m3, m4, m5, m6, m7, m8;
};

struct WavePoint {
    float x;         // base position, set once
    float y;
    float height;    // drawn upwards
    float cos_term;  // cosine part of the height
    float sin_term;  // sine part of the height
};

// ---------------------------------------------------------------- Start-up, frame counter and light path

extern std::int32_t fps_shown;     // frames counted in the last completed window: the number shown
extern std::int32_t fps_count;     // frames counted so far in the current window
extern std::int32_t fps_deadline;  // tick count at which the current window ends
extern float light_angle;          // degrees along the light's circle
extern float light_x;              // light position in texture pixels
extern float light_y;

// ---------------------------------------------------------------- Lighting

extern std::int32_t light_map_size;            // N
extern rt::Grid<std::int32_t> light_map;       // (N, N): intensity 0..255 at (p, q)
extern rt::Grid<std::int32_t> bump_height;     // (W, H): grey level of height-map pixel (x, y)
extern rt::Grid<rt::Colour> diffuse_colour;    // (W', H'): colour of colour-map pixel (x, y)
extern std::int32_t ambient_red, ambient_green, ambient_blue;
extern std::int32_t light_pos_x, light_pos_y;  // whole-pixel light position used by the next relight

// The same maps laid out row by row for the lighting's loop, made once with
// them. light_levels[q * (N + 1) + p] is light_map(p, q), held as floats so
// that the compiler sees the texture's 32-bit stores never change it and can
// read four levels at once. Over the height map's W x H, index y * W + x:
// reach_x and reach_y are an inner pixel's position moved by its slope
// (x + the height right minus left, y + the height below minus above), and
// diffuse_red, _green, _blue the colour map's channels, 0 beyond it.
extern std::vector<float> light_levels;
extern std::vector<std::int32_t> reach_x;
extern std::vector<std::int32_t> reach_y;
extern std::vector<std::uint8_t> diffuse_red;
extern std::vector<std::uint8_t> diffuse_green;
extern std::vector<std::uint8_t> diffuse_blue;
extern std::int32_t rows_width;   // W
extern std::int32_t rows_height;  // H

// What the lighting's row function reads for one relight: the rows above
// and this relight's light and ambient level. Pixels 1 to lit_width - 2 of
// a row are lit.
struct LightingRows {
    const float* levels;
    const std::int32_t* reach_x;
    const std::int32_t* reach_y;
    const std::uint8_t* red;
    const std::uint8_t* green;
    const std::uint8_t* blue;
    std::int32_t maps_width;  // W, from one row of the maps to the next
    std::int32_t lit_width;
    std::int32_t n, half;     // the light map's size and half of it
    std::int32_t light_x, light_y;
    std::int32_t ambient_red, ambient_green, ambient_blue;
};

// ---------------------------------------------------------------- Cube

// Corner arrays hold indices 0 to 8; corners 0 to 7 are used.
extern std::array<Vec3, 9> cube_model;    // corners at rest
extern std::array<Vec3, 9> cube_rotated;  // corners after this frame's rotation
extern std::array<Vec3, 9> cube_screen;   // screen positions in x and y; z stays 0
extern Matrix3 rotation;
extern float rot_x, rot_y, rot_z;         // radians, never wrapped
extern rt::Colour edge_colour;

// Each face's corners A, B, C, D: the texture's top-left, top-right,
// bottom-right and bottom-left. Clockwise seen from outside the cube, so a
// face turned away from the viewer runs anticlockwise on the screen and the
// runtime culls it.
constexpr int FACE_CORNERS[FACE_COUNT][4] = {
    {0, 1, 2, 3}, {1, 4, 7, 2}, {4, 5, 6, 7}, {5, 0, 3, 6}, {5, 4, 1, 0}, {3, 2, 7, 6},
};
// All twelve edges, hidden ones included, in drawing order.
constexpr int CUBE_EDGES[12][2] = {
    {0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6}, {6, 7}, {7, 4}, {0, 5}, {1, 4}, {2, 7}, {3, 6},
};

// ---------------------------------------------------------------- Wave grid

extern rt::Grid<WavePoint> wave_grid;  // (50, 50); indices 1 to 50 used: first a (column), then b (row)
extern float wave_phase;               // radians

// init_wave_grid's running position and finished-row count; never reset, so it runs once.
extern std::int32_t place_x;
extern std::int32_t place_y;
extern std::int32_t rows_placed;

// ---------------------------------------------------------------- Procedures
// Each returns 0, which no caller uses, but for start-up and the frame.

// Start-up and one pass of the frame loop (program.cpp). start_up always
// goes on: no start-up step is tested. frame is false once Escape is held
// after the frame was presented.
bool start_up();
bool frame();
int raise_priority();
int count_frame();
int advance_light();
int render_backdrop();

// Lighting (lighting.cpp).
int build_light_map(std::int32_t size);
int read_maps(std::int32_t bump, std::int32_t diffuse);
int set_ambient(std::int32_t red, std::int32_t green, std::int32_t blue);
int light_texture(std::int32_t sprite);
int set_light_position(float x, float y);

// The lighting of row y of the texture (lighting_loops.cpp), one per form of
// the runtime's pixel loops; rows is a LightingRows.
namespace portable { void light_row(void* rows, int y, std::uint32_t* out); }
namespace sse2 { void light_row(void* rows, int y, std::uint32_t* out); }
namespace avx2 { void light_row(void* rows, int y, std::uint32_t* out); }

// Cube (cube.cpp): advance_rotation steps the three angles;
// transform_faces and display_faces hand the six quads to the runtime.
int init_cube_corners();
int advance_rotation();
int rotate_corners(Matrix3& m, float a, float b, float c);
int project_corners();
int transform_faces();
int display_faces();
int render_edge(std::int32_t a, std::int32_t b, rt::Colour colour);
int render_cube_edges();

// Wave grid (wave_grid.cpp): render_wave_grid is the per-frame pass;
// wave_colour is the colour of a point's two lines.
int init_wave_grid();
int render_wave_grid();
rt::Colour wave_colour(float height);
int plot_wave_line(float x1, float y1, float x2, float y2, rt::Colour colour);

} // namespace bumpcube
