// The mesh: placement of its points, its drawing, and the origin that the
// arrow keys move (the view moves the way the arrow points, the picture the
// other way).
#include "heightwire.h"

#include <cmath>

namespace heightwire {

rt::Grid<MeshPoint> mesh;
int origin_x = 400;
int origin_y = 200;
int place_x = 0;
int place_y = 0;
int rows_placed = 0;

int build_mesh()
{
    for (int r = 1; r <= MESH_SIZE; ++r) {
        for (int c = 1; c <= MESH_SIZE; ++c) {
            place_x += 20;
            place_y += 10;
            mesh(c, r).x = static_cast<float>(place_x);
            mesh(c, r).y = static_cast<float>(place_y);
        }
        ++rows_placed;
        place_x = -20 * rows_placed;
        place_y = 10 * rows_placed;
    }
    return 0;
}

namespace {

float screen_x(const MeshPoint& p) { return static_cast<float>(origin_x) + p.x; }
float screen_y(const MeshPoint& p) { return static_cast<float>(origin_y) + p.y - p.z; }
int whole(float v) { return static_cast<int>(std::nearbyint(v)); }

} // namespace

bool starts_lines(int c, int r)
{
    if (c < 1 || c > MESH_SIZE - 1 || r < 1 || r > MESH_SIZE - 1)
        return false;
    const float x = screen_x(mesh(c, r)), y = screen_y(mesh(c, r));
    // The screen's size, both bounds excluded; far ends are left to clipping.
    return x > 0 && x < SCREEN_WIDTH && y > 0 && y < SCREEN_HEIGHT;
}

int render_mesh()
{
    rt::draw_begin(rt::screen_output());
    rt::draw_mode(rt::DRAW_TRANSPARENT_TEXT | rt::DRAW_OUTLINED);
    rt::draw_colour(rt::rgb(255, 255, 255));
    for (int r = 1; r <= MESH_SIZE; ++r)
        for (int c = 1; c <= MESH_SIZE; ++c) {
            if (!starts_lines(c, r))
                continue;
            const int x = whole(screen_x(mesh(c, r))), y = whole(screen_y(mesh(c, r)));
            const MeshPoint& right = mesh(c + 1, r);
            const MeshPoint& below = mesh(c, r + 1);
            rt::draw_line(x, y, whole(screen_x(right)), whole(screen_y(right)));
            rt::draw_line(x, y, whole(screen_x(below)), whole(screen_y(below)));
        }
    rt::draw_end();
    return 0;
}

int move_origin()
{
    if (rt::key_down(rt::KEY_LEFT))
        origin_x += 20;
    if (rt::key_down(rt::KEY_RIGHT))
        origin_x -= 20;
    if (rt::key_down(rt::KEY_DOWN))
        origin_y -= 10;
    if (rt::key_down(rt::KEY_UP))
        origin_y += 10;
    return 0;
}

} // namespace heightwire
