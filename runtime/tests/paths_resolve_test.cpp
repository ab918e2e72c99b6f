// Program paths with backslashes and letters in any case, resolved against a
// small tree made by the test.
#include "common/paths.h"

#include <gtest/gtest.h>

#include <algorithm>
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

// The letters that fold and the characters just past them, which must not:
// A and Z (and their small letters) against @ [ ` {; the Latin-1 capitals
// U+00C0 and U+00DE against the sign U+00D7 and the letter U+00DF, whose
// small counterparts are U+00F7 and U+00FF.
TEST_F(Paths, FoldingReachesTheLastLetterOfEachRangeAndNoFurther)
{
    struct Case {
        const char* host;    // the name in the folder
        const char* program; // the name asked for
        bool found;
    };
    const Case cases[] = {
        {"limits/apple", "limits\\APPLE", true},
        {"limits/Alpha", "limits\\alpha", true},
        {"limits/zebra", "limits\\ZEBRA", true},
        {"limits/Zulu", "limits\\zulu", true},
        {"limits/ZZ", "limits\\zz", true},
        {"limits/at`", "limits\\at@", false},
        {"limits/bt@", "limits\\bt`", false},
        {"limits/br{", "limits\\br[", false},
        {"limits/cr[", "limits\\cr{", false},
        {"limits/\xC3\xA0", "limits\\\xC3\x80", true},   // U+00E0 asked as U+00C0
        {"limits/\xC3\x80x", "limits\\\xC3\xA0x", true}, // U+00C0 asked as U+00E0
        {"limits/\xC3\xBE", "limits\\\xC3\x9E", true},   // U+00FE asked as U+00DE
        {"limits/\xC3\x9Ey", "limits\\\xC3\xBEy", true}, // U+00DE asked as U+00FE
        {"limits/\xC3\xB7", "limits\\\xC3\x97", false},  // U+00F7 is not the small U+00D7
        {"limits/\xC3\xBF", "limits\\\xC3\x9F", false},  // U+00FF is not the small U+00DF
    };
    for (const Case& c : cases) {
        const fs::path path = root / fs::path(reinterpret_cast<const char8_t*>(c.host));
        fs::create_directories(path.parent_path());
        std::ofstream(path) << "x";
    }
    for (const Case& c : cases) {
        std::string kept = c.program;
        std::replace(kept.begin(), kept.end(), '\\', '/');
        expect_same_file(rt::common::resolve_path(c.program), c.found ? c.host : kept, c.program);
    }
}

TEST_F(Paths, AbsolutePathsWorkAsGiven)
{
    std::string absolute = root.generic_string();
    EXPECT_EQ(rt::common::resolve_path(absolute + "/Gfx/smoke.png"), absolute + "/Gfx/smoke.png");
    expect_same_file(rt::common::resolve_path(absolute + "\\gfx\\SMOKE.png"), absolute + "/Gfx/smoke.png", "");
}

} // namespace
