// Recording a run (ATELIER_RECORD) and replaying the recording headless: the
// replay reads the same snapshots, clock and random numbers and draws the same
// frames; the verbs only a recording needs (end, seed) act as they say.
#include "runtime/testing.h"
#include "recorded_runs.h"
#include "backend/script.h"

#include <gtest/gtest.h>
#if !defined(_WIN32)
#include <sys/resource.h>
#include <sys/stat.h>
#endif

#include <csignal>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

using recorded_runs::capture_bytes;
using recorded_runs::frame_lines;
using recorded_runs::read_file;

std::string bin(const char* name) { return std::string(ATELIER_BIN_DIR) + "/" + name; }

fs::path fresh_folder(const std::string& name)
{
    fs::path dir = fs::path(ATELIER_TEST_OUTPUT_DIR) / "record" / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// What is hard to replay: presses shorter than a frame, a pointer pushed past
// the edges (its movement counted whole, its position clamped), movement
// while the mouse is freed (Tab held), the wheel, and a close request.
const char* const TRICKY_INPUT = "1 mouse 30 20\n"
                                 "2 key 57 down\n2 key 57 up\n"
                                 "3 button 1 down\n3 button 1 up\n3 button 1 down\n"
                                 "4 move -100 7\n"
                                 "5 move 300 -90\n5 wheel 3\n"
                                 "6 move -10 10\n6 button 1 up\n6 button 3 down\n"
                                 "7 key 15 down\n"
                                 "8 move 5 5\n8 button 2 down\n9 wheel -2\n"
                                 "10 key 15 up\n"
                                 "11 move 1 1\n11 key 200 down\n"
                                 "12 event mouse\n12 event window\n12 seed 5\n"
                                 "13 tap 200\n"
                                 "14 close\n";

TEST(RecordReplay, ReplayReadsTheSameInputAndDrawsTheSameFrames)
{
    const fs::path dir = fresh_folder("tricky");
    const std::string recording = (dir / "run.script").string();
    rt::testing::Run first = rt::testing::run_program(
        bin("probe_input"), "", TRICKY_INPUT,
        {{"ATELIER_RECORD", recording}, {"ATELIER_CAPTURE_FRAMES", "all"}, {"ATELIER_SEED", "77"}});
    ASSERT_EQ(first.exit_code, 0) << first.stderr_text;
    const std::vector<std::string> seen = frame_lines(first.stderr_text);
    ASSERT_EQ(seen.size(), 14u) << first.stderr_text;

    // The recording is not the input again: the pointer moved while the mouse
    // was free, so on its return position and movement need a line each.
    const std::string text = read_file(recording);
    EXPECT_NE(text.find("\n11 move 1 1\n11 pointer 59 16\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\n1 seed 77\n"), std::string::npos) << text;
    // The script's reseed, and the one event of the two that the frame waited for.
    EXPECT_NE(text.find("\n12 seed 5\n12 event mouse\n13 "), std::string::npos) << text;
    EXPECT_NE(text.find("\n14 end\n"), std::string::npos) << text;

    rt::testing::Run replay = rt::testing::run_program(bin("probe_input"), "", "",
                                                       {{"ATELIER_SCRIPT", recording}, {"ATELIER_CAPTURE_FRAMES", "all"}});
    ASSERT_EQ(replay.exit_code, 0) << replay.stderr_text;
    EXPECT_EQ(frame_lines(replay.stderr_text), seen);
    const auto frames = capture_bytes(first);
    EXPECT_EQ(frames.size(), 14u);
    EXPECT_TRUE(capture_bytes(replay) == frames);
}

// The pointer placed without movement in one coordinate only needs its
// pointer line, as much as in both; a movement the clamp explains needs none.
TEST(RecordReplay, APointerPlacedInEitherCoordinateAloneGetsItsLine)
{
    const fs::path dir = fresh_folder("one-coordinate");
    const std::string recording = (dir / "run.script").string();
    rt::testing::Run first = rt::testing::run_program(
        bin("probe_input"), "", "1 mouse 30 20\n2 pointer 30 40\n3 pointer 50 40\n4 move 0 100\n5 close\n",
        {{"ATELIER_RECORD", recording}});
    ASSERT_EQ(first.exit_code, 0) << first.stderr_text;
    const std::string text = read_file(recording);
    for (const char* lines : {"\n2 pointer 30 40\n", "\n3 pointer 50 40\n", "\n4 move 0 100\n"})
        EXPECT_NE(text.find(lines), std::string::npos) << lines << " in\n" << text;
    EXPECT_EQ(text.find("\n4 pointer"), std::string::npos) << text;

    rt::testing::Run replay = rt::testing::run_program(bin("probe_input"), "", "", {{"ATELIER_SCRIPT", recording}});
    ASSERT_EQ(replay.exit_code, 0) << replay.stderr_text;
    EXPECT_EQ(frame_lines(replay.stderr_text), frame_lines(first.stderr_text));
}

// Only a new name, a regular file or a link can take a recording; anything
// else, and the input script itself, ends the run before the program starts.
TEST(RecordReplay, UnusableRecordingNameEndsWithExitCodeTwoBeforeTheProgramRuns)
{
    const fs::path dir = fresh_folder("unusable");
    const fs::path script = dir / "input.script";
    const std::string script_text = "1 key 1 down\n";
    std::ofstream(script, std::ios::binary) << script_text;
    struct Case {
        fs::path name;
        const char* why;
    };
    std::vector<Case> cases = {
        {dir / "no-such-folder" / "run.script", ""},
        {dir, "it is a folder"},
        {script, "it is the input script (ATELIER_SCRIPT)"},
    };
#if !defined(_WIN32)
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    cases.push_back({dir / "fifo", "it is not a regular file"}); // opening it would wait for a reader
    cases.push_back({"/dev/full", "it is not a regular file"});
#endif
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.string());
        rt::testing::Run run = rt::testing::run_program(
            bin("probe_input"), "", "", {{"ATELIER_RECORD", c.name.string()}, {"ATELIER_SCRIPT", script.string()}});
        EXPECT_EQ(run.exit_code, 2);
        // The path as it is, backslashes and all.
        const std::string said = "atelier: ATELIER_RECORD=" + c.name.string() + ": cannot write the recording: ";
        EXPECT_EQ(run.stderr_text.rfind(said + c.why, 0), 0u) << run.stderr_text;
        EXPECT_EQ(run.stderr_text.find('\n'), run.stderr_text.size() - 1) << run.stderr_text;
        EXPECT_EQ(read_file(script), script_text);
    }
}

// The recording takes its name once its first frame is written: a link there
// is replaced, its target left alone, and a file there stays whole until then.
TEST(RecordReplay, RecordingReplacesALinkOrFileOnlyOnceItsFirstFrameIsWritten)
{
    const fs::path dir = fresh_folder("replaces");
    std::ofstream(dir / "target", std::ios::binary) << "kept\n";
    std::error_code ec;
    fs::create_symlink("target", dir / "link", ec);
    if (ec)
        GTEST_SKIP() << "no symbolic links here: " << ec.message();
    rt::testing::Run run = rt::testing::run_program(bin("probe_input"), "", "3 key 1 down\n",
                                                    {{"ATELIER_RECORD", (dir / "link").string()}});
    ASSERT_EQ(run.exit_code, 0) << run.stderr_text;
    EXPECT_EQ(read_file(dir / "target"), "kept\n");
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir / "link")));
    EXPECT_NE(read_file(dir / "link").find("\n3 key 1 down\n3 end\n"), std::string::npos) << read_file(dir / "link");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2) << "a temporary file was left";
}

#if !defined(_WIN32)
// A recording that cannot be written (here: past the file size the process
// may write) is said once, keeps only whole lines, stops, and fails the run;
// an older file under the name stays whole when not even the first frame fits.
TEST(RecordReplay, FailedWriteIsSaidOnceKeepsWholeLinesAndEndsWithExitCodeOne)
{
    const fs::path dir = fresh_folder("full");
    struct Case {
        rlim_t limit;
        bool first_frame_fits;
    };
    for (const Case& c : {Case{60, false}, Case{400, true}}) {
        SCOPED_TRACE(c.limit);
        const fs::path recording = dir / "run.script";
        std::ofstream(recording, std::ios::binary) << "older\n";
        struct rlimit old_limit {};
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old_limit), 0);
        struct rlimit limit = old_limit;
        limit.rlim_cur = c.limit;
        std::signal(SIGXFSZ, SIG_IGN); // the write fails with EFBIG instead of ending the process
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
        rt::testing::Run run = rt::testing::run_program(
            bin("probe_frames"), "", "",
            {{"ATELIER_RECORD", recording.string()}, {"ATELIER_FRAMES", "100"}, {"ATELIER_CAPTURE", ""}});
        ::setrlimit(RLIMIT_FSIZE, &old_limit);
        EXPECT_EQ(run.exit_code, 1) << run.stderr_text;
        std::istringstream lines(run.stderr_text);
        std::vector<std::string> said;
        for (std::string line; std::getline(lines, line);)
            if (line.rfind("atelier:", 0) == 0)
                said.push_back(line);
        ASSERT_EQ(said.size(), 1u) << run.stderr_text;
        EXPECT_NE(said[0].find("cannot write the recording " + recording.string() + ": File too large"),
                  std::string::npos) << said[0];
        EXPECT_EQ(frame_lines(run.stderr_text).size(), 100u) << "the program ran on";
        const std::string text = read_file(recording);
        if (!c.first_frame_fits) {
            EXPECT_EQ(text, "older\n");
            continue;
        }
        ASSERT_FALSE(text.empty());
        EXPECT_EQ(text.back(), '\n');
        EXPECT_LE(text.size(), c.limit);
        rt::backend::Script script;
        std::string error;
        EXPECT_TRUE(rt::backend::parse_script(text, script, error)) << error;
        EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1) << "a temporary file was left";
    }
}
#endif

// A recording cut short by a crash or a kill has no end line: its replay ends
// after its last recorded frame. A hand-written script still runs 600 frames.
TEST(RecordReplay, RecordingWithoutAnEndReplaysToItsLastRecordedFrame)
{
    const fs::path dir = fresh_folder("cut");
    const std::string recording = (dir / "run.script").string();
    rt::testing::Run first = rt::testing::run_program(bin("probe_frames"), "", "",
                                                      {{"ATELIER_RECORD", recording}, {"ATELIER_FRAMES", "9"}});
    ASSERT_EQ(first.exit_code, 0) << first.stderr_text;
    const std::string text = read_file(recording);
    const std::size_t cut = text.find("\n7 ");
    ASSERT_NE(cut, std::string::npos) << text;
    std::ofstream(recording, std::ios::binary | std::ios::trunc) << text.substr(0, cut + 1);

    rt::testing::Run replay = rt::testing::run_program(bin("probe_frames"), "", "", {{"ATELIER_SCRIPT", recording}});
    EXPECT_EQ(replay.exit_code, 0) << replay.stderr_text;
    const std::vector<std::string> seen = frame_lines(first.stderr_text);
    ASSERT_EQ(seen.size(), 9u);
    EXPECT_EQ(frame_lines(replay.stderr_text), std::vector<std::string>(seen.begin(), seen.begin() + 6));
    // The same lines without the header are a script like any other.
    std::ofstream(recording, std::ios::binary | std::ios::trunc) << text.substr(text.find("\n1 ") + 1, cut - text.find("\n1 "));
    EXPECT_EQ(frame_lines(rt::testing::run_program(bin("probe_frames"), "", "", {{"ATELIER_SCRIPT", recording}}).stderr_text).size(),
              600u);
}

TEST(RecordReplay, EndLineSetsTheRunLengthUnlessTheSettingDoes)
{
    struct Case {
        const char* script;
        const char* frames; // ATELIER_FRAMES, "" for unset
        std::size_t last;
    };
    const Case cases[] = {
        {"5 end\n", "", 5},
        {"700 end\n", "", 700}, // past the default 600
        {"9 end\n4 end\n", "", 4},
        {"9 end\n", "3", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        std::map<std::string, std::string> env;
        if (*c.frames)
            env["ATELIER_FRAMES"] = c.frames;
        rt::testing::Run run = rt::testing::run_program(bin("probe_frames"), "", c.script, env);
        EXPECT_EQ(run.exit_code, 0);
        EXPECT_EQ(frame_lines(run.stderr_text).size(), c.last);
    }
}

// "frame N time T event E random R" -> R, by frame.
std::vector<int> randoms(const rt::testing::Run& run)
{
    std::vector<int> values;
    for (const std::string& line : frame_lines(run.stderr_text)) {
        int n = 0, t = 0, e = 0, r = 0;
        if (std::sscanf(line.c_str(), "frame %d time %d event %d random %d", &n, &t, &e, &r) == 4)
            values.push_back(r);
    }
    return values;
}

TEST(RecordReplay, SeedLineSeedsRandomAtTheStartOfItsFrame)
{
    const std::vector<int> seeded =
        randoms(rt::testing::run_program(bin("probe_frames"), "", "", {{"ATELIER_FRAMES", "4"}, {"ATELIER_SEED", "99"}}));
    ASSERT_EQ(seeded.size(), 4u);
    EXPECT_EQ(randoms(rt::testing::run_program(bin("probe_frames"), "", "1 seed 99\n", {{"ATELIER_FRAMES", "4"}})),
              seeded);
    const std::vector<int> later =
        randoms(rt::testing::run_program(bin("probe_frames"), "", "3 seed 99\n", {{"ATELIER_FRAMES", "4"}}));
    ASSERT_EQ(later.size(), 4u);
    EXPECT_NE(later[0], seeded[0]);
    EXPECT_EQ(later[2], seeded[0]);
    EXPECT_EQ(later[3], seeded[1]);
}

} // namespace
