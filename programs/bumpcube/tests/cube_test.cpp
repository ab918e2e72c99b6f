// The cube's rotation, projection, face quads and edges.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "fixture.h"

using namespace bumpcube;
using bumpcube_test::fill_words;
using bumpcube_test::open_screen;
using bumpcube_test::screen_words;
using bumpcube_test::Words;

namespace {

// Angles are absolute, not added to an earlier turn, because rotate_corners always starts from
// cube_model. The call replaces the shared rotation, cube_rotated and cube_screen, but leaves
// rot_x, rot_y and rot_z alone.
void project_at(float a, float b, float c)
{
    init_cube_corners();
    rotate_corners(rotation, a, b, c);
    project_corners();
}

// Twice the signed area of face q on the screen (y down): positive when its
// corners run clockwise, which is when the runtime draws it.
float winding(int q)
{
    // Shoelace sum over the four sides; the % 4 joins the last corner back to the first. The
    // square (0,0), (10,0), (10,10), (0,10) gives 0 + 100 + 100 + 0 = 200, twice its area.
    float sum = 0.0f;
    for (int i = 0; i < 4; ++i) {
        const Vec3& p = cube_screen[FACE_CORNERS[q][i]];
        const Vec3& n = cube_screen[FACE_CORNERS[q][(i + 1) % 4]];
        sum += p.x * n.y - n.x * p.y;
    }
    return sum;
}

} // namespace

TEST(Cube, RestProjectionPutsTheNearFaceInFrontOfTheFarOne)
{
    project_at(0.0f, 0.0f, 0.0f);
    EXPECT_FLOAT_EQ(rotation.m0, 1.0f);
    EXPECT_FLOAT_EQ(rotation.m4, 1.0f);
    EXPECT_FLOAT_EQ(rotation.m8, 1.0f);
    EXPECT_FLOAT_EQ(rotation.m3, 0.0f);
    // Corner 0 has z = -100, so x is 1024 * -100 / 900 + 512 = 398.22. The far corners divide by
    // 1100 instead, which gives 418.91 on the left.
    EXPECT_NEAR(cube_screen[0].x, 398.22f, 0.005f);
    EXPECT_NEAR(cube_screen[0].y, 270.22f, 0.005f);
    EXPECT_NEAR(cube_screen[2].x, 625.78f, 0.005f);
    EXPECT_NEAR(cube_screen[2].y, 497.78f, 0.005f);
    float far_left = 1e9f, far_right = -1e9f;
    for (int i = 4; i <= 7; ++i) {
        far_left = std::min(far_left, cube_screen[i].x);
        far_right = std::max(far_right, cube_screen[i].x);
    }
    EXPECT_NEAR(far_left, 418.91f, 0.005f);
    EXPECT_NEAR(far_right, 605.09f, 0.005f);
    // project_corners writes only x and y of the first eight entries, so every z, and the ninth
    // entry, keeps its initial 0.
    for (int i = 0; i <= 8; ++i) EXPECT_EQ(cube_screen[i].z, 0.0f);
}

TEST(Cube, FirstFramesEdgesJoinTheRoundedCorners)
{
    open_screen();
    // The angles are globals that other tests also advance, so they start again from 0 here.
    rot_x = rot_y = rot_z = 0.0f;
    advance_rotation();
    EXPECT_FLOAT_EQ(rot_x, 0.01f);
    EXPECT_FLOAT_EQ(rot_y, 0.03f);
    EXPECT_FLOAT_EQ(rot_z, 0.01f);
    project_at(rot_x, rot_y, rot_z);

    const int corners[8][2] = {{396, 270}, {624, 272}, {621, 500}, {394, 497},
                               {609, 291}, {423, 289}, {421, 475}, {607, 477}};
    // render_edge rounds with the same lrint, so these are the exact pixels where the lines end.
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(std::lrint(cube_screen[i].x), corners[i][0]) << "corner " << i;
        EXPECT_EQ(std::lrint(cube_screen[i].y), corners[i][1]) << "corner " << i;
    }

    render_cube_edges();
    EXPECT_EQ(edge_colour, rt::rgb(100, 100, 255));
    const Words s = screen_words();
    // Screen words are 0x00RRGGBB, while an rt::Colour holds red in its lowest byte; hence
    // 0x006464FF for rgb(100, 100, 255).
    for (const auto& c : corners) EXPECT_EQ(s.at(c[0], c[1]), 0x006464FFu) << c[0] << "," << c[1];
    // The middle of edge (0, 1) is on it; the cube's centre is on none of the twelve.
    EXPECT_EQ(s.at(510, 271), 0x006464FFu);
    EXPECT_EQ(s.at(512, 384), 0u);
}

TEST(Cube, OnlyFacesTurnedTowardsTheViewerAreDrawn)
{
    struct Case {
        const char* name;
        float a, b, c;
        int drawn, culled;
    };
    const std::vector<Case> cases = {
        {"at rest", 0.0f, 0.0f, 0.0f, 0, 2},
        {"half turn about y", 0.0f, 3.14159265f, 0.0f, 2, 0},
        {"quarter turn about y", 0.0f, 1.5f, 0.0f, 1, 3},
        {"quarter turn about x", 1.5f, 0.0f, 0.0f, 4, 5},
    };
    open_screen();
    rt::sprite_create(TEXTURE_SPRITE, 256, 256, rt::SPRITE_TEXTURE);
    fill_words(rt::sprite_output(TEXTURE_SPRITE), 256, 256, 0x00C08040);
    for (int q = 0; q < FACE_COUNT; ++q) rt::quad_create(q, TEXTURE_SPRITE);

    for (const Case& c : cases) {
        project_at(c.a, c.b, c.c);
        transform_faces();
        // The two faces of a case are opposite each other and both cover the screen's centre. Each
        // is shown alone on a cleared screen, so a black centre means the face was culled, not
        // hidden behind the other.
        for (const int q : {c.drawn, c.culled}) {
            rt::screen_clear(0);
            rt::quad_begin();
            rt::quad_display(q, 0, 0);
            rt::quad_end();
            const std::uint32_t centre = screen_words().at(512, 384);
            EXPECT_EQ(centre, q == c.drawn ? 0x00C08040u : 0u) << c.name << ", face " << q;
        }
    }
}

TEST(Cube, EveryTurnShowsOneToThreeFacesNeverTwoOpposite)
{
    init_cube_corners();
    rot_x = rot_y = rot_z = 0.0f;
    const int opposite[FACE_COUNT] = {2, 3, 0, 1, 5, 4};
    // At 0.01 a frame, 700 frames turn x and z by 7 radians, just over a full turn, and y by 21,
    // more than three.
    for (int frame = 0; frame < 700; ++frame) {
        advance_rotation();
        rotate_corners(rotation, rot_x, rot_y, rot_z);
        project_corners();
        int shown = 0;
        for (int q = 0; q < FACE_COUNT; ++q) {
            if (winding(q) <= 0.0f) continue;
            ++shown;
            ASSERT_LE(winding(opposite[q]), 0.0f) << "frame " << frame << ", faces " << q << " and " << opposite[q];
        }
        ASSERT_GE(shown, 1) << "frame " << frame;
        ASSERT_LE(shown, 3) << "frame " << frame;
    }
}

TEST(Cube, FirstPassHandsOverCollapsedFacesSoOnlyEdgesShow)
{
    open_screen();
    rt::sprite_create(TEXTURE_SPRITE, 256, 256, rt::SPRITE_TEXTURE);
    fill_words(rt::sprite_output(TEXTURE_SPRITE), 256, 256, 0x00C08040);
    for (int q = 0; q < FACE_COUNT; ++q) rt::quad_create(q, TEXTURE_SPRITE);
    // As in the first pass of frame(), which hands over the faces before project_corners has run:
    // all corners lie at (0, 0) and each quad has no area.
    cube_screen = {};
    rt::quad_begin();
    transform_faces();
    display_faces();
    rt::quad_end();
    const Words s = screen_words();
    // The whole screen is counted, since a stray texel would land near the top left and not at the
    // centre.
    EXPECT_EQ(std::count(s.words.begin(), s.words.end(), 0x00C08040u), 0);
}
