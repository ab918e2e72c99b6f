// Start-up, in a folder without the two pictures. It runs in a child process
// of its own: the wave grid's layout is made once per process by design.
#include <gtest/gtest.h>

#if defined(_WIN32)
#include <windows.h>
#else
#include <sched.h>
#include <sys/resource.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "fixture.h"

using namespace bumpcube;
using bumpcube_test::fill_words;
using bumpcube_test::screen_words;

namespace {

int failures = 0;

void check(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "start-up check failed: %s\n", what);
        ++failures;
    }
}

int start_up_and_check()
{
    const std::filesystem::path dir = std::filesystem::path(ATELIER_TEST_OUTPUT_DIR) / "bumpcube_startup";
    std::filesystem::create_directories(dir);
    std::filesystem::current_path(dir);
    rt::testing::reset();
#if !defined(_WIN32)
    const int nice_before = getpriority(PRIO_PROCESS, 0);
#endif

    start_up();

    check(rt::screen_width() == 1024 && rt::screen_height() == 768, "screen 1024x768");
    check(rt::sprite_width(TEXTURE_SPRITE) == 256 && rt::sprite_height(TEXTURE_SPRITE) == 256, "texture 256x256");
    check(light_map_size == 256 && light_map(128, 128) == 255, "light map built");
    check(ambient_red == 100 && ambient_green == 100 && ambient_blue == 100, "ambient 100");
    check(bump_height.upper_first() == 0, "no heights without Bump.png");
    check(wave_phase == 10.0f, "wave phase 10");
    check(wave_grid(1, 1).x == 10.0f && wave_grid(50, 50).y == 495.0f, "wave grid laid out");
    check(cube_model[7].x == 100.0f && cube_model[0].z == -100.0f, "cube corners set");
    // The highest ordinary priority the process may take, never a real-time class.
#if defined(_WIN32)
    check(GetPriorityClass(GetCurrentProcess()) == HIGH_PRIORITY_CLASS, "the high priority class");
#else
    check(getpriority(PRIO_PROCESS, 0) <= nice_before, "priority raised or kept");
    check(sched_getscheduler(0) == SCHED_OTHER, "ordinary scheduling class");
#endif

    // The key colour was set before the sprite was made: magenta texels are not drawn.
    rotate_corners(rotation, 0.0f, 0.0f, 0.0f);
    project_corners();
    transform_faces();
    for (const std::uint32_t texel : {0x00FF00FFu, 0x00FE00FFu}) {
        fill_words(rt::sprite_output(TEXTURE_SPRITE), 256, 256, texel);
        rt::screen_clear(0);
        rt::quad_begin();
        rt::quad_quality(rt::QUAD_BILINEAR);
        rt::quad_display(0, 0, 0);
        rt::quad_end();
        const std::uint32_t centre = screen_words().at(512, 384);
        check(centre == (texel == 0x00FF00FFu ? 0u : texel),
              texel == 0x00FF00FFu ? "magenta texel keyed out" : "near-magenta texel drawn");
    }
    return failures;
}

} // namespace

TEST(StartUp, LeavesTheProgramReadyAndKeysMagentaOutOfTheTexture)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(start_up_and_check()), ::testing::ExitedWithCode(0), "");
}
