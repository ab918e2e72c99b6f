// draw_triangle: the pixels whose centres lie inside, an edge's centres
// taken by the top-left rule, so that triangles sharing edges cover every
// pixel of what they tile exactly once.
#include "display_fixture.h"
#include "forms_and_threads_fixture.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

using forms_and_threads_test::H;
using forms_and_threads_test::on_every_form_and_thread_count;
using forms_and_threads_test::screen_pixel;
using forms_and_threads_test::W;

// Tiles drawn in white at opacity 128 over black: a pixel covered once is
// 0x80 in each byte, twice 0xBF, never 0.
void expect_each_pixel_once(int x0, int y0, int x1, int y1)
{
    int wrong = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (screen_pixel(x, y) != 0x00808080u && wrong++ < 5)
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << std::hex << screen_pixel(x, y)
                              << (screen_pixel(x, y) == 0 ? ": a gap" : ": covered twice");
}

TEST(DrawTriangle, TrianglesSharingEdgesNeitherOverlapNorLeaveAGap)
{
    on_every_form_and_thread_count(rt::rgb(0, 0, 0), [] {
        rt::draw_begin(rt::screen_output());
        rt::draw_colour(rt::rgb(255, 255, 255));
        rt::draw_opacity(128);
        // A grid of uneven quadrilaterals, each cut along a diagonal, the
        // diagonals both ways, the corners wandering off the lattice.
        constexpr int N = 8;
        auto corner = [](int i, int j) {
            const int dx = i == 0 || i == N ? 0 : (i * 7 + j * 3) % 11 - 5;
            const int dy = j == 0 || j == N ? 0 : (i * 5 + j * 9) % 9 - 4;
            return std::array<int, 2>{i * 36 + dx, j * 27 + dy};
        };
        for (int i = 0; i < N; ++i)
            for (int j = 0; j < N; ++j) {
                const auto a = corner(i, j), b = corner(i + 1, j), c = corner(i + 1, j + 1), d = corner(i, j + 1);
                if ((i + j) % 2 == 0) {
                    rt::draw_triangle(a[0], a[1], b[0], b[1], c[0], c[1]);
                    rt::draw_triangle(c[0], c[1], d[0], d[1], a[0], a[1]); // the other way round
                } else {
                    rt::draw_triangle(a[0], a[1], b[0], b[1], d[0], d[1]);
                    rt::draw_triangle(b[0], b[1], c[0], c[1], d[0], d[1]);
                }
            }
        // A fan about one point, with level and upright edges among its spokes.
        const int cx = 300, cy = 225;
        const int rim[][2] = {{290, 216}, {300, 216}, {312, 219}, {314, 225}, {311, 234},
                              {300, 236}, {290, 235}, {288, 225}, {290, 216}};
        for (int k = 0; k + 1 < 9; ++k)
            rt::draw_triangle(cx, cy, rim[k][0], rim[k][1], rim[k + 1][0], rim[k + 1][1]);
        rt::draw_end();
        expect_each_pixel_once(0, 0, N * 36, N * 27);
        expect_each_pixel_once(296, 222, 305, 230);
    });
}

TEST(DrawTriangle, APictureFilledAndOutlinedTheSameInEveryOrderOfItsPoints)
{
    const std::string filled = display_test::joined({
        "..........",
        ".#........",
        ".###......",
        ".#####....",
        ".#######..",
        "..........",
    });
    const std::string outlined = display_test::joined({
        "..........",
        ".#........",
        ".###......",
        ".#..##....",
        ".#######..",
        "..........",
    });
    const int points[3][2] = {{1, 1}, {9, 5}, {1, 5}};
    const int orders[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
    for (const auto& o : orders)
        for (const int mode : {0, rt::DRAW_OUTLINED}) {
            display_test::fresh_display(10, 6);
            rt::draw_begin(rt::screen_output());
            rt::draw_mode(mode);
            rt::draw_triangle(points[o[0]][0], points[o[0]][1], points[o[1]][0], points[o[1]][1], points[o[2]][0],
                              points[o[2]][1], display_test::WHITE);
            rt::draw_end();
            EXPECT_EQ(display_test::screen_picture(), mode == 0 ? filled : outlined)
                << "order " << o[0] << o[1] << o[2] << (mode ? " outlined" : "");
        }
}

TEST(DrawTriangle, NoAreaNoPixelsAndFarPointsStayExact)
{
    display_test::fresh_display(40, 30);
    rt::draw_begin(rt::screen_output());
    rt::draw_colour(display_test::WHITE);
    rt::draw_triangle(2, 2, 20, 20, 38, 38); // on one line
    rt::draw_triangle(5, 5, 5, 5, 5, 5);
    EXPECT_EQ(display_test::screen_picture(), display_test::joined(std::vector<std::string>(30, std::string(40, '.'))));
    // Halves of the whole screen cut along its diagonal from far outside: the
    // two cover every pixel once between them.
    rt::draw_opacity(128);
    rt::draw_triangle(-2000000000, -1500000000, 2000000040, 1500000030, -2000000000, 2000000000);
    rt::draw_triangle(-2000000000, -1500000000, 2000000000, -2000000000, 2000000040, 1500000030);
    rt::draw_end();
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_EQ(rt::display::state().screen.row(y)[x], 0x00808080u) << x << ", " << y;
}

} // namespace
