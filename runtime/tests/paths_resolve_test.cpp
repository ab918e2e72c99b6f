// Program paths with backslashes and letters in any case, resolved against a
// small tree made by the test.
#include "common/paths.h"

#include <gtest/gtest.h>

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
            const fs::path path = root / fs::path(reinterpret_cast<const char8_t*>(file));
            fs::create_directories(path.parent_path());
            std::ofstream(path) << "x";
        }
        fs::current_path(root);
    }
    // The resolved path is the host's name. Windows matches letter case
    // itself, so there any name of the same file will do.
    static void expect_same_file(const std::string& resolved, const std::string& host, const char* program)
    {
#if defined(_WIN32)
        auto path = [](std::string name) {
            while (name.size() > 1 && (name.back() == '/' || name.back() == '\\'))
                name.pop_back();
            return fs::path(reinterpret_cast<const char8_t*>(name.c_str()));
        };
        const fs::path r = path(resolved), h = path(host);
        std::error_code ec;
        if (fs::exists(h))
            EXPECT_TRUE(fs::equivalent(r, h, ec)) << program << " gave " << resolved;
        else
            EXPECT_FALSE(fs::exists(r)) << program << " gave " << resolved;
#else
        EXPECT_EQ(resolved, host) << program;
#endif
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
        expect_same_file(rt::common::resolve_path(c.program), c.host, c.program);
}

TEST_F(Paths, AbsolutePathsWorkAsGiven)
{
    std::string absolute = root.generic_string();
    EXPECT_EQ(rt::common::resolve_path(absolute + "/Gfx/smoke.png"), absolute + "/Gfx/smoke.png");
    expect_same_file(rt::common::resolve_path(absolute + "\\gfx\\SMOKE.png"), absolute + "/Gfx/smoke.png", "");
}

} // namespace
