// The cube's faces as textured quads and its edges as lines on top.
// Faces turned away from the viewer run anticlockwise on the screen and are
// culled by the runtime; all six quads are handed over every frame.
#include <cmath>

#include "bumpcube.h"

namespace bumpcube {

rt::Colour edge_colour = 0;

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
