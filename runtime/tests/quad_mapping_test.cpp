// Where quads land and which texel each pixel shows: identity, quarter and
// arbitrary turns, zoom, perspective faces, culling, shared edges, clipping.
#include "display/quad_state.h"
#include "loop_forms_fixture.h"
#include "quad_fixture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace quad_test {
namespace {

using rt::display::quad_layer;

class Mapping : public QuadTest {};

// At whole-pixel positions and natural size each pixel centre falls on a texel centre, so
// filtering has nothing to mix and both qualities must give the exact texels.
TEST_F(Mapping, UnrotatedQuadAtWholePixelsCopiesTheTexture)
{
    struct Case {
        int filter;
        bool keyed;
        bool general_loops; // the general loop must agree with the row copy
        int x, y;
    };
    // The last case starts at (-3, -2), so the general loop must also skip the texels cut off at
    // the left and top: pixel (0, 0) shows texel (3, 2).
    const Case cases[] = {
        {0, false, false, 5, 7}, {1, false, false, 5, 7}, {0, true, false, 5, 7},  {1, true, false, 5, 7},
        {0, false, true, 5, 7},  {1, false, true, 5, 7},  {1, true, true, 5, 7},   {1, true, true, -3, -2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "filter " << c.filter << " keyed " << c.keyed << " general "
                                        << c.general_loops << " at " << c.x << "," << c.y);
        clear(BACKGROUND);
        // Every fifth texel is key-coloured.
        texture(1, 16, 12, [](int x, int y) { return (x + y) % 5 == 0 ? MAGENTA : coded(x, y); }, c.keyed);
        quad_layer().generic_loops_only = c.general_loops;
        rt::quad_quality(c.filter);
        rt::quad_begin();
        rt::quad_display(1, static_cast<float>(c.x), static_cast<float>(c.y));
        rt::quad_end();
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                const int tx = x - c.x, ty = y - c.y;
                std::uint32_t expected = BACKGROUND;
                if (tx >= 0 && tx < 16 && ty >= 0 && ty < 12) {
                    const bool key = (tx + ty) % 5 == 0;
                    // A key-coloured texel leaves the background only when the sprite is keyed;
                    // otherwise it is drawn as plain magenta. Coded texels have 0x80 in the low
                    // byte, so they can never equal the key or the background.
                    expected = key ? (c.keyed ? BACKGROUND : MAGENTA) : coded(tx, ty);
                }
                ASSERT_EQ(at(x, y), expected) << "pixel " << x << "," << y;
            }
    }
}

TEST_F(Mapping, QuarterTurnsMoveTexelsExactly)
{
    // Texel (u, v) of an N x N quad at (X, Y) turned clockwise lands at:
    struct Case {
        float first, added; // quad_rotate(q, first, 0) then quad_rotate(q, added, 1)
        // The net turn modulo 360, counted clockwise: -90 is 3 quarter turns, 450 is 1, and 300 +
        // 60 comes back to 0.
        int turns;          // quarter turns in all
    };
    const Case cases[] = {{90, 0, 1}, {180, 0, 2}, {270, 0, 3}, {-90, 0, 3}, {450, 0, 1}, {45, 45, 1}, {300, 60, 0}};
    constexpr int N = 8, X = 10, Y = 12;
    for (const Case& c : cases) {
        for (int filter : {0, 1}) {
            SCOPED_TRACE(testing::Message() << c.first << " + " << c.added << " degrees, filter " << filter);
            clear(BACKGROUND);
            texture(2, N, N, coded);
            rt::quad_quality(filter);
            rt::quad_rotate(2, c.first, 0);
            if (c.added != 0)
                rt::quad_rotate(2, c.added, 1);
            rt::quad_display(2, X, Y);
            for (int v = 0; v < N; ++v)
                for (int u = 0; u < N; ++u) {
                    int px = u, py = v;
                    // One clockwise quarter turn sends (px, py) to (N - 1 - py, px). Texel (0, 0)
                    // goes to (7, 0), the top right corner, after one turn and to (7, 7) after
                    // two.
                    for (int k = 0; k < c.turns; ++k) {
                        const int t = px;
                        px = N - 1 - py;
                        py = t;
                    }
                    ASSERT_EQ(at(X + px, Y + py), coded(u, v)) << "texel " << u << "," << v;
                }
            // The loop above looks only inside the N x N square; the count shows that no pixel was
            // drawn beyond it.
            EXPECT_EQ(drawn_count(), N * N);
        }
    }
}

// Which texel the pixel centre (px, py) falls on for a w x h rectangle at (x, y)
// turned clockwise by degrees about its centre; false when the centre is outside
// or too near a texel boundary to tell.
bool reference_texel(double px, double py, double x, double y, double w, double h, int tw, int th, double degrees,
                     int& tx, int& ty, bool& inside)
{
    // Works backwards from the screen: the offset from the rectangle's centre is turned by
    // -degrees, then scaled from w x h to tw x th texels. With y pointing down, a point right of
    // the centre at 90 degrees has dx > 0 and dy = 0, which gives a v above the middle: the
    // texture's top edge now faces right, as a clockwise turn requires.
    const double r = degrees * 3.14159265358979323846 / 180.0;
    const double cx = x + w / 2, cy = y + h / 2, dx = px - cx, dy = py - cy;
    const double u = (std::cos(r) * dx + std::sin(r) * dy + w / 2) / w * tw;
    const double v = (-std::sin(r) * dx + std::cos(r) * dy + h / 2) / h * th;
    // Within a thousandth of a texel of a boundary, rounding may decide the texel either way, so
    // such pixels are not judged. The outer edges of the texture are whole numbers too and are
    // covered by the same test.
    auto near_boundary = [](double s) { return std::fabs(s - std::nearbyint(s)) < 1e-3; };
    if (near_boundary(u) || near_boundary(v))
        return false;
    // A centre clearly outside still returns true, with inside false, so the caller can check for
    // background there; tx and ty then name no real texel. When false is returned, none of the
    // three outputs has been set.
    inside = u > 0 && u < tw && v > 0 && v < th;
    tx = static_cast<int>(std::floor(u));
    ty = static_cast<int>(std::floor(v));
    return true;
}

TEST_F(Mapping, RotatedAndZoomedRectanglesMatchTheExactMap)
{
    struct Case {
        float degrees, w, h, x, y;
    };
    const Case cases[] = {
        {45, 16, 16, 20, 14}, {30, 16, 16, 20.25f, 13.5f}, {137, 24, 10, 18, 16}, {-60, 12, 30, 25, 9},
        {0.5f, 40, 20, 11.7f, 13.2f}, {200, 7, 33, 30, 6}, {45, 5.5f, 5.5f, 3.1f, 40.6f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.degrees << " degrees, " << c.w << "x" << c.h << " at " << c.x << ","
                                        << c.y);
        clear(BACKGROUND);
        texture(3, 16, 16, coded);
        rt::quad_quality(0);
        // The zoom comes before the rotation because it resets the angle; in the other order the
        // quad would be drawn upright.
        rt::quad_zoom(3, c.w, c.h);
        rt::quad_rotate(3, c.degrees, 0);
        rt::quad_display(3, c.x, c.y);
        int checked = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                int tx, ty;
                bool inside;
                if (!reference_texel(x + 0.5, y + 0.5, c.x, c.y, c.w, c.h, 16, 16, c.degrees, tx, ty, inside))
                    continue;
                ++checked;
                ASSERT_EQ(at(x, y), inside ? coded(tx, ty) : BACKGROUND) << "pixel " << x << "," << y;
            }
        // Skipped pixels must not hollow out the test: more than half of the 64 x 48 = 3072 pixels
        // have to be compared.
        EXPECT_GT(checked, W * H / 2);
    }
}

// Each texel covers a 2x2 block: pixel 3 + 5 across shows texel 5 / 2 = 2. The total of 64 pixels
// also shows that the earlier 30 degree turn is gone.
TEST_F(Mapping, ZoomByTwoWithNearestSamplingDoublesEachTexel)
{
    texture(4, 4, 4, coded);
    rt::quad_rotate(4, 30, 0); // zoom resets the rotation
    rt::quad_zoom(4, 8, 8);
    rt::quad_quality(0);
    rt::quad_display(4, 3, 5);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            ASSERT_EQ(at(3 + x, 5 + y), coded(x / 2, y / 2)) << x << "," << y;
    EXPECT_EQ(drawn_count(), 64);
}

TEST_F(Mapping, PerspectiveFaceShowsTheTextureCentreWhereTheDiagonalsCross)
{
    // A face leaning away at the top: the square's centre goes where the quad's
    // diagonals cross, (32, 21.5), well above the middle of its height (24.5).
    texture(5, 64, 64, coded);
    // Corners go in the order top left, top right, bottom right, bottom left of the texture. The
    // top edge is 44 wide and the bottom edge 60, which makes the top look farther away.
    rt::quad_transform(5, 10, 5, 54, 5, 62, 44, 2, 44);
    rt::quad_quality(0);
    rt::quad_display(5, 0, 0);
    // Pixel (32, 21) has its centre at (32.5, 21.5), half a pixel right of the crossing. There v
    // lies right on the boundary between texels 31 and 32, hence the tolerance of 1.
    const std::uint32_t centre = at(32, 21);
    EXPECT_NEAR(coded_x(centre), 32, 1);
    EXPECT_NEAR(coded_y(centre), 32, 1);
    // The corners show the texture's corners.
    EXPECT_LE(coded_x(at(10, 5)), 1);
    EXPECT_LE(coded_y(at(10, 5)), 2);
    EXPECT_GE(coded_x(at(61, 43)), 62);
    EXPECT_GE(coded_y(at(61, 43)), 62);
    // Down the middle column the rows of the texture advance, faster at the far (top) end.
    int previous = -1;
    for (int y = 5; y < 44; ++y) {
        const int v = coded_y(at(32, y));
        EXPECT_GE(v, previous) << "row " << y;
        previous = v;
    }
    // Three rows at the far end must step over more texture rows than three rows at the near end;
    // a mapping linear in y would make the two differences about equal.
    EXPECT_GT(coded_y(at(32, 8)) - coded_y(at(32, 5)), coded_y(at(32, 43)) - coded_y(at(32, 40)));
    // The offset of quad_display moves the whole face.
    clear(BACKGROUND);
    rt::quad_display(5, -3, 2);
    EXPECT_EQ(at(29, 23), centre);
}

// The projective map from the screen to the unit square that takes the four
// corners to (0, 0) (1, 0) (1, 1) (0, 1), solved as eight linear equations in
// double precision: (u, v) = ((h0 x + h1 y + h2) / w, (h3 x + h4 y + h5) / w),
// w = h6 x + h7 y + 1.
struct ProjectiveMap {
    double h[8];
    explicit ProjectiveMap(const float c[8])
    {
        const double us[4] = {0, 1, 1, 0}, vs[4] = {0, 0, 1, 1};
        double a[8][9] = {};
        for (int i = 0; i < 4; ++i) {
            const double x = c[2 * i], y = c[2 * i + 1];
            const double row_u[9] = {x, y, 1, 0, 0, 0, -us[i] * x, -us[i] * y, us[i]};
            const double row_v[9] = {0, 0, 0, x, y, 1, -vs[i] * x, -vs[i] * y, vs[i]};
            std::copy(row_u, row_u + 9, a[2 * i]);
            std::copy(row_v, row_v + 9, a[2 * i + 1]);
        }
        for (int col = 0; col < 8; ++col) {
            int pivot = col;
            for (int r = col + 1; r < 8; ++r)
                if (std::fabs(a[r][col]) > std::fabs(a[pivot][col]))
                    pivot = r;
            std::swap(a[col], a[pivot]);
            for (int r = 0; r < 8; ++r) {
                if (r == col)
                    continue;
                const double f = a[r][col] / a[col][col];
                for (int k = col; k < 9; ++k)
                    a[r][k] -= f * a[col][k];
            }
        }
        for (int i = 0; i < 8; ++i)
            h[i] = a[i][8] / a[i][i];
    }
    void at(double x, double y, double& u, double& v) const
    {
        const double w = h[6] * x + h[7] * y + 1;
        u = (h[0] * x + h[1] * y + h[2]) / w;
        v = (h[3] * x + h[4] * y + h[5]) / w;
    }
};

// Every pixel of free-corner faces against the projective map: the texel
// under the pixel's centre, or the background outside the face. With the
// coded texture the filtered pixel shows that same texel (its mix rounds to
// the nearer column and row), so both filters are held to it, in every form
// of the loops. Pixels too near a texel's or the face's edge to tell are left out.
TEST_F(Mapping, PerspectiveFacesShowTheTexelsOfTheProjectiveMap)
{
    struct Case {
        float c[8];
        int tw, th;
    };
    const Case cases[] = {
        {{10, 5, 54, 5, 62, 44, 2, 44}, 64, 64},  // leaning away at the top
        {{5, 3, 60, 10, 50, 45, 12, 40}, 16, 16}, // no two sides parallel
        {{8, 8, 40, 2, 40, 46, 8, 30}, 20, 12},   // leaning away to the left
        {{30, 2, 62, 24, 33, 46, 1, 23}, 9, 7},   // a diamond, far corner at the right
    };
    loop_forms_test::for_each_loop_form([&](rt::display::LoopForm) {
        for (const Case& c : cases) {
            const ProjectiveMap map(c.c);
            for (int filter : {rt::QUAD_NEAREST, rt::QUAD_BILINEAR}) {
                SCOPED_TRACE(testing::Message() << "corner " << c.c[0] << "," << c.c[1] << " filter " << filter);
                clear(BACKGROUND);
                texture(7, c.tw, c.th, coded);
                rt::quad_transform(7, c.c[0], c.c[1], c.c[2], c.c[3], c.c[4], c.c[5], c.c[6], c.c[7]);
                rt::quad_quality(filter);
                rt::quad_display(7, 0, 0);
                int checked = 0;
                for (int y = 0; y < H; ++y)
                    for (int x = 0; x < W; ++x) {
                        double u, v;
                        map.at(x + 0.5, y + 0.5, u, v);
                        const double s = u * c.tw, t = v * c.th;
                        auto near_edge = [](double q) { return std::fabs(q - std::nearbyint(q)) < 0.02; };
                        if (near_edge(s) || near_edge(t))
                            continue;
                        const bool inside = s > 0 && s < c.tw && t > 0 && t < c.th;
                        ++checked;
                        const std::uint32_t expected =
                            inside ? coded(static_cast<int>(s), static_cast<int>(t)) : BACKGROUND;
                        ASSERT_EQ(at(x, y), expected) << "pixel " << x << "," << y << " at texel " << s << "," << t;
                    }
                EXPECT_GT(checked, W * H / 2);
            }
        }
    });
}

// The order of the corners on the screen decides: clockwise faces are drawn, anticlockwise ones
// and those without area are not. Swapping left and right corners, as in the mirrored case,
// reverses the order.
TEST_F(Mapping, AnticlockwiseAndDegenerateQuadsAreNotDrawn)
{
    struct Case {
        const char* what;
        float c[8];
        bool drawn;
    };
    const Case cases[] = {
        {"clockwise", {10, 10, 30, 12, 28, 30, 8, 28}, true},
        {"mirrored", {30, 12, 10, 10, 8, 28, 28, 30}, false},
        {"anticlockwise", {10, 10, 8, 28, 28, 30, 30, 12}, false},
        {"one point", {0, 0, 0, 0, 0, 0, 0, 0}, false},
        {"on a line", {10, 10, 20, 20, 30, 30, 40, 40}, false},
    };
    texture(6, 8, 8, coded);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clear(BACKGROUND);
        rt::quad_transform(6, c.c[0], c.c[1], c.c[2], c.c[3], c.c[4], c.c[5], c.c[6], c.c[7]);
        rt::quad_display(6, 0, 0);
        EXPECT_EQ(drawn_count() > 0, c.drawn);
    }
    // A zoom to a negative width mirrors the rectangle.
    clear(BACKGROUND);
    // A negative width puts the right corners left of the left ones, so the rectangle turns
    // anticlockwise and is culled. Zooming back to 8 x 8 must make the same quad visible again.
    rt::quad_zoom(6, -8, 8);
    rt::quad_display(6, 20, 20);
    EXPECT_EQ(drawn_count(), 0);
    rt::quad_zoom(6, 8, 8);
    rt::quad_display(6, 20, 20);
    EXPECT_EQ(drawn_count(), 64);
}

// True when (x, y) lies inside the clockwise convex polygon by more than margin.
bool well_inside(const float* c, int n, double x, double y, double margin)
{
    for (int i = 0; i < n; ++i) {
        const int j = (i + 1) % n;
        const double ex = c[2 * j] - c[2 * i], ey = c[2 * j + 1] - c[2 * i + 1];
        // Divided by the edge's length, the cross product is the signed distance from the edge,
        // positive on the inner side of a clockwise outline with y down. For the edge (0, 0) to
        // (40, 0) and the point (20, 10) it is 400 / 40 = 10.
        const double cross = ex * (y - c[2 * i + 1]) - ey * (x - c[2 * i]);
        if (cross / std::hypot(ex, ey) < margin)
            return false;
    }
    return true;
}

TEST_F(Mapping, QuadsSharingAnEdgeCoverEveryPixelOnce)
{
    // Faces meeting along shared edges, drawn additively: a pixel covered twice
    // would read 2, a gap inside their union 0.
    struct Scene {
        const char* what;
        std::vector<std::array<float, 8>> quads;
        std::vector<float> outline; // the union, clockwise
    };
    // In the second scene all four quads meet at (32.5, 24.5), the exact centre of pixel (32, 24),
    // and just one of them may draw it.
    const Scene scenes[] = {
        {"slanted edges",
         {{3.3f, 2.7f, 30.6f, 5.2f, 27.1f, 30.9f, 6.4f, 28.2f},
          {30.6f, 5.2f, 60.2f, 8.8f, 55.5f, 34.1f, 27.1f, 30.9f},
          {6.4f, 28.2f, 27.1f, 30.9f, 55.5f, 34.1f, 20.5f, 46.5f}},
         {3.3f, 2.7f, 30.6f, 5.2f, 60.2f, 8.8f, 55.5f, 34.1f, 20.5f, 46.5f, 6.4f, 28.2f}},
        {"corners on pixel centres",
         {{6.5f, 3.5f, 32.5f, 5.5f, 32.5f, 24.5f, 4.5f, 24.5f},
          {32.5f, 5.5f, 58.5f, 2.5f, 60.5f, 22.5f, 32.5f, 24.5f},
          {4.5f, 24.5f, 32.5f, 24.5f, 30.5f, 46.5f, 8.5f, 44.5f},
          {32.5f, 24.5f, 60.5f, 22.5f, 56.5f, 43.5f, 30.5f, 46.5f}},
         {6.5f, 3.5f, 32.5f, 5.5f, 58.5f, 2.5f, 60.5f, 22.5f, 56.5f, 43.5f, 30.5f, 46.5f, 8.5f, 44.5f, 4.5f,
          24.5f}},
        {"whole-pixel grid", // the grass field: rectangles side by side
         {{0, 0, 20, 0, 20, 20, 0, 20}, {20, 0, 40, 0, 40, 20, 20, 20}, {0, 20, 20, 20, 20, 40, 0, 40},
          {20, 20, 40, 20, 40, 40, 20, 40}},
         {0, 0, 40, 0, 40, 40, 0, 40}},
    };
    // Every texel is 1, so filtering cannot change the value, and with both blend factors at one
    // each pixel ends up holding the number of quads that covered it.
    texture(7, 4, 4, [](int, int) { return 1u; });
    for (const Scene& scene : scenes) {
        for (int filter : {0, 1}) {
            SCOPED_TRACE(testing::Message() << scene.what << ", filter " << filter);
            clear(0);
            rt::quad_quality(filter);
            rt::quad_begin();
            rt::quad_blend(rt::BLEND_ONE, rt::BLEND_ONE);
            for (const auto& q : scene.quads) {
                // One quad serves for the whole scene, so each display must keep the corners set
                // at the time of its call, even though they change again before the batch ends.
                rt::quad_transform(7, q[0], q[1], q[2], q[3], q[4], q[5], q[6], q[7]);
                rt::quad_display(7, 0, 0);
            }
            rt::quad_end();
            int covered = 0;
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x) {
                    ASSERT_LE(at(x, y), 1u) << "pixel " << x << "," << y << " drawn twice";
                    covered += static_cast<int>(at(x, y));
                    const int n = static_cast<int>(scene.outline.size() / 2);
                    // The margin leaves out centres lying on the outline itself: either answer is
                    // accepted there, but the limit of one draw still holds.
                    if (well_inside(scene.outline.data(), n, x + 0.5, y + 0.5, 1e-6)) {
                        ASSERT_EQ(at(x, y), 1u) << "gap at " << x << "," << y;
                    }
                }
            // Guards against a scene that passes because nothing was compared, for example if the
            // helper rejected every pixel. The 40 x 40 grid alone covers 1600.
            EXPECT_GT(covered, 1000);
        }
    }
}

TEST_F(Mapping, QuadsHalfOffTheScreenAreClipped)
{
    // Each screen edge is crossed once and two corners are cut; the last two positions lie wholly
    // outside and must leave the background untouched. At (-4, 10) column 0 shows texel column 4.
    const int positions[][2] = {{-4, 10}, {W - 4, 10}, {10, -4}, {10, H - 4}, {-4, -4},
                                {W - 4, H - 4}, {-100000, 5}, {5, 100000}};
    for (bool general : {false, true}) {
        for (const auto& p : positions) {
            SCOPED_TRACE(testing::Message() << "at " << p[0] << "," << p[1] << (general ? " general" : " copy"));
            clear(BACKGROUND);
            texture(8, 8, 8, coded);
            quad_layer().generic_loops_only = general;
            rt::quad_quality(1);
            rt::quad_display(8, static_cast<float>(p[0]), static_cast<float>(p[1]));
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x) {
                    const int tx = x - p[0], ty = y - p[1];
                    const bool in = tx >= 0 && tx < 8 && ty >= 0 && ty < 8;
                    ASSERT_EQ(at(x, y), in ? coded(tx, ty) : BACKGROUND) << "pixel " << x << "," << y;
                }
        }
    }
    // Turned and far larger than the screen: every pixel is covered, nothing written outside.
    texture(9, 16, 16, coded);
    rt::quad_zoom(9, 4000, 4000);
    rt::quad_rotate(9, 30, 0);
    // Puts the quad's centre at the middle of the screen, (32, 24). Its sides are 2000 away from
    // there at any angle, while the farthest screen corner is only 40 away, so no pixel can stay
    // background.
    rt::quad_display(9, -2000 + W / 2, -2000 + H / 2);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            ASSERT_NE(at(x, y), BACKGROUND);
}

} // namespace
} // namespace quad_test
