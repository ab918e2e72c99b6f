// The headless input script: what good lines mean, and how a bad line or an
// unreadable script ends the run before the program starts.
#include "runtime/testing.h"
#include "backend/script.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using Kind = rt::backend::ScriptEvent::Kind;

struct Flat {
    long long frame;
    Kind kind;
    int a, b;
    bool operator==(const Flat&) const = default;
};

std::vector<Flat> flatten(const rt::backend::Script& script)
{
    std::vector<Flat> out;
    for (const auto& [frame, e] : script)
        out.push_back({frame, e.kind, e.a, e.b});
    return out;
}

TEST(ScriptParser, GoodLinesInFrameThenFileOrder)
{
    const std::string text = "# start\n"
                             "\n"
                             "   \t\n"
                             "5 key 30 down\n"
                             "2 tap 57 # comment after a line\n"
                             "3 key 57 down\r\n"
                             "2 mouse 10 -20\n"
                             "2 move +3 -4\n"
                             "7 button 3 up\n"
                             "7 wheel -2\n"
                             "9\tclose\n";
    rt::backend::Script script;
    std::string error;
    ASSERT_TRUE(rt::backend::parse_script(text, script, error)) << error;
    const std::vector<Flat> expected = {
        {2, Kind::key, 57, 1},  {2, Kind::mouse, 10, -20}, {2, Kind::move, 3, -4}, {3, Kind::key, 57, 0},
        {3, Kind::key, 57, 1},  {5, Kind::key, 30, 1},     {7, Kind::button, 3, 0}, {7, Kind::wheel, -2, 0},
        {9, Kind::close, 0, 0},
    };
    EXPECT_EQ(flatten(script), expected);
}

TEST(ScriptParser, EachKindOfBadLineNamesItsLine)
{
    struct Case {
        const char* line;
        const char* says;
    };
    const Case cases[] = {
        {"0 key 1 down", "frame number"},
        {"-3 key 1 down", "frame number"},
        {"x key 1 down", "frame number"},
        {"1.5 close", "frame number"},
        {"4", "missing verb"},
        {"4 jump", "unknown verb"},
        {"4 KEY 1 down", "unknown verb"},
        {"4 key 1", "key"},
        {"4 key 256 down", "scan code"},
        {"4 key -1 down", "scan code"},
        {"4 key 1 pressed", "down or up"},
        {"4 tap", "tap"},
        {"4 tap 1 2", "tap"},
        {"4 mouse 10", "mouse"},
        {"4 mouse 10 y", "whole numbers"},
        {"4 move 1 2 3", "move"},
        {"4 mouse 99999999999 0", "whole numbers"},
        {"4 button 4 down", "button"},
        {"4 button 0 down", "button"},
        {"4 button 1 held", "down or up"},
        {"4 wheel", "wheel"},
        {"4 wheel up", "wheel"},
        {"4 close now", "close"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        rt::backend::Script script;
        std::string error;
        std::string text = "1 key 1 down\n# fine so far\n" + std::string(c.line) + "\n5 close\n";
        ASSERT_FALSE(rt::backend::parse_script(text, script, error));
        EXPECT_EQ(error.rfind("3: ", 0), 0u) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

std::string probe() { return std::string(ATELIER_BIN_DIR) + "/probe_frames"; }

TEST(ScriptFailure, BadLineEndsWithExitCodeTwoBeforeTheProgramRuns)
{
    rt::testing::Run run = rt::testing::run_program(probe(), "", "1 key 1 down\n2 frobnicate\n");
    EXPECT_EQ(run.exit_code, 2);
    // One line: FILE:LINE: what is wrong; the program printed nothing.
    const std::string& err = run.stderr_text;
    ASSERT_FALSE(err.empty());
    EXPECT_EQ(err.find('\n'), err.size() - 1) << err;
    EXPECT_NE(err.find("input.script:2: unknown verb 'frobnicate'"), std::string::npos) << err;
    EXPECT_EQ(err.find("frame 1"), std::string::npos) << err;
    EXPECT_FALSE(std::filesystem::exists(run.capture_dir));
}

TEST(ScriptFailure, UnreadableScriptEndsWithExitCodeTwo)
{
    const std::string folder = std::string(ATELIER_TEST_OUTPUT_DIR) + "/script-folder";
    std::filesystem::create_directories(folder);
    for (const std::string& unreadable : {folder + "/no-such-folder/none.script", folder}) {
        rt::testing::Run run = rt::testing::run_program(probe(), "", "", {{"ATELIER_SCRIPT", unreadable}});
        EXPECT_EQ(run.exit_code, 2) << unreadable;
        EXPECT_EQ(run.stderr_text.rfind(unreadable + ":", 0), 0u) << run.stderr_text;
        EXPECT_EQ(run.stderr_text.find("frame 1"), std::string::npos);
    }
}

} // namespace
