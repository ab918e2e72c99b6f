// The program run headless from a script with its sound captured: a key's
// sound starts at the first sample of the frame it is pressed in, at full
// volume in the centre both sides alike; the pan and volume keys change the
// sides; Space silences everything from its frame on.
#include "runtime/testing.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using Samples = std::vector<std::int16_t>;

constexpr int FRAME = 800; // sample frames a frame

Samples captured(const std::string& script, int frames)
{
    const rt::testing::ScratchFolder scratch("sound-example");
    const std::string wav = (fs::path(scratch.path()) / "out.wav").string();
    const auto run = rt::testing::run_program(ATELIER_PROGRAM_BIN, ATELIER_PROGRAM_DIR,
                                              script + std::to_string(frames) + " end\n",
                                              {{"ATELIER_CAPTURE_AUDIO", wav}, {"ATELIER_LOG", "1"}});
    EXPECT_EQ(run.exit_code, 0) << run.stderr_text;
    EXPECT_EQ(run.stderr_text, "") << "every sound loads";
    std::ifstream in(wav, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    const std::string file = bytes.str();
    Samples out;
    for (std::size_t i = 44; i + 1 < file.size(); i += 2)
        out.push_back(static_cast<std::int16_t>(static_cast<std::uint8_t>(file[i]) |
                                                static_cast<std::uint8_t>(file[i + 1]) << 8));
    EXPECT_EQ(out.size(), static_cast<std::size_t>(frames) * FRAME * 2);
    return out;
}

// A sample scaled by n / 10000, rounded half up, as the mixer does.
int scaled(int sample, int n)
{
    const long long v = static_cast<long long>(sample) * n + 5000;
    return static_cast<int>(v >= 0 ? v / 10000 : -((-v + 9999) / 10000));
}

// The largest magnitude of one side over the sample frames [from, to).
int loudest(const Samples& s, int side, int from, int to)
{
    int most = 0;
    for (int i = from; i < to && 2 * i + side < static_cast<int>(s.size()); ++i)
        most = std::max(most, std::abs(static_cast<int>(s[static_cast<std::size_t>(2 * i + side)])));
    return most;
}

TEST(Program, AKeysSoundStartsInItsFrameTheSameOnBothSides)
{
    // The bounce (key 1) in frame 3.
    const Samples s = captured("3 key 2 down\n4 key 2 up\n", 20);
    EXPECT_EQ(loudest(s, 0, 0, 2 * FRAME), 0) << "silent before";
    EXPECT_NE(s[2 * 2 * FRAME], 0) << "the first sample of frame 3";
    for (std::size_t i = 0; i < s.size(); i += 2)
        ASSERT_EQ(s[i], s[i + 1]) << "centred, frame " << i / 2 / FRAME + 1;
    // A quarter of a second long: over by frame 3 + 15.
    EXPECT_GT(loudest(s, 0, 2 * FRAME, 17 * FRAME), 10000);
    EXPECT_EQ(loudest(s, 0, 18 * FRAME, 20 * FRAME), 0);
}

TEST(Program, PanAndVolumeKeysScaleTheSides)
{
    // The hum looped in frame 1, alone, and again with Right twice (pan 50) in
    // frames 3 and 5 and Down five times (volume 50) in frames 7 to 15.
    const Samples plain = captured("1 key 35 down\n2 key 35 up\n", 20);
    ASSERT_GT(loudest(plain, 0, 0, 20 * FRAME), 5000);
    std::string script = "1 key 35 down\n2 key 35 up\n3 key 205 down\n4 key 205 up\n5 key 205 down\n6 key 205 up\n";
    for (int f = 7; f <= 15; f += 2)
        script += std::to_string(f) + " key 208 down\n" + std::to_string(f + 1) + " key 208 up\n";
    const Samples s = captured(script, 20);
    struct Span {
        int first_frame, last_frame, left, right; // gains in 1/10000
    };
    const Span spans[] = {
        {1, 2, 10000, 10000},
        {3, 4, 7500, 10000},  // pan 25
        {5, 6, 5000, 10000},  // pan 50
        {15, 20, 2500, 5000}, // pan 50, volume 50
    };
    for (const Span& span : spans)
        for (int i = (span.first_frame - 1) * FRAME; i < span.last_frame * FRAME; ++i) {
            ASSERT_EQ(s[2 * i], scaled(plain[2 * i], span.left)) << "frame " << span.first_frame << " sample " << i;
            ASSERT_EQ(s[2 * i + 1], scaled(plain[2 * i + 1], span.right)) << "frame " << span.first_frame << " sample " << i;
        }
}

TEST(Program, SpaceStopsEverySoundFromItsFrameOn)
{
    const Samples s = captured("1 key 35 down\n2 key 35 up\n2 key 4 down\n3 key 4 up\n6 key 57 down\n", 10);
    EXPECT_GT(loudest(s, 0, 0, 5 * FRAME), 5000);
    EXPECT_EQ(loudest(s, 0, 5 * FRAME, 10 * FRAME), 0);
    EXPECT_EQ(loudest(s, 1, 5 * FRAME, 10 * FRAME), 0);
}

} // namespace
