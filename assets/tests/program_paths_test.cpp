// Every file each program opens is found by the runtime under the path the
// program writes (backslashes, its own letter case) from the folder that
// ./run starts it in, and decodes to the size the program expects.
#include "picture_files.h"

#include "runtime/runtime.h"
#include "runtime/testing.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace assets_test;

namespace {

// One file a program opens, with the path spelt as the program spells it and the size it must
// decode to.
struct Expected {
    std::string path;
    int mode;           // sprite load mode
    int width, height;  // 0: any
};

// Puts the process in the program's asset folder, so the relative paths in the tests resolve
// there. The current folder is shared by the whole process, so each test calls this first. The
// reset comes before the colour key and the PNG decoder are set, so that both are in force for the
// loads that follow.
void start_in(const std::string& program)
{
    std::filesystem::current_path(assets_dir(program));
    rt::testing::reset();
    rt::sprite_set_transparent(-1, rt::rgb(255, 0, 255));
    rt::image_use_png();
}

// Loads the files as sprites 1, 2, 3 and so on in list order. Failures are reported with the path
// but do not stop the loop, so one run names every file that is missing or has the wrong size.
void expect_sprites(const std::vector<Expected>& files)
{
    int n = 1;
    for (const Expected& f : files) {
        EXPECT_NE(rt::sprite_load(n, f.path, f.mode), 0) << f.path;
        // A zero skips the check, for pictures whose size is not fixed here.
        if (f.width) {
            EXPECT_EQ(rt::sprite_width(n), f.width) << f.path;
        }
        if (f.height) {
            EXPECT_EQ(rt::sprite_height(n), f.height) << f.path;
        }
        ++n;
    }
}

} // namespace

TEST(ProgramPaths, EditorFindsAllItsSprites)
{
    start_in("isoedit");
    std::vector<Expected> files = {{"Gfx\\Cursor.bmp", 0, 0, 0},
                                   {"Gfx\\Petrol.bmp", 0, 64, 0},
                                   {"Gfx\\Building.bmp", 0, 64, 0},
                                   {"Gfx\\Water_0.png", 0, 64, 32},
                                   {"Gfx\\Forest1.bmp", 0, 64, 0},
                                   {"Gfx\\Gui\\MiniMap_Support.bmp", 0, 0, 0},
                                   {"Gfx\\Gui\\Command.bmp", 0, 800, 0}};
    // The numbering differs by family: grass and road count from 1, coast from 0, and road has no
    // underscore.
    for (int i = 1; i <= 6; ++i) files.push_back({"Gfx\\Grass_" + std::to_string(i) + ".png", 0, 64, 32});
    for (int i = 1; i <= 11; ++i) files.push_back({"Gfx\\Road" + std::to_string(i) + ".bmp", 0, 64, 32});
    for (int i = 0; i < 4; ++i) files.push_back({"Gfx\\Coast_" + std::to_string(i) + ".png", 0, 64, 32});
    expect_sprites(files);
}

TEST(ProgramPaths, TankDemoFindsItsPuffsAndGrassUnderEitherCase)
{
    start_in("tanks");
    rt::image_use_tga();
    // The folder is written both gfx and Gfx, so the lookup has to ignore case. The accented names
    // are spelt as UTF-8 bytes.
    expect_sprites({{"gfx\\smoke.png", 12, 64, 64},
                    {"gfx\\smoke_a.png", 12, 64, 64},
                    {"gfx\\smoke_b.png", 12, 64, 64},
                    {"gfx\\smoke_D.png", 12, 64, 64},
                    {"gfx\\smoke_E.png", 12, 64, 64},
                    {"gfx\\Fumig\xC3\xA8ne_A.png", 12, 64, 64},
                    {"gfx\\Fumig\xC3\xA8ne_b.png", 12, 64, 64},
                    {"Gfx\\grass.png", 4, 128, 128}});
    // The puffs keep their own alpha: the rim is see-through, the middle not.
    rt::sprite_load(1, "gfx\\smoke.png", 12);
    rt::draw_begin(rt::sprite_output(1));
    const std::uint32_t* px = reinterpret_cast<const std::uint32_t*>(rt::draw_buffer());
    ASSERT_NE(px, nullptr);
    // The pitch is in bytes; divided by 4 it counts 32-bit pixels, so 32 * pitch + 32 is the
    // middle of the 64x64 puff. Alpha is the top byte of each pixel.
    const int pitch = rt::draw_buffer_pitch() / 4;
    EXPECT_EQ(px[0] >> 24, 0u);
    EXPECT_GT(px[32 * pitch + 32] >> 24, 120u);
    rt::draw_end();
}

TEST(ProgramPaths, CubeFindsItsTwoMaps)
{
    start_in("bumpcube");
    // The two maps go into separate images, so both are still loaded when the loop checks their
    // sizes.
    EXPECT_NE(rt::image_load(0, "Bump.png"), 0);
    EXPECT_NE(rt::image_load(1, "Diffuse.png"), 0);
    for (int m = 0; m < 2; ++m) {
        EXPECT_EQ(rt::image_width(m), 256);
        EXPECT_EQ(rt::image_height(m), 256);
    }
}

TEST(ProgramPaths, HeightmapSamplesAreFound)
{
    start_in("heightwire");
    // All three samples use image 0 in turn, so each size is checked before the next load.
    for (const char* path : {"samples\\hills.bmp", "samples\\crater.bmp", "samples\\ripples.bmp"}) {
        EXPECT_NE(rt::image_load(0, path), 0) << path;
        EXPECT_EQ(rt::image_width(0), 128) << path;
        EXPECT_EQ(rt::image_height(0), 128) << path;
    }
}
