// Scrolling: the arrow keys of each frame's snapshot move the camera.
#include "fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

// Writes each case's key script to a file, names that file to the runtime in the reset, starts
// isomap and repeats examine, move and flip for the case's frames. The camera starts each case at
// 0, 0, so the end position is the number of frames a key was held times its step.
TEST(MoveCamera, FollowsTheArrowKeysHeldInEachFrame)
{
    struct Case {
        const char* name;
        const char* script;
        int frames;
        int camera_x, camera_y;
    };
    // In left_2 the key is held in frames 2 and 3 only: two steps of 20 give -40, and frames 4 and
    // 5 add nothing.
    const Case cases[] = {
        {"right_5", "1 key 205 down\n6 key 205 up\n", 7, 100, 0},
        {"left_2", "2 key 203 down\n4 key 203 up\n", 5, -40, 0},
        {"down_3", "1 key 208 down\n", 3, 0, 30},
        {"up_4", "1 key 200 down\n", 4, 0, -40},
        {"left_and_right", "1 key 203 down\n1 key 205 down\n", 4, 0, 0},
        {"up_and_down", "1 key 200 down\n1 key 208 down\n", 4, 0, 0},
        {"right_and_up", "1 key 205 down\n1 key 200 down\n", 2, 40, -20},
        {"escape_only", "1 key 1 down\n", 3, 0, 0},
    };
    const std::filesystem::path dir = std::filesystem::path(ATELIER_TEST_OUTPUT_DIR) / "isomap_camera";
    std::filesystem::create_directories(dir);
    for (const Case& k : cases) {
        const std::filesystem::path script = dir / (std::string(k.name) + ".txt");
        std::ofstream(script) << k.script;
        reset_isomap({{"ATELIER_SCRIPT", script.string()}});
        ASSERT_TRUE(isomap::start_up());
        for (int f = 0; f < k.frames; ++f) {
            rt::key_examine();
            isomap::move_camera();
            rt::screen_flip();
        }
        EXPECT_EQ(isomap::camera_x, k.camera_x) << k.name;
        EXPECT_EQ(isomap::camera_y, k.camera_y) << k.name;
    }
}

} // namespace
