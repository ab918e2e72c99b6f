// Recording a run (ATELIER_RECORD) and replaying the recording headless: the
// replay reads the same snapshots, clock and random numbers and draws the same
// frames; the verbs only a recording needs (end, seed) act as they say.
#include "runtime/testing.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

std::string bin(const char* name) { return std::string(ATELIER_BIN_DIR) + "/" + name; }

std::string read_file(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The "frame ..." lines a probe printed.
std::vector<std::string> frame_lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("frame ", 0) == 0)
            lines.push_back(line);
    return lines;
}

fs::path fresh_folder(const std::string& name)
{
    fs::path dir = fs::path(ATELIER_TEST_OUTPUT_DIR) / "record" / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// Every capture of the run, by file name, as bytes.
std::map<std::string, std::string> capture_bytes(const rt::testing::Run& run)
{
    std::map<std::string, std::string> files;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(run.capture_dir, ec))
        files[e.path().filename().string()] = read_file(e.path());
    return files;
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

TEST(RecordReplay, UnwritableRecordingEndsWithExitCodeTwoBeforeTheProgramRuns)
{
    const fs::path dir = fresh_folder("unwritable");
    for (const fs::path& where : {dir / "no-such-folder" / "run.script", dir}) {
        // With '/' on Windows too: the message escapes a backslash.
        rt::testing::Run run = rt::testing::run_program(bin("probe_input"), "", "1 key 1 down\n",
                                                        {{"ATELIER_RECORD", where.generic_string()}});
        EXPECT_EQ(run.exit_code, 2) << where;
        EXPECT_EQ(run.stderr_text.rfind("atelier: ATELIER_RECORD=" + where.generic_string() + ": cannot write", 0), 0u)
            << run.stderr_text;
        EXPECT_TRUE(frame_lines(run.stderr_text).empty()) << run.stderr_text;
    }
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
