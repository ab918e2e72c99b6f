// ATELIER_CAPTURE_AUDIO: the whole run's mix as a 16-bit stereo 48 kHz WAV
// file, 800 sample frames a frame, a sound played in frame n starting at the
// first of frame n's samples; a recording's replay gives the same file; a
// file that cannot be written is said and fails the run.
#include "runtime/testing.h"
#include "recorded_runs.h"
#include "sound_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

using recorded_runs::read_file;

using Samples = std::vector<std::int16_t>;

std::string bin(const char* name) { return std::string(ATELIER_BIN_DIR) + "/" + name; }

void write_file(const fs::path& path, const sound_files::Bytes& bytes)
{
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}

// The beep: 1000 stereo frames, left i - 500, right 3 * (i - 500).
Samples beep()
{
    Samples s;
    for (int i = 0; i < 1000; ++i) {
        s.push_back(static_cast<std::int16_t>(i - 500));
        s.push_back(static_cast<std::int16_t>(3 * (i - 500)));
    }
    return s;
}

// A folder holding the probe's two sounds: the beep, and a hum of 300 mono
// frames at 24 kHz (600 frames at the mix's rate) of 1000 then 2000.
class SoundCapture : public ::testing::Test {
protected:
    rt::testing::ScratchFolder scratch{"sound-capture"};
    fs::path dir;

    void SetUp() override
    {
        dir = scratch.path();
        write_file(dir / "beep.wav", sound_files::wav(sound_files::pcm16(beep()), 2, 48000, 16));
        Samples hum(300, 1000);
        for (std::size_t i = 150; i < hum.size(); ++i)
            hum[i] = 2000;
        write_file(dir / "hum.wav", sound_files::wav(sound_files::pcm16(hum), 1, 24000, 16));
    }

    rt::testing::Run run(const std::string& script, const fs::path& wav, std::map<std::string, std::string> env = {})
    {
        env["ATELIER_CAPTURE_AUDIO"] = wav.string();
        return rt::testing::run_program(bin("probe_sound"), dir.string(), script, env);
    }
};

// The samples of a captured WAV file, after checking its header.
Samples samples_of(const std::string& file)
{
    Samples out;
    if (file.size() < 44)
        return out;
    for (std::size_t i = 44; i + 1 < file.size(); i += 2)
        out.push_back(static_cast<std::int16_t>(static_cast<std::uint8_t>(file[i]) |
                                                static_cast<std::uint8_t>(file[i + 1]) << 8));
    return out;
}

TEST_F(SoundCapture, TheHeaderSaysSixteenBitStereoAt48kHzAndTheSamplesFollowTheFrames)
{
    const fs::path wav = dir / "out.wav";
    const rt::testing::Run r = run("2 key 57 down\n3 key 57 up\n5 end\n", wav);
    ASSERT_EQ(r.exit_code, 0) << r.stderr_text;
    EXPECT_EQ(r.stderr_text.rfind("init 1 beep 1 hum 1\n", 0), 0u) << r.stderr_text;
    const std::string file = read_file(wav);
    ASSERT_EQ(file.size(), 44u + 5 * 800 * 4);
    // 16000 bytes of samples: 0x3e80, and 36 more in the RIFF size.
    const std::string header("RIFF\xa4\x3e\x00\x00WAVEfmt \x10\x00\x00\x00\x01\x00\x02\x00\x80\xbb\x00\x00"
                             "\x00\xee\x02\x00\x04\x00\x10\x00" "data\x80\x3e\x00\x00", 44);
    EXPECT_EQ(file.substr(0, 44), header);
    // Frame 1 silent; the beep from the first sample of frame 2, 1000 frames; then silence.
    const Samples got = samples_of(file);
    Samples want(5 * 800 * 2, 0);
    const Samples b = beep();
    std::copy(b.begin(), b.end(), want.begin() + 800 * 2);
    EXPECT_TRUE(got == want);
    // The beep sounds through frame 2 (1000 > 800 frames), and is done in frame 3's mix.
    EXPECT_NE(r.stderr_text.find("frame 2 beep 1 hum 0\nframe 3 beep 1 hum 0\nframe 4 beep 0 hum 0\n"),
              std::string::npos) << r.stderr_text;
    EXPECT_FALSE(fs::exists(dir / "out.wav.tmp"));
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir))
        ++entries;
    EXPECT_EQ(entries, 3u) << "only beep.wav, hum.wav and out.wav";
}

TEST_F(SoundCapture, LoopVolumePanAndStopAsHeard)
{
    const fs::path wav = dir / "out.wav";
    // Frame 1: the hum loops (600 frames of 1000 then 2000 at the mix's rate,
    // halfway 1500 where they meet); frame 2: the beep at volume 50 panned left;
    // frame 3: the hum stops.
    const rt::testing::Run r = run("1 key 38 down\n2 key 38 up\n2 key 57 down\n2 key 47 down\n2 key 25 down\n"
                                   "3 key 31 down\n4 end\n", wav);
    ASSERT_EQ(r.exit_code, 0) << r.stderr_text;
    const Samples got = samples_of(read_file(wav));
    ASSERT_EQ(got.size(), 4u * 800 * 2);
    auto hum_at = [](int i) {
        const int at = i % 600;
        return at < 299 ? 1000 : at == 299 ? 1500 : 2000;
    };
    for (int i = 0; i < 800; ++i) {
        ASSERT_EQ(got[2 * i], hum_at(i)) << i;
        ASSERT_EQ(got[2 * i + 1], hum_at(i)) << i;
    }
    const Samples b = beep();
    for (int i = 0; i < 800; ++i) {
        // Half of the beep, rounded half up, on the left only.
        const int half = (b[2 * i] * 5000 + 5000 + 32768 * 10000) / 10000 - 32768;
        ASSERT_EQ(got[1600 + 2 * i], hum_at(800 + i) + half) << i;
        ASSERT_EQ(got[1600 + 2 * i + 1], hum_at(800 + i)) << i;
    }
    // Frame 3: the rest of the beep alone; frame 4: silence.
    for (int i = 0; i < 200; ++i)
        ASSERT_EQ(got[3200 + 2 * i], (b[1600 + 2 * i] * 5000 + 5000 + 32768 * 10000) / 10000 - 32768) << i;
    for (std::size_t i = 3200 + 400; i < got.size(); ++i)
        ASSERT_EQ(got[i], 0) << i;
}

TEST_F(SoundCapture, ARecordingReplaysToTheSameFile)
{
    const fs::path first = dir / "first.wav", again = dir / "again.wav", recording = dir / "run.script";
    const rt::testing::Run r = run("2 key 38 down\n3 key 38 up\n4 key 57 down\n5 key 57 up\n6 key 57 down\n"
                                   "9 key 31 down\n12 end\n",
                                   first, {{"ATELIER_RECORD", recording.string()}});
    ASSERT_EQ(r.exit_code, 0) << r.stderr_text;
    const rt::testing::Run replay = run("", again, {{"ATELIER_SCRIPT", recording.string()}});
    ASSERT_EQ(replay.exit_code, 0) << replay.stderr_text;
    const std::string a = read_file(first), b = read_file(again);
    EXPECT_EQ(a.size(), 44u + 12 * 3200);
    EXPECT_TRUE(a == b);
    EXPECT_NE(samples_of(a), Samples(12 * 1600, 0));
}

TEST_F(SoundCapture, SilentRunsAndFailedSoundStillCaptureTheirSilence)
{
    const fs::path wav = dir / "out.wav";
    const rt::testing::Run r = run("1 key 57 down\n3 end\n", wav, {{"ATELIER_FAIL", "sound"}});
    ASSERT_EQ(r.exit_code, 0) << r.stderr_text;
    EXPECT_EQ(r.stderr_text.rfind("init 0 beep 0 hum 0\n", 0), 0u) << r.stderr_text;
    EXPECT_EQ(samples_of(read_file(wav)), Samples(3 * 1600, 0));
}

TEST_F(SoundCapture, AMissingFolderIsMade)
{
    const fs::path wav = dir / "new" / "folder" / "out.wav";
    const rt::testing::Run r = run("2 end\n", wav);
    ASSERT_EQ(r.exit_code, 0) << r.stderr_text;
    EXPECT_EQ(fs::file_size(wav), 44u + 2 * 3200);
}

TEST_F(SoundCapture, AFileThatCannotBeWrittenIsSaidAndFailsTheRun)
{
    for (const fs::path& where : {dir / "beep.wav" / "out.wav", dir}) {
        SCOPED_TRACE(where.string());
        const rt::testing::Run r = run("2 end\n", where);
        EXPECT_EQ(r.exit_code, 1);
        EXPECT_NE(r.stderr_text.find("atelier: cannot write the sound capture"), std::string::npos) << r.stderr_text;
    }
}

} // namespace
