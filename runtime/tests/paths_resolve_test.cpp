// Program paths with backslashes and letters in any case, resolved against a
// small tree made by the test.
#include "common/paths.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

class Paths : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = fs::path(ATELIER_TEST_OUTPUT_DIR) / "paths" /
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(root);
        for (const char* file : {"Gfx/smoke.png", "Gfx/Gui/MiniMap_Support.bmp", "Data/Tiger/Info.Tank",
                                 "Data/Tiger/Chassis.png", "twins/Same.txt", "twins/same.TXT", "\xC3\x89t\xC3\xA9/Caf\xC3\xA9.txt"}) {
            fs::create_directories((root / file).parent_path());
            std::ofstream(root / file) << "x";
        }
        ASSERT_EQ(::chdir(root.c_str()), 0);
    }
    fs::path root;
};

TEST_F(Paths, BackslashesAndLetterCaseFindTheExistingNames)
{
    struct Case {
        const char* program;
        const char* host;
    };
    const Case cases[] = {
        {"Gfx\\smoke.png", "Gfx/smoke.png"},
        {"gfx\\smoke.png", "Gfx/smoke.png"},
        {"GFX\\GUI\\minimap_support.BMP", "Gfx/Gui/MiniMap_Support.bmp"},
        {"data\\tiger\\info.tank", "Data/Tiger/Info.Tank"},
        {"Data\\", "Data/"},
        {"data\\TIGER\\", "Data/Tiger/"},
        {".\\gfx\\Smoke.PNG", "./Gfx/smoke.png"},
        {"Data/Tiger/Chassis.png", "Data/Tiger/Chassis.png"},
        {"gfx\\\\smoke.png", "Gfx/smoke.png"},
        // An exact name wins; otherwise the first match in byte order.
        {"twins\\same.TXT", "twins/same.TXT"},
        {"twins\\SAME.txt", "twins/Same.txt"},
        // Latin-1 letters written in UTF-8 match in either case too.
        {"\xC3\xA9T\xC3\x89\\caf\xC3\x89.TXT", "\xC3\x89t\xC3\xA9/Caf\xC3\xA9.txt"},
        // Where a component is missing the rest is kept as given.
        {"gfx\\Missing\\Smoke.png", "Gfx/Missing/Smoke.png"},
        {"nothing.bmp", "nothing.bmp"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rt::common::resolve_path(c.program), c.host) << c.program;
}

TEST_F(Paths, AbsolutePathsWorkAsGiven)
{
    std::string absolute = root.string();
    EXPECT_EQ(rt::common::resolve_path(absolute + "/Gfx/smoke.png"), absolute + "/Gfx/smoke.png");
    EXPECT_EQ(rt::common::resolve_path(absolute + "\\gfx\\SMOKE.png"), absolute + "/Gfx/smoke.png");
}

} // namespace
