// Loading sounds: WAV of 8 and 16 bits at any rate and Ogg Vorbis load into the
// mix's form; files that are missing, cut short, corrupt, of a kind not read
// or too long load as absent, with the reason said under ATELIER_LOG.
#include "runtime/runtime.h"
#include "runtime/testing.h"
#include "sound/mixer.h"
#include "sound_files.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using sound_files::Bytes;
using Samples = std::vector<std::int16_t>;

class SoundLoad : public ::testing::Test {
protected:
    rt::testing::ScratchFolder scratch{"sound-load"};

    void SetUp() override
    {
        rt::testing::reset({{"ATELIER_LOG", "1"}});
        ASSERT_EQ(rt::sound_init(), 1);
    }

    std::string file(const std::string& name, const Bytes& bytes)
    {
        const std::string path = (fs::path(scratch.path()) / name).string();
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    // What sound s holds, in the mix's form.
    static Samples held(int s)
    {
        const rt::sound::Sound* sound = rt::sound::state().sounds.get(s);
        return sound ? sound->samples : Samples{};
    }

    // Loads, expecting a failure said with this reason.
    void refused(const std::string& path, const std::string& reason)
    {
        SCOPED_TRACE(path);
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(rt::sound_load(3, path), 0);
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find("atelier: sound_load \""), std::string::npos) << said;
        EXPECT_NE(said.find(reason), std::string::npos) << said;
        EXPECT_EQ(rt::sound::state().sounds.get(3), nullptr);
        rt::sound_play(3);
        EXPECT_EQ(rt::sound_playing(3), 0);
    }
};

TEST_F(SoundLoad, WavOf16And8BitsMonoAndStereo)
{
    ASSERT_EQ(rt::sound_load(1, file("s16.wav", sound_files::wav(sound_files::pcm16({-32768, 32767, 5, -5}), 2, 48000, 16))), 1);
    EXPECT_EQ(held(1), (Samples{-32768, 32767, 5, -5}));
    // 8-bit samples are unsigned about 128, each step 256.
    ASSERT_EQ(rt::sound_load(1, file("u8.wav", sound_files::wav({0, 128, 255, 129}, 1, 48000, 8))), 1);
    EXPECT_EQ(held(1), (Samples{-32768, -32768, 0, 0, 32512, 32512, 256, 256}));
    // At 24 kHz, frames between are halfway.
    ASSERT_EQ(rt::sound_load(1, file("s16-24k.wav", sound_files::wav(sound_files::pcm16({0, 1000}), 1, 24000, 16))), 1);
    EXPECT_EQ(held(1), (Samples{0, 0, 500, 500, 1000, 1000, 1000, 1000}));
}

TEST_F(SoundLoad, PathsAreMatchedAsForPictures)
{
    fs::create_directories(fs::path(scratch.path()) / "Sfx");
    file("Sfx/Beep.wav", sound_files::wav(sound_files::pcm16({1, 2}), 2, 48000, 16));
    EXPECT_EQ(rt::sound_load(1, scratch.path() + "\\sfx\\BEEP.WAV"), 1);
    EXPECT_EQ(held(1), (Samples{1, 2}));
}

TEST_F(SoundLoad, OggVorbisDecodesToTheToneItHolds)
{
    // A second of a 441 Hz tone at 44.1 kHz, half of full scale.
    const Bytes ogg = sound_files::vorbis(44100, 44100, [](int i) {
        return 0.5f * static_cast<float>(std::sin(2 * 3.14159265358979 * 441 * i / 44100.0));
    });
    ASSERT_GT(ogg.size(), 100u);
    ASSERT_EQ(rt::sound_load(1, file("tone.ogg", ogg)), 1);
    const Samples got = held(1);
    ASSERT_EQ(got.size(), 2u * 48000);
    // Lossy, so near the tone rather than equal: within 2% of full scale,
    // away from the first and last blocks.
    int worst = 0;
    for (std::size_t i = 4800; i < got.size() / 2 - 4800; ++i) {
        const double want = 0.5 * 32767 * std::sin(2 * 3.14159265358979 * 441 * (i * 44100.0 / 48000) / 44100.0);
        worst = std::max(worst, static_cast<int>(std::abs(got[2 * i] - want)));
        EXPECT_EQ(got[2 * i], got[2 * i + 1]);
    }
    EXPECT_LT(worst, 655);
}

TEST_F(SoundLoad, BadFilesLoadAsAbsentWithTheReason)
{
    const Bytes good = sound_files::wav(sound_files::pcm16(Samples(200, 7)), 2, 48000, 16);
    Bytes cut = good;
    cut.resize(good.size() - 50);
    Bytes bad_riff = good;
    bad_riff[12] = 'X'; // no fmt chunk
    const Bytes ogg = sound_files::vorbis(8000, 4000, [](int i) { return (i % 40) / 40.0f - 0.5f; });
    Bytes ogg_cut = ogg;
    ogg_cut.resize(ogg.size() - 10);
    Bytes ogg_garbled = ogg;
    for (std::size_t i = 200; i < ogg_garbled.size() - 40; i += 7)
        ogg_garbled[i] ^= 0x5A;
    Bytes ogg_head_only(ogg.begin(), ogg.begin() + 58);

    refused(scratch.path() + "/missing.wav", "no such file");
    refused(scratch.path(), "folder");
    refused(file("empty.wav", {}), "not a WAV or Ogg Vorbis file");
    refused(file("text.wav", {'h', 'e', 'l', 'l', 'o'}), "not a WAV or Ogg Vorbis file");
    refused(file("cut.wav", cut), "not a whole WAV file");
    refused(file("nofmt.wav", bad_riff), "not a whole WAV file");
    refused(file("s24.wav", sound_files::wav(Bytes(12, 1), 2, 48000, 24)), "not 8- or 16-bit PCM");
    refused(file("float.wav", sound_files::wav(Bytes(16, 0), 2, 48000, 32, 3)), "not 8- or 16-bit PCM");
    refused(file("three.wav", sound_files::wav(sound_files::pcm16(Samples(6, 1)), 3, 48000, 16)), "3 channels");
    refused(file("slow.wav", sound_files::wav(Bytes(4, 128), 1, 500, 8)), "rate of 500 Hz");
    refused(file("nodata.wav", sound_files::wav({}, 1, 48000, 16)), "");
    // 10 minutes and a frame at 1000 Hz.
    refused(file("long.wav", sound_files::wav(Bytes(600 * 1000 + 1, 128), 1, 1000, 8)), "longer than 10 minutes");
    refused(file("cut.ogg", ogg_cut), "cut short");
    refused(file("garbled.ogg", ogg_garbled), "");
    refused(file("head.ogg", ogg_head_only), "");
    // A sound that failed to load replaces the one under its number.
    ASSERT_EQ(rt::sound_load(3, file("good.wav", good)), 1);
    refused(scratch.path() + "/missing.wav", "no such file");
}

TEST(SoundInit, FailingOrNotCalledLeavesEverySoundAbsent)
{
    const rt::testing::ScratchFolder scratch("sound-init");
    const std::string path = (fs::path(scratch.path()) / "a.wav").string();
    const Bytes wav = sound_files::wav(sound_files::pcm16({1, 1}), 2, 48000, 16);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));

    rt::testing::reset();
    EXPECT_EQ(rt::sound_load(1, path), 0);
    EXPECT_EQ(rt::sound_init(), 1);
    EXPECT_EQ(rt::sound_load(1, path), 1);

    rt::testing::reset({{"ATELIER_FAIL", "sound"}});
    EXPECT_EQ(rt::sound_init(), 0);
    EXPECT_EQ(rt::sound_load(1, path), 0);
    rt::sound_play(1);
    EXPECT_EQ(rt::sound_playing(1), 0);
}

} // namespace
