// Recording a run with game pads and typed text and replaying it headless:
// the replay reads the same pad and text snapshots and draws the same frames.
#include "runtime/testing.h"
#include "recorded_runs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

using recorded_runs::capture_bytes;
using recorded_runs::frame_lines;
using recorded_runs::read_file;

// Presses shorter than a frame, a pad that goes with buttons held and axes
// off centre and comes back, a second pad that keeps its number, and text
// with multibyte characters, quotes, a '#' and a control byte.
const char* const PAD_INPUT = "1 pad 0 connect\n"
                              "2 pad 0 button a down\n2 pad 0 button a up\n"
                              "2 pad 0 axis left_x -700\n2 pad 0 axis right_trigger 400\n"
                              "3 pad 1 connect\n3 pad 1 button start down\n3 text \"h\\xc3\\xa9 \\\"#\\\\\\x08\"\n"
                              "4 pad 0 button b down\n4 pad 0 axis left_y 300\n"
                              "5 pad 0 disconnect\n5 text \"\xe2\x82\xac\xf0\x9f\x8e\xae\"\n"
                              "6 pad 1 axis left_x 1000\n6 pad 1 button start up\n6 pad 1 button start down\n"
                              "7 pad 0 connect\n7 pad 0 button y down\n"
                              "8 pad 1 disconnect\n8 pad 0 axis left_x 250\n"
                              "9 close\n";

TEST(RecordPads, ReplayReadsTheSamePadsAndTextAndDrawsTheSameFrames)
{
    const fs::path dir = fs::path(ATELIER_TEST_OUTPUT_DIR) / "record" / "pads";
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string recording = (dir / "run.script").string();
    const std::string probe = std::string(ATELIER_BIN_DIR) + "/probe_pads";
    rt::testing::Run first = rt::testing::run_program(
        probe, "", PAD_INPUT, {{"ATELIER_RECORD", recording}, {"ATELIER_CAPTURE_FRAMES", "all"}});
    ASSERT_EQ(first.exit_code, 0) << first.stderr_text;
    const std::vector<std::string> seen = frame_lines(first.stderr_text);
    ASSERT_EQ(seen.size(), 9u) << first.stderr_text;
    EXPECT_EQ(seen[1], "frame 2 pads 1 0:1:1:0:-700:0:0:0:0:400 text ''");
    // The short press is written as it was read: down in one frame, up in the next.
    const std::string text = read_file(recording);
    EXPECT_NE(text.find("\n2 pad 0 button a down\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\n3 pad 0 button a up\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\n3 text \"h\xc3\xa9 \\\"#\\\\\\x08\"\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\n5 pad 0 disconnect\n"), std::string::npos) << text;

    rt::testing::Run replay = rt::testing::run_program(probe, "", "",
                                                       {{"ATELIER_SCRIPT", recording}, {"ATELIER_CAPTURE_FRAMES", "all"}});
    ASSERT_EQ(replay.exit_code, 0) << replay.stderr_text;
    EXPECT_EQ(frame_lines(replay.stderr_text), seen);
    const auto frames = capture_bytes(first);
    EXPECT_EQ(frames.size(), 9u);
    EXPECT_TRUE(capture_bytes(replay) == frames);
}

} // namespace
