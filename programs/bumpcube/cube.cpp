// The cube: eight corners of a cube of side 200 about the origin, turned
// about the three fixed axes and projected with the eye 1000 units in front
// of the centre and a focal scale of 1024; its faces as textured quads and
// its edges as lines on top. Faces turned away from the viewer run
// anticlockwise on the screen and are culled by the runtime, so all six quads
// are handed over every frame.
#include <cmath>

#include "bumpcube.h"

namespace bumpcube {

std::array<Vec3, 9> cube_model{};
std::array<Vec3, 9> cube_rotated{};
std::array<Vec3, 9> cube_screen{};
Matrix3 rotation{};
float rot_x = 0.0f;
float rot_y = 0.0f;
float rot_z = 0.0f;
rt::Colour edge_colour = 0;

int init_cube_corners()
{
    cube_model[0] = {-100.0f, -100.0f, -100.0f};
    cube_model[1] = {100.0f, -100.0f, -100.0f};
    cube_model[2] = {100.0f, 100.0f, -100.0f};
    cube_model[3] = {-100.0f, 100.0f, -100.0f};
    cube_model[4] = {100.0f, -100.0f, 100.0f};
    cube_model[5] = {-100.0f, -100.0f, 100.0f};
    cube_model[6] = {-100.0f, 100.0f, 100.0f};
    cube_model[7] = {100.0f, 100.0f, 100.0f};
    return 0;
}

int advance_rotation()
{
    rot_x += 0.01f;
    rot_y += 0.03f;
    rot_z += 0.01f;
    return 0;
}

// Rotation by a about x, then b about y, then c about z.
int rotate_corners(Matrix3& m, float a, float b, float c)
{
    const float sa = std::sin(a), ca = std::cos(a);
    const float sb = std::sin(b), cb = std::cos(b);
    const float sc = std::sin(c), cc = std::cos(c);
    m.m0 = cc * cb;
    m.m1 = sc * cb;
    m.m2 = -sb;
    m.m3 = cc * sb * sa - sc * ca;
    m.m4 = sc * sb * sa + ca * cc;
    m.m5 = sa * cb;
    m.m6 = cc * sb * ca + sc * sa;
    m.m7 = sc * sb * ca - cc * sa;
    m.m8 = ca * cb;
    for (int i = 0; i < 8; ++i) {
        const Vec3 p = cube_model[i];
        cube_rotated[i].x = m.m0 * p.x + m.m3 * p.y + m.m6 * p.z;
        cube_rotated[i].y = m.m1 * p.x + m.m4 * p.y + m.m7 * p.z;
        cube_rotated[i].z = m.m2 * p.x + m.m5 * p.y + m.m8 * p.z;
    }
    return 0;
}

int project_corners()
{
    for (int i = 0; i < 8; ++i) {
        const Vec3 p = cube_rotated[i];
        cube_screen[i].x = 1024.0f * p.x / (p.z + 1000.0f) + 512.0f;
        cube_screen[i].y = 1024.0f * p.y / (p.z + 1000.0f) + 384.0f;
    }
    return 0;
}

int transform_faces()
{
    for (int q = 0; q < FACE_COUNT; ++q) {
        const Vec3& a = cube_screen[FACE_CORNERS[q][0]];
        const Vec3& b = cube_screen[FACE_CORNERS[q][1]];
        const Vec3& c = cube_screen[FACE_CORNERS[q][2]];
        const Vec3& d = cube_screen[FACE_CORNERS[q][3]];
        rt::quad_transform(q, a.x, a.y, b.x, b.y, c.x, c.y, d.x, d.y);
    }
    return 0;
}

int display_faces()
{
    for (int q = 0; q < FACE_COUNT; ++q) rt::quad_display(q, 0, 0);
    return 0;
}

int render_edge(std::int32_t a, std::int32_t b, rt::Colour colour)
{
    rt::draw_line(static_cast<int>(std::lrint(cube_screen[a].x)), static_cast<int>(std::lrint(cube_screen[a].y)),
                  static_cast<int>(std::lrint(cube_screen[b].x)), static_cast<int>(std::lrint(cube_screen[b].y)),
                  colour);
    return 0;
}

int render_cube_edges()
{
    edge_colour = rt::rgb(100, 100, 255);
    rt::draw_begin(rt::screen_output());
    for (const auto& edge : CUBE_EDGES) render_edge(edge[0], edge[1], edge_colour);
    rt::draw_end();
    return 0;
}

} // namespace bumpcube
