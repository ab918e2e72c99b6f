// The map pass (culling, picking, the view cell) and the camera.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "fixture.h"
#include "isoedit.h"

namespace {

using namespace isoedit_test;
using isoedit::map;

constexpr rt::Colour RED = rt::rgb(255, 0, 0);

bool screen_has_pixel(std::uint32_t rgb_pixel)
{
    rt::draw_begin(rt::screen_output());
    const std::uint8_t* buffer = rt::draw_buffer();
    const int pitch = rt::draw_buffer_pitch();
    bool found = false;
    for (int y = 0; y < 600 && !found; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(buffer + static_cast<std::ptrdiff_t>(y) * pitch);
        for (int x = 0; x < 800 && !found; ++x)
            found = (row[x] & 0xFFFFFFu) == rgb_pixel;
    }
    rt::draw_end();
    return found;
}

// A sprite big enough to reach the screen from beyond the culling bounds.
struct CullCase {
    int sx, sy;
    bool drawn;
    friend void PrintTo(const CullCase& k, std::ostream* os) { *os << "sprite at " << k.sx << "," << k.sy; }
};

class EditorCulling : public ::testing::TestWithParam<CullCase> {};

TEST_P(EditorCulling, DrawsOnlyCellsStrictlyInsideTheBounds)
{
    const CullCase k = GetParam();
    start_editor();
    fill_map(0);
    map(10, 10).sprite = 3;
    make_solid_sprite(3, 128, 128, RED);
    // Cell (10, 10) lies at (32, 304); its sprite top is 128 + 32 above that.
    isoedit::camera_x = 32 - k.sx;
    isoedit::camera_y = 304 - 128 - 32 - k.sy;
    examine();
    rt::screen_clear(0);
    isoedit::map_pass();
    EXPECT_EQ(screen_has_pixel(0xFF0000u), k.drawn);
}

INSTANTIATE_TEST_SUITE_P(Bounds, EditorCulling,
                         ::testing::Values(CullCase{-64, 0, false}, CullCase{-63, 0, true}, CullCase{799, 0, true},
                                           CullCase{800, 0, false}, CullCase{0, -96, false},
                                           CullCase{0, -95, true}, CullCase{0, 599, true},
                                           CullCase{0, 600, false}),
                         [](const ::testing::TestParamInfo<CullCase>& info) {
                             const CullCase& k = info.param;
                             auto n = [](int v) { return v < 0 ? "m" + std::to_string(-v) : std::to_string(v); };
                             return "at_" + n(k.sx) + "_" + n(k.sy);
                         });

// Cell (8, 4) at map (160, 176) seen through camera (-100, -50): its pick
// area is the open rectangle 276 < x < 308, 170 < y < 186 on the screen.
struct PickCase {
    int mouse_x, mouse_y;
    bool picked;
    friend void PrintTo(const PickCase& k, std::ostream* os) { *os << "mouse " << k.mouse_x << "," << k.mouse_y; }
};

class EditorPicking : public ::testing::TestWithParam<PickCase> {};

TEST_P(EditorPicking, UsesTheOpenMiddleOfTheGroundWhateverTheSpriteHeight)
{
    const PickCase k = GetParam();
    for (int height : {0, 32, 80}) {
        SCOPED_TRACE(::testing::Message() << "sprite height " << height);
        start_editor("1 mouse " + std::to_string(k.mouse_x) + " " + std::to_string(k.mouse_y) + "\n");
        // Height 0: the sprite is absent, which is not drawn but still picked.
        if (height > 0)
            make_solid_sprite(3, 64, height, RED);
        isoedit::camera_x = -100;
        isoedit::camera_y = -50;
        isoedit::picked_column = isoedit::picked_row = -1;
        examine();
        isoedit::map_pass();
        if (k.picked) {
            EXPECT_EQ(isoedit::picked_column, 8);
            EXPECT_EQ(isoedit::picked_row, 4);
        } else {
            // No cell passes; the previous pick stays.
            EXPECT_EQ(isoedit::picked_column, -1);
            EXPECT_EQ(isoedit::picked_row, -1);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Rectangle, EditorPicking,
                         ::testing::Values(PickCase{292, 178, true}, PickCase{277, 171, true},
                                           PickCase{307, 185, true}, PickCase{276, 178, false},
                                           PickCase{308, 178, false}, PickCase{292, 170, false},
                                           PickCase{292, 186, false}),
                         [](const ::testing::TestParamInfo<PickCase>& info) {
                             return "mouse_" + std::to_string(info.param.mouse_x) + "_" +
                                    std::to_string(info.param.mouse_y);
                         });

TEST(EditorMapPass, FirstFramePicksCellOneThreeWithTheMouseAtTheOrigin)
{
    for (int height : {0, 32, 80}) {
        SCOPED_TRACE(::testing::Message() << "sprite height " << height);
        start_editor();
        if (height > 0)
            make_solid_sprite(3, 64, height, RED);
        examine();
        isoedit::map_pass();
        EXPECT_EQ(isoedit::picked_column, 1);
        EXPECT_EQ(isoedit::picked_row, 3);
    }
}

// The view cell is the last cell in pass order whose sprite's top-left lies
// strictly inside (0, 0)-(64, 32); its minimap pixel is (c / 2, r) rounded
// to nearest, halves to even.
TEST(EditorMapPass, ViewCellIsTheLastCellAtTheTopLeftCorner)
{
    struct Case {
        int height, camera_x, camera_y;
        int view_x, view_y;
        const char* why;
    };
    const Case cases[] = {
        {0, 0, 0, 1, 2, "cell (2, 2) alone"},
        {32, 0, 0, 2, 3, "cell (3, 3): 3 / 2 rounds to even 2"},
        {0, 20, 10, 2, 2, "cells (2, 2) then (3, 2) pass"},
        {0, 20, -10, 1, 2, "cells (2, 1) then (2, 2) pass"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.why);
        start_editor();
        if (k.height > 0)
            make_solid_sprite(3, 64, k.height, RED);
        isoedit::camera_x = k.camera_x;
        isoedit::camera_y = k.camera_y;
        examine();
        isoedit::map_pass();
        EXPECT_EQ(isoedit::view_map_x, k.view_x);
        EXPECT_EQ(isoedit::view_map_y, k.view_y);
    }
}

TEST(EditorMapPass, FarOffTheMapNothingIsDrawnAndPickAndViewStay)
{
    start_editor("1 mouse 400 300\n");
    make_solid_sprite(3, 64, 32, RED);
    isoedit::camera_x = 100000;
    isoedit::camera_y = -100000;
    isoedit::picked_column = 7;
    isoedit::picked_row = 8;
    isoedit::view_map_x = 9;
    isoedit::view_map_y = 10;
    examine();
    rt::screen_clear(0);
    isoedit::map_pass();
    EXPECT_FALSE(screen_has_pixel(0xFF0000u));
    EXPECT_EQ(isoedit::picked_column, 7);
    EXPECT_EQ(isoedit::picked_row, 8);
    EXPECT_EQ(isoedit::view_map_x, 9);
    EXPECT_EQ(isoedit::view_map_y, 10);
}

TEST(EditorMapPass, DrawsBackToFront)
{
    // Two overlapping cells: (5, 5) lies 32 below (4, 4), so where their
    // tall sprites overlap the nearer (5, 5) must show.
    start_editor();
    fill_map(0);
    map(4, 4).sprite = 3;
    map(5, 5).sprite = 4;
    make_solid_sprite(3, 64, 64, RED);
    make_solid_sprite(4, 64, 64, rt::rgb(0, 0, 255));
    examine();
    rt::screen_clear(0);
    isoedit::map_pass();
    // Cell (4, 4): x 32, sprite top 112 - 96 = 16; cell (5, 5): top 48.
    EXPECT_EQ(screen_point(40, 60), rt::rgb(0, 0, 255));
    EXPECT_EQ(screen_point(40, 30), RED);
}

TEST(EditorMapPass, DrawsRowByRowSoALaterRowCoversAnEarlierOne)
{
    // (5, 4) and (4, 5) lie side by side; with sprites wider than a tile
    // they overlap, and the cell of row 5 comes later in the pass.
    start_editor();
    fill_map(0);
    map(5, 4).sprite = 3;
    map(4, 5).sprite = 4;
    make_solid_sprite(3, 128, 32, RED);
    make_solid_sprite(4, 128, 32, rt::rgb(0, 0, 255));
    examine();
    rt::screen_clear(0);
    isoedit::map_pass();
    // Both sprites span y 64..95; (5, 4) x 64..191, (4, 5) x 0..127.
    EXPECT_EQ(screen_point(100, 80), rt::rgb(0, 0, 255));
    EXPECT_EQ(screen_point(150, 80), RED);
}

TEST(EditorCamera, ArrowKeysHeldMoveItOnceAFrame)
{
    struct Case {
        std::vector<int> keys;
        int dx, dy;
    };
    const Case cases[] = {
        {{}, 0, 0},           {{203}, -20, 0},        {{205}, 20, 0},        {{208}, 0, 10},
        {{200}, 0, -10},      {{203, 205}, 0, 0},     {{208, 200}, 0, 0},    {{205, 208}, 20, 10},
    };
    for (const Case& k : cases) {
        std::string script;
        for (int key : k.keys)
            script += "1 key " + std::to_string(key) + " down\n";
        SCOPED_TRACE(script);
        start_editor(script);
        isoedit::camera_x = 1000;
        isoedit::camera_y = -1000;
        examine();
        isoedit::move_camera();
        EXPECT_EQ(isoedit::camera_x, 1000 + k.dx);
        EXPECT_EQ(isoedit::camera_y, -1000 + k.dy);
        // Still held in the next frame: one more step.
        next_frame();
        isoedit::move_camera();
        EXPECT_EQ(isoedit::camera_x, 1000 + 2 * k.dx);
        EXPECT_EQ(isoedit::camera_y, -1000 + 2 * k.dy);
    }
}

} // namespace
