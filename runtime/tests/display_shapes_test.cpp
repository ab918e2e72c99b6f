// Circles, ellipses and boxes: their pixels filled and outlined, the box rule
// of circles, closed symmetric outlines, and clipping at every edge.
#include "display_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <functional>

namespace {

using display_test::fresh_display;
using display_test::joined;
using display_test::WHITE;
using Rows = std::vector<std::string>;

// The expected rows with a border of one blank pixel on every side.
Rows with_border(const Rows& rows)
{
    const std::size_t w = rows.empty() ? 0 : rows[0].size();
    Rows out{std::string(w + 2, '.')};
    for (const std::string& r : rows)
        out.push_back("." + r + ".");
    out.push_back(std::string(w + 2, '.'));
    return out;
}

// Draws on a fresh w x h screen with the pen white and the given mode.
Rows drawn(int w, int h, int mode, const std::function<void()>& draw)
{
    fresh_display(w, h);
    EXPECT_NE(rt::draw_begin(rt::screen_output()), 0);
    rt::draw_mode(mode);
    rt::draw_colour(WHITE);
    draw();
    rt::draw_end();
    return display_test::picture(rt::display::state().screen, 0x00FFFFFFu);
}

struct CircleCase {
    int r;
    Rows filled;
    Rows outlined;
};

void PrintTo(const CircleCase& c, std::ostream* os) { *os << "radius " << c.r; }

const CircleCase CIRCLES[] = {
    {1, {"##", "##"}, {"##", "##"}},
    {2, {".##.", "####", "####", ".##."}, {".##.", "#..#", "#..#", ".##."}},
    {3,
     {".####.", "######", "######", "######", "######", ".####."},
     {".####.", "#....#", "#....#", "#....#", "#....#", ".####."}},
    {4,
     {"..####..", ".######.", "########", "########", "########", "########", ".######.", "..####.."},
     {"..####..", ".#....#.", "#......#", "#......#", "#......#", "#......#", ".#....#.", "..####.."}},
    {5,
     {"...####...", ".########.", ".########.", "##########", "##########", "##########", "##########",
      ".########.", ".########.", "...####..."},
     {"...####...", ".##....##.", ".#......#.", "#........#", "#........#", "#........#", "#........#",
      ".#......#.", ".##....##.", "...####..."}},
    {6,
     {"....####....", "..########..", ".##########.", ".##########.", "############", "############",
      "############", "############", ".##########.", ".##########.", "..########..", "....####...."},
     {"....####....", "..##....##..", ".#........#.", ".#........#.", "#..........#", "#..........#",
      "#..........#", "#..........#", ".#........#.", ".#........#.", "..##....##..", "....####...."}},
};

class CircleShape : public ::testing::TestWithParam<CircleCase> {};

// A circle of radius r at (x, y) fills the 2r x 2r box from (x - r, y - r);
// radius 1 is the 2x2 square whose top-left pixel is (x, y).
TEST_P(CircleShape, FillsAndOutlinesTheBox)
{
    const CircleCase& c = GetParam();
    const int side = 2 * std::max(c.r, 1) + 2;
    const int at = c.r == 1 ? 1 : c.r + 1; // puts the box's top-left at (1, 1)
    for (const int mode : {0, rt::DRAW_OUTLINED}) {
        const Rows got = drawn(side, side, mode, [&] { rt::draw_circle(at, at, c.r); });
        const Rows& want = mode == 0 ? c.filled : c.outlined;
        EXPECT_EQ(joined(got), joined(with_border(want))) << (mode == 0 ? "filled" : "outlined");
    }
}

INSTANTIATE_TEST_SUITE_P(Radii, CircleShape, ::testing::ValuesIn(CIRCLES));

TEST(CircleShape, NonPositiveRadiusDrawsNothing)
{
    for (const int r : {0, -1, -5})
        EXPECT_EQ(joined(drawn(6, 6, 0, [&] { rt::draw_circle(3, 3, r); })), joined(Rows(6, "......"))) << r;
}

TEST(CircleShape, TheColourOverloadLeavesThePenAlone)
{
    fresh_display(10, 10);
    rt::draw_begin(rt::screen_output());
    rt::draw_colour(rt::rgb(1, 2, 3));
    rt::draw_circle(2, 2, 1, rt::rgb(200, 100, 0));
    rt::draw_box(6, 6, 1, 1);
    EXPECT_EQ(rt::draw_point(3, 3), rt::rgb(200, 100, 0));
    EXPECT_EQ(rt::draw_point(6, 6), rt::rgb(1, 2, 3));
    rt::draw_end();
}

struct EllipseCase {
    int rx, ry;
    Rows filled;
    Rows outlined;
};

void PrintTo(const EllipseCase& c, std::ostream* os) { *os << c.rx << " x " << c.ry; }

const EllipseCase ELLIPSES[] = {
    {0, 0, {"#"}, {"#"}},
    {3, 0, {"#######"}, {"#######"}},
    {0, 2, {"#", "#", "#", "#", "#"}, {"#", "#", "#", "#", "#"}},
    {3, 2, {".#####.", "#######", "#######", "#######", ".#####."}, {".#####.", "#.....#", "#.....#", "#.....#", ".#####."}},
    {5,
     3,
     {"...#####...", ".#########.", "###########", "###########", "###########", ".#########.", "...#####..."},
     {"...#####...", ".##.....##.", "#.........#", "#.........#", "#.........#", ".##.....##.", "...#####..."}},
};

class EllipseShape : public ::testing::TestWithParam<EllipseCase> {};

// An ellipse centred on (x, y) reaches exactly rx to each side and ry up and down.
TEST_P(EllipseShape, FillsAndOutlinesAroundItsCentre)
{
    const EllipseCase& c = GetParam();
    const int w = 2 * c.rx + 3, h = 2 * c.ry + 3;
    for (const int mode : {0, rt::DRAW_OUTLINED}) {
        const Rows got = drawn(w, h, mode, [&] { rt::draw_ellipse(c.rx + 1, c.ry + 1, c.rx, c.ry); });
        const Rows& want = mode == 0 ? c.filled : c.outlined;
        EXPECT_EQ(joined(got), joined(with_border(want))) << (mode == 0 ? "filled" : "outlined");
    }
}

INSTANTIATE_TEST_SUITE_P(Radii, EllipseShape, ::testing::ValuesIn(ELLIPSES));

// The editor's brush: nested outlines with radii (32 s + i, 16 s + i). Each
// must be a closed curve (the centre cannot reach the border without crossing
// it), symmetric about the centre, and no two may share a pixel.
TEST(EllipseShape, NestedOutlinesAreClosedSymmetricAndDisjoint)
{
    constexpr int W = 1001, H = 521, CX = 500, CY = 260;
    fresh_display(W, H);
    rt::draw_begin(rt::screen_output());
    rt::draw_mode(rt::DRAW_OUTLINED);
    const rt::display::Surface& s = rt::display::state().screen;
    for (const int size : {1, 2, 15}) {
        for (int i = 1; i <= size; ++i) {
            const int rx = 32 * size + i, ry = 16 * size + i;
            rt::draw_ellipse(CX, CY, rx, ry, rt::rgb(i, 0, 0)); // pixel 0x00ii0000 marks ring i
        }
        rt::display::finish_drawing(); // the rings are read from the screen's memory below
        for (int i = 1; i <= size; ++i) {
            const std::uint32_t ring = static_cast<std::uint32_t>(i) << 16;
            const int rx = 32 * size + i, ry = 16 * size + i;
            // Symmetry about the centre, both axes.
            for (int y = CY - ry; y <= CY + ry; ++y)
                for (int x = CX - rx; x <= CX + rx; ++x) {
                    const bool on = s.row(y)[x] == ring;
                    ASSERT_EQ(on, s.row(y)[2 * CX - x] == ring) << "ring " << i << " at " << x << "," << y;
                    ASSERT_EQ(on, s.row(2 * CY - y)[x] == ring) << "ring " << i << " at " << x << "," << y;
                }
            // Closed: a 4-connected fill from the centre stays strictly inside the radii.
            std::vector<char> seen(static_cast<std::size_t>(W) * H, 0);
            std::deque<std::pair<int, int>> todo{{CX, CY}};
            seen[CY * W + CX] = 1;
            while (!todo.empty()) {
                const auto [x, y] = todo.front();
                todo.pop_front();
                ASSERT_LT(std::abs(x - CX), rx) << "ring " << i << " leaks at " << x << "," << y;
                ASSERT_LT(std::abs(y - CY), ry) << "ring " << i << " leaks at " << x << "," << y;
                const int next[4][2] = {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}};
                for (const auto& n : next) {
                    const std::size_t k = static_cast<std::size_t>(n[1]) * W + n[0];
                    if (!seen[k] && s.row(n[1])[n[0]] != ring) {
                        seen[k] = 1;
                        todo.push_back({n[0], n[1]});
                    }
                }
            }
        }
        // Disjoint: each ring still has every pixel it has when drawn alone.
        rt::display::Surface alone;
        alone.allocate(W, H);
        for (int i = 1; i <= size; ++i) {
            const std::uint32_t ring = static_cast<std::uint32_t>(i) << 16;
            std::fill(alone.pixels.begin(), alone.pixels.end(), 0u);
            rt::display::Surface* screen = rt::display::draw_state().target;
            rt::display::draw_state().target = &alone;
            rt::draw_ellipse(CX, CY, 32 * size + i, 16 * size + i, rt::rgb(i, 0, 0));
            rt::display::draw_state().target = screen;
            EXPECT_EQ(std::count(alone.pixels.begin(), alone.pixels.end(), ring),
                      std::count(s.pixels.begin(), s.pixels.end(), ring))
                << "ring " << i << " of size " << size;
        }
        std::fill(rt::display::state().screen.pixels.begin(), rt::display::state().screen.pixels.end(), 0u);
    }
    rt::draw_end();
}

TEST(BoxShape, FilledAndOutlined)
{
    const Rows filled = drawn(7, 5, 0, [] { rt::draw_box(1, 1, 5, 3); });
    EXPECT_EQ(joined(filled), joined({".......", ".#####.", ".#####.", ".#####.", "......."}));
    const Rows outlined = drawn(7, 5, rt::DRAW_OUTLINED, [] { rt::draw_box(1, 1, 5, 3); });
    EXPECT_EQ(joined(outlined), joined({".......", ".#####.", ".#...#.", ".#####.", "......."}));
    const Rows thin = drawn(4, 5, rt::DRAW_OUTLINED, [] { rt::draw_box(1, 1, 1, 3); });
    EXPECT_EQ(joined(thin), joined({"....", ".#..", ".#..", ".#..", "...."}));
    for (const auto& [w, h] : {std::pair{0, 3}, {3, 0}, {-2, 3}, {3, -2}})
        EXPECT_EQ(joined(drawn(4, 4, 0, [&] { rt::draw_box(0, 0, w, h); })), joined(Rows(4, "....")))
            << w << " x " << h;
}

// Each shape drawn on a small target equals the matching window of the same
// shape drawn on a larger one, with the shape across every edge and corner.
TEST(ShapeClipping, ShapesAcrossEveryEdgeKeepTheirPixels)
{
    constexpr int SIZE = 16, MARGIN = 24, BIG = SIZE + 2 * MARGIN;
    const int positions[] = {-9, -2, 0, 8, 15, 17, 24};
    using Draw = std::function<void(int, int)>;
    const std::pair<const char*, Draw> shapes[] = {
        {"circle", [](int x, int y) { rt::draw_circle(x, y, 6); }},
        {"small circle", [](int x, int y) { rt::draw_circle(x, y, 1); }},
        {"ellipse", [](int x, int y) { rt::draw_ellipse(x, y, 9, 4); }},
        {"box", [](int x, int y) { rt::draw_box(x - 4, y - 3, 9, 7); }},
    };
    fresh_display(SIZE, SIZE);
    ASSERT_NE(rt::image_create(1, BIG, BIG), 0);
    rt::display::Surface& small = rt::display::state().screen;
    rt::display::Surface& big = *rt::display::state().images.get(1);
    for (const auto& [name, draw] : shapes)
        for (const int mode : {0, rt::DRAW_OUTLINED})
            for (const int x : positions)
                for (const int y : positions) {
                    std::fill(small.pixels.begin(), small.pixels.end(), 0u);
                    std::fill(big.pixels.begin(), big.pixels.end(), 0u);
                    rt::draw_begin(rt::screen_output());
                    rt::draw_mode(mode);
                    rt::draw_colour(WHITE);
                    draw(x, y);
                    rt::draw_begin(rt::image_output(1));
                    rt::draw_mode(mode);
                    rt::draw_colour(WHITE);
                    draw(x + MARGIN, y + MARGIN);
                    rt::draw_end();
                    for (int py = 0; py < SIZE; ++py)
                        for (int px = 0; px < SIZE; ++px)
                            ASSERT_EQ(small.row(py)[px], big.row(py + MARGIN)[px + MARGIN])
                                << name << " mode " << mode << " at " << x << "," << y << " pixel " << px << ","
                                << py;
                }
}

// Circles and ellipses up to the largest radius drawn (2^24), their edges
// across a small screen above, beside and at a slant from the centre, equal
// pixel for pixel their definitions in whole numbers: a circle holds the
// pixels whose centres lie within r of the corner point (x, y), an ellipse
// those with ((px - x) / (rx + 1/2))^2 + ((py - y) / (ry + 1/2))^2 <= 1. At
// these sizes an ellipse's edge test overflows 64 bits.
TEST(ShapeEdges, LargeRadiiMatchTheirWholeNumberDefinitions)
{
    constexpr int SIZE = 40;
    using Inside = std::function<bool(long long, long long)>;
    struct Case {
        const char* name;
        long long reach_x, reach_y; // the centre's distance to the edge along each axis
        std::function<void(int, int)> draw;
        std::function<Inside(long long, long long)> inside_around;
    };
    const auto circle = [](const char* name, int r) {
        return Case{name, r, r, [r](int x, int y) { rt::draw_circle(x, y, r); }, [r](long long x, long long y) {
                        return Inside([=](long long px, long long py) {
                            const __int128 u = 2 * (px - x) + 1, v = 2 * (py - y) + 1;
                            return u * u + v * v <= 4 * static_cast<__int128>(r) * r;
                        });
                    }};
    };
    const auto ellipse = [](const char* name, int rx, int ry) {
        return Case{name, rx, ry, [rx, ry](int x, int y) { rt::draw_ellipse(x, y, rx, ry); },
                    [rx, ry](long long x, long long y) {
                        return Inside([=](long long px, long long py) {
                            const __int128 a = 2 * static_cast<__int128>(rx) + 1, b = 2 * static_cast<__int128>(ry) + 1;
                            const __int128 dx = px - x, dy = py - y;
                            return 4 * dx * dx * b * b + 4 * dy * dy * a * a <= a * a * b * b;
                        });
                    }};
    };
    const Case cases[] = {
        circle("circle of the largest radius", 1 << 24),
        circle("circle of radius 2^24 - 1", (1 << 24) - 1),
        circle("circle of radius 9876543", 9876543),
        ellipse("ellipse of the largest radii", 1 << 24, 1 << 24),
        ellipse("wide flat ellipse", 1 << 24, 3),
        ellipse("tall thin ellipse", 5, (1 << 24) - 3),
        ellipse("ellipse of radii 12345677 x 9876543", 12345677, 9876543),
    };
    for (const Case& c : cases) {
        // The edge crosses the screen's middle straight up, to the left, and
        // at 45 degrees up and to the left.
        const long long m = SIZE / 2;
        const long long slant_x = std::llround(static_cast<double>(c.reach_x) / std::sqrt(2.0));
        const long long slant_y = std::llround(static_cast<double>(c.reach_y) / std::sqrt(2.0));
        const std::pair<long long, long long> centres[] = {
            {m, m + c.reach_y}, {m + c.reach_x, m}, {m + slant_x, m + slant_y}};
        for (const auto& [cx, cy] : centres) {
            const Inside inside = c.inside_around(cx, cy);
            Rows want(SIZE, std::string(SIZE, '.'));
            for (int py = 0; py < SIZE; ++py)
                for (int px = 0; px < SIZE; ++px)
                    if (inside(px, py))
                        want[static_cast<std::size_t>(py)][static_cast<std::size_t>(px)] = '#';
            const std::string wanted = joined(want);
            ASSERT_NE(wanted.find('#'), std::string::npos) << c.name << ": the edge misses the screen";
            ASSERT_NE(wanted.find('.'), std::string::npos) << c.name << ": the edge misses the screen";
            const Rows got = drawn(SIZE, SIZE, 0, [&] { c.draw(static_cast<int>(cx), static_cast<int>(cy)); });
            EXPECT_EQ(joined(got), wanted) << c.name << " centred at " << cx << "," << cy;
        }
    }
}

} // namespace
