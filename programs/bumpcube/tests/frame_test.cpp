// The light's path, the frame counter and the order of work inside a pass.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "fixture.h"

using namespace bumpcube;
using bumpcube_test::make_image;
using bumpcube_test::open_screen;
using bumpcube_test::prepare_wave_grid;
using bumpcube_test::read_words;
using bumpcube_test::Words;

TEST(LightPath, FollowsTheCircleAndWrapsToOne)
{
    struct Pass {
        int pass;
        float angle, x, y;
        int used_x, used_y;  // as stored for the next pass's lighting
    };
    const std::vector<Pass> passes = {
        {1, 10.0f, 191.028f, 139.113f, 191, 139},
        {9, 90.0f, 128.003f, 192.0f, 128, 192},
        {36, 360.0f, 192.0f, 127.988f, 192, 128},
        {37, 1.0f, 191.990f, 129.117f, 192, 129},
        {38, 11.0f, 190.824f, 140.211f, 191, 140},
        {72, 351.0f, 191.210f, 117.977f, 191, 118},
        {73, 1.0f, 191.990f, 129.117f, 192, 129},  // a period of 36 passes after the first wrap
    };
    light_angle = 0.0f;
    int done = 0;
    for (const Pass& p : passes) {
        while (done < p.pass) {
            advance_light();
            ++done;
        }
        EXPECT_FLOAT_EQ(light_angle, p.angle) << "pass " << p.pass;
        EXPECT_NEAR(light_x, p.x, 0.0005) << "pass " << p.pass;
        EXPECT_NEAR(light_y, p.y, 0.0005) << "pass " << p.pass;
        set_light_position(light_x, light_y);
        EXPECT_EQ(light_pos_x, p.used_x) << "pass " << p.pass;
        EXPECT_EQ(light_pos_y, p.used_y) << "pass " << p.pass;
        if (p.pass == 9) {
            EXPECT_GT(light_x, 128.0f);  // 3.1415 for pi: cos 90 is just above 0
        }
        if (p.pass == 36) {
            EXPECT_LT(light_y, 128.0f);  // and sin 360 just below 0
        }
    }
}

// Headless time: frame n reads 10000 + floor((n - 1) x 1000 / 60) ms.
TEST(FrameCounter, ShowsZeroInTheFirstSecondThenTheFramesOfThatSecond)
{
    open_screen();
    fps_shown = fps_count = fps_deadline = 0;
    ASSERT_EQ(rt::time_ms(), 10000);

    count_frame();
    EXPECT_EQ(fps_count, 1);  // the frame that opens a window counts itself
    EXPECT_EQ(fps_shown, 0);
    EXPECT_EQ(fps_deadline, 11000);
    rt::screen_flip();

    for (int frame = 2; frame <= 60; ++frame) {
        count_frame();
        rt::screen_flip();
    }
    EXPECT_EQ(fps_count, 60);
    EXPECT_EQ(fps_shown, 0);

    // Frame 61 reads exactly the deadline: neither counted nor opening a window.
    ASSERT_EQ(rt::time_ms(), 11000);
    count_frame();
    EXPECT_EQ(fps_count, 60);
    EXPECT_EQ(fps_shown, 0);
    rt::screen_flip();

    count_frame();  // frame 62, at 11016
    EXPECT_EQ(fps_shown, 60);
    EXPECT_EQ(fps_count, 1);
    EXPECT_EQ(fps_deadline, 12016);
}

namespace {

// The program's state after start-up, built from small test images instead
// of the files: flat height map, black colour map.
void start_with_flat_maps()
{
    open_screen();
    rt::keyboard_init();
    rt::mouse_init();
    wave_phase = 10.0f;
    prepare_wave_grid();
    cube_model = cube_rotated = cube_screen = {};
    rot_x = rot_y = rot_z = 0.0f;
    light_angle = light_x = light_y = 0.0f;
    light_pos_x = light_pos_y = 0;
    fps_shown = fps_count = fps_deadline = 0;
    init_cube_corners();
    rt::sprite_set_transparent(-1, rt::rgb(255, 0, 255));
    make_image(BUMP_IMAGE, 256, 256, 0);
    make_image(DIFFUSE_IMAGE, 256, 256, 0);
    rt::sprite_create(TEXTURE_SPRITE, 256, 256, rt::SPRITE_TEXTURE);
    for (int q = 0; q < FACE_COUNT; ++q) rt::quad_create(q, TEXTURE_SPRITE);
    build_light_map(256);
    read_maps(BUMP_IMAGE, DIFFUSE_IMAGE);
    set_ambient(100, 100, 100);
}

} // namespace

TEST(FramePass, LightsWithThePreviousPassesLightAndProjectsAfterTheFaces)
{
    start_with_flat_maps();
    const auto texture = [] { return read_words(rt::sprite_output(TEXTURE_SPRITE), 256, 256); };

    frame();
    // Pass 1 lit with (0, 0): the top-left corner bright, (191, 139) only the ambient grey.
    Words t = texture();
    EXPECT_EQ(t.at(1, 1), 0x00FFFFFFu);
    EXPECT_EQ(t.at(191, 139), 0x00646464u);
    EXPECT_EQ(light_pos_x, 191);
    EXPECT_EQ(light_pos_y, 139);
    EXPECT_EQ(fps_count, 1);
    EXPECT_EQ(fps_shown, 0);
    EXPECT_FLOAT_EQ(wave_phase, 10.2f);
    EXPECT_FLOAT_EQ(rot_y, 0.03f);
    EXPECT_EQ(std::lrint(cube_screen[0].x), 396);  // projected at the end of the pass
    EXPECT_EQ(std::lrint(cube_screen[0].y), 270);

    frame();
    t = texture();
    EXPECT_EQ(t.at(191, 139), 0x00FFFFFFu);  // now lit where pass 1 left the light
    EXPECT_EQ(t.at(1, 1), 0x00646464u);
    EXPECT_EQ(light_pos_x, 188);  // pass 2's angle, 20 degrees, for pass 3
    EXPECT_EQ(light_pos_y, 150);
}
