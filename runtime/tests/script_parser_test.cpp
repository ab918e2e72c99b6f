// The headless input script: what good lines mean, and how a bad line or an
// unreadable script ends the run before the program starts.
#include "runtime/testing.h"
#include "backend/script.h"
#include "backend/script_file.h"
#include "runtime/runtime.h"

#include <gtest/gtest.h>
#if !defined(_WIN32)
#include <sys/stat.h>
#endif

#include <filesystem>
#include <fstream>

namespace {

using Kind = rt::backend::ScriptEvent::Kind;

// Checks the input script from its single lines up to whole runs. Most tests hand text straight to
// the parser and compare the events, or look in the error for its line number and reason. The
// tables cover the meaning of good lines, the kinds of bad line, both sides of the numeric limits,
// and how a bad word is echoed. The last two tests start a probe program with a bad or unreadable
// script and check that it ends with code 2 and one line, before any frame is run.
struct Flat {
    long long frame;
    Kind kind;
    int a, b;
    bool operator==(const Flat&) const = default;
};

// Keeps the order in which the script iterates, so comparing two lists checks the order of events
// as well as their content. Only the first two arguments are kept, which is enough for the verbs
// tested here.
std::vector<Flat> flatten(const rt::backend::Script& script)
{
    std::vector<Flat> out;
    for (const auto& [frame, e] : script)
        out.push_back({frame, e.kind, e.a, e.b});
    return out;
}

TEST(ScriptParser, GoodLinesInFrameThenFileOrder)
{
    // Frames are out of order on purpose, and blank lines, tabs, a CRLF end and a trailing comment
    // are mixed in.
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
                             "9\tclose\n"
                             "8 pointer 5 -6\n"
                             "8 time 2147483647\n"
                             "1 seed 4294967295\n"
                             "1 time 0\n"
                             "6 event window\n"
                             "6 event key\n"
                             "6 event mouse\n"
                             "6 event other\n"
                             "9 end\n";
    rt::backend::Script script;
    std::string error;
    ASSERT_TRUE(rt::backend::parse_script(text, script, error)) << error;
    // Events are sorted by frame, and those of one frame keep the file's order. "2 tap 57" becomes
    // a press at frame 2 and a release at frame 3; the tap stands before "3 key 57 down" in the
    // file, so its release comes before that press. The seed 4294967295 is held in an int and
    // shows as -1.
    const std::vector<Flat> expected = {
        {1, Kind::seed, -1, 0},       {1, Kind::time, 0, 0},   {2, Kind::key, 57, 1},
        {2, Kind::mouse, 10, -20},    {2, Kind::move, 3, -4},  {3, Kind::key, 57, 0},
        {3, Kind::key, 57, 1},        {5, Kind::key, 30, 1},
        {6, Kind::event, rt::EVENT_WINDOW, 0}, {6, Kind::event, rt::EVENT_KEY, 0},
        {6, Kind::event, rt::EVENT_MOUSE, 0},  {6, Kind::event, rt::EVENT_OTHER, 0},
        {7, Kind::button, 3, 0},
        {7, Kind::wheel, -2, 0},      {8, Kind::pointer, 5, -6}, {8, Kind::time, 2147483647, 0},
        {9, Kind::close, 0, 0},       {9, Kind::end, 0, 0},
    };
    EXPECT_EQ(flatten(script), expected);
}

TEST(ScriptParser, EachKindOfBadLineNamesItsLine)
{
    struct Case {
        const char* line;
        const char* says;
    };
    // The second string is only a part of the message, enough to show which check refused the
    // line. Frame numbers fail below 1, above 2147483647, and when too long for 64 bits. Verbs are
    // case-sensitive, and a word too many is refused like a missing one.
    const Case cases[] = {
        {"0 key 1 down", "frame number"},
        {"-3 key 1 down", "frame number"},
        {"x key 1 down", "frame number"},
        {"1.5 close", "frame number"},
        {"9223372036854775807 tap 1", "frame number"},
        {"2147483648 close", "frame number"},
        {"99999999999999999999 close", "frame number"},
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
        {"4 pointer 10", "pointer"},
        {"4 pointer 10 y", "whole numbers"},
        {"4 time", "time"},
        {"4 time -1", "milliseconds"},
        {"4 time 2147483648", "milliseconds"},
        {"4 time soon", "milliseconds"},
        {"4 time 5 6", "time"},
        {"4 seed", "seed"},
        {"4 seed -1", "seed"},
        {"4 seed 4294967296", "seed"},
        {"4 end 5", "end"},
        {"4 event", "event"},
        {"4 event close", "key, mouse, window or other"},
        {"4 event 1", "key, mouse, window or other"},
        {"4 event key mouse", "event"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        rt::backend::Script script;
        std::string error;
        // The good first line and the comment put the bad line third; the good line after it must
        // not hide the error.
        std::string text = "1 key 1 down\n# fine so far\n" + std::string(c.line) + "\n5 close\n";
        ASSERT_FALSE(rt::backend::parse_script(text, script, error));
        EXPECT_EQ(error.rfind("3: ", 0), 0u) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

// Every numeric range of the verbs, from both sides: the value at a limit is
// read as written, the value just past it refuses the line.
TEST(ScriptParser, EachRangeTakesItsLimitsAndRefusesTheValuesPastThem)
{
    struct Case {
        const char* line;
        bool good;
        // Set only for good lines; a bad one has no event to compare, so the defaults serve.
        long long frame = 0; // of the good line's event, with its first argument
        int a = 0;
    };
    // Pairs stand on either side of a limit: key 255 is read and 256 refused, button 3 is read and
    // 4 refused. Both arguments of mouse, move and pointer are checked for range, so a good first
    // number does not save a bad second. The lowest int is written -2147483647 - 1 because
    // 2147483648 alone does not fit an int.
    const Case cases[] = {
        {"1 close", true, 1, 0},
        {"0 close", false},
        {"2147483647 close", true, 2147483647, 0},
        {"2147483648 close", false},
        {"1 key 0 down", true, 1, 0},
        {"1 key -1 down", false},
        {"1 key 255 up", true, 1, 255},
        {"1 key 256 up", false},
        {"1 tap 0", true, 1, 0},
        {"1 tap -1", false},
        {"1 tap 255", true, 1, 255},
        {"1 tap 256", false},
        {"1 button 1 down", true, 1, 1},
        {"1 button 0 down", false},
        {"1 button 3 up", true, 1, 3},
        {"1 button 4 up", false},
        {"1 mouse -2147483648 0", true, 1, -2147483647 - 1},
        {"1 mouse -2147483649 0", false},
        {"1 mouse 2147483647 0", true, 1, 2147483647},
        {"1 mouse 2147483648 0", false},
        {"1 mouse 0 2147483648", false},
        {"1 move -2147483648 0", true, 1, -2147483647 - 1},
        {"1 move -2147483649 0", false},
        {"1 move 2147483647 0", true, 1, 2147483647},
        {"1 move 0 2147483648", false},
        {"1 pointer -2147483648 0", true, 1, -2147483647 - 1},
        {"1 pointer -2147483649 0", false},
        {"1 pointer 2147483647 0", true, 1, 2147483647},
        {"1 pointer 0 -2147483649", false},
        {"1 wheel -2147483648", true, 1, -2147483647 - 1},
        {"1 wheel -2147483649", false},
        {"1 wheel 2147483647", true, 1, 2147483647},
        {"1 wheel 2147483648", false},
        {"1 time 0", true, 1, 0},
        {"1 time -1", false},
        {"1 time 2147483647", true, 1, 2147483647},
        {"1 time 2147483648", false},
        {"1 seed 0", true, 1, 0},
        {"1 seed -1", false},
        {"1 seed 4294967295", true, 1, -1},
        {"1 seed 4294967296", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        rt::backend::Script script;
        std::string error;
        ASSERT_EQ(rt::backend::parse_script(std::string(c.line) + "\n", script, error), c.good) << error;
        if (!c.good) {
            EXPECT_EQ(error.rfind("1: ", 0), 0u) << error;
            continue;
        }
        // Guards the two checks below, which read the first event: begin() of an empty script must
        // not be dereferenced.
        ASSERT_FALSE(script.empty());
        EXPECT_EQ(script.begin()->first, c.frame);
        // A tap makes two events, and the first is its press, so "1 tap 255" is checked as frame 1
        // with key 255.
        EXPECT_EQ(script.begin()->second.a, c.a);
    }
}

TEST(ScriptParser, LastFrameNumberAndByteOrderMarkAreAccepted)
{
    rt::backend::Script script;
    std::string error;
    // The literal is split after \xBF because a hex escape takes in all the hex digits that
    // follow, and the 2 of the frame number is one.
    ASSERT_TRUE(rt::backend::parse_script("\xEF\xBB\xBF" "2147483647 tap 1\n", script, error)) << error;
    // The release falls one frame after the press, at 2147483648. That is past the largest frame a
    // line may name and past a 32-bit int, which is why frames are held as long long.
    const std::vector<Flat> expected = {{2147483647, Kind::key, 1, 1}, {2147483648, Kind::key, 1, 0}};
    EXPECT_EQ(flatten(script), expected);
}

// What a bad line echoes of its words is cut short, never inside a
// character, and shows control characters, invisible ones that could
// disguise the line and malformed UTF-8 as escapes, so the message stays one
// short line that cannot drive the terminal; the rest shows as it is.
TEST(ScriptParser, EchoedWordsAreCutAndEscaped)
{
    struct Case {
        std::string line;
        std::string shows;
    };
    // An echo stops after 40 bytes. In the last case 39 letters and a two-byte character make 41,
    // so the cut moves back to 39 rather than keep half of it. The 10 MiB words show that the
    // message does not grow with the line. A byte order mark is accepted only at the start of the
    // text; inside a line it is part of the word and is shown as escapes.
    const Case cases[] = {
        {"1 " + std::string(10 << 20, 'x'), "unknown verb '" + std::string(40, 'x') + "...'"},
        {std::string(10 << 20, '7') + " close", "not '" + std::string(40, '7') + "...'"},
        {"1 key \x1b[2J down", "not '\\x1b[2J'"},
        {"1 key 1 d\\own", "not 'd\\own'"},
        {"1 \xEF\xBB\xBFkey 1 down", "unknown verb '\\xef\\xbb\\xbfkey'"},
        {"1 mouse 1\x7f 2", "not '1\\x7f 2'"},
        {"1 d\xC3\xA9placer", "unknown verb 'd\xC3\xA9placer'"},          // UTF-8 as it is
        {"1 a\xC2\x9B" "2J", "unknown verb 'a\\xc2\\x9b2J'"},             // C1's CSI
        {"1 a\xE2\x80\xAE" "b", "unknown verb 'a\\xe2\\x80\\xaeb'"},       // right-to-left override
        {"1 a\xFF\xC3" "b", "unknown verb 'a\\xff\\xc3b'"},                  // malformed
        {"1 a\xE0\x80\x80", "unknown verb 'a\\xe0\\x80\\x80'"},         // overlong
        {"1 " + std::string(39, 'x') + "\xC3\xA9x", "'" + std::string(39, 'x') + "...'"}, // no half character
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shows);
        rt::backend::Script script;
        std::string error;
        ASSERT_FALSE(rt::backend::parse_script(c.line + "\n", script, error));
        EXPECT_NE(error.find(c.shows), std::string::npos) << error.substr(0, 200);
        EXPECT_LT(error.size(), 200u);
        // The cast matters where char is signed: the bytes of an accented letter would be negative
        // there and fail the comparison with 0x20.
        for (char ch : error)
            EXPECT_TRUE(static_cast<unsigned char>(ch) >= 0x20 && ch != 0x7f)
                << "byte " << int(static_cast<unsigned char>(ch));
    }
}

std::string probe() { return std::string(ATELIER_BIN_DIR) + "/probe_frames"; }

TEST(ScriptFailure, BadLineEndsWithExitCodeTwoBeforeTheProgramRuns)
{
    rt::testing::Run run = rt::testing::run_program(probe(), "", "1 key 1 down\n2 frobnicate\n");
    EXPECT_EQ(run.exit_code, 2);
    // One line: FILE:LINE: what is wrong; the program printed nothing.
    const std::string& err = run.stderr_text;
    // Needed before the next check: on an empty string size() - 1 wraps round to npos, which is
    // also what find returns for no match, so silence would pass as one line.
    ASSERT_FALSE(err.empty());
    EXPECT_EQ(err.find('\n'), err.size() - 1) << err;
    EXPECT_NE(err.find("input.script:2: unknown verb 'frobnicate'"), std::string::npos) << err;
    EXPECT_EQ(err.find("frame 1"), std::string::npos) << err;
    // A run that reached its frames could leave captures; the missing folder shows that the
    // program ended before that.
    EXPECT_FALSE(std::filesystem::exists(run.capture_dir));
}

// Only a regular file of bounded size is read: a pipe with no writer, an
// endless device or a huge file end the run at once with one short line.
TEST(ScriptFailure, UnreadableScriptEndsWithExitCodeTwo)
{
    const std::string folder = std::string(ATELIER_TEST_OUTPUT_DIR) + "/script-folder";
    // Clears what an earlier run left; mkfifo fails if the name already exists.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
#if !defined(_WIN32)
    const std::string pipe = folder + "/pipe.script";
    // Opening a pipe for reading normally waits for a writer. None comes here, so a reader that
    // opened it like a plain file would hang the test.
    ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
#endif
    // Sparse: one byte over the limit costs no disk.
    const std::string huge = folder + "/huge.script";
    std::ofstream(huge) << "1 close\n";
    // Growing a file this way fills it with zeros. At one byte over MAX_SCRIPT_BYTES it is the
    // smallest file that must be refused.
    std::filesystem::resize_file(huge, rt::backend::MAX_SCRIPT_BYTES + 1);
    struct Case {
        std::string path;
        const char* why;
    };
    const Case cases[] = {
        {folder + "/no-such-folder/none.script", "No such file"},
        {folder, "folder"},
#if defined(_WIN32)
        {"NUL", "not a regular file"},
#else
        {pipe, "not a regular file"},
        {"/dev/zero", "not a regular file"},
#endif
        {huge, "larger than 16 MiB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // The script text is left empty and ATELIER_SCRIPT names the path to read instead.
        rt::testing::Run run = rt::testing::run_program(probe(), "", "", {{"ATELIER_SCRIPT", c.path}});
        EXPECT_EQ(run.exit_code, 2);
        const std::string& err = run.stderr_text;
        EXPECT_EQ(err.rfind(c.path + ":0: cannot read the script: ", 0), 0u) << err.substr(0, 200);
        EXPECT_NE(err.find(c.why), std::string::npos) << err.substr(0, 200);
        EXPECT_EQ(err.find('\n'), err.size() - 1) << err.substr(0, 200);
        EXPECT_EQ(err.find("frame 1"), std::string::npos);
    }
}

} // namespace
