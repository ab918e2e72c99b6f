// The mixer's exactness, worked out by hand: one voice passes unchanged, voices
// sum and clip, volume and pan scale with one rounding rule, loops wrap, stops
// silence, and the voice limit gives way oldest first.
#include "runtime/runtime.h"
#include "runtime/testing.h"
#include "sound/mixer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Samples = std::vector<std::int16_t>;

class SoundMix : public ::testing::Test {
protected:
    void SetUp() override
    {
        rt::testing::reset();
        ASSERT_EQ(rt::sound_init(), 1);
    }

    // Sound s holding the interleaved stereo samples, as a load would leave it.
    void make(int s, Samples samples) { rt::sound::state().sounds.make(s)->samples = std::move(samples); }

    Samples mix(int frames)
    {
        Samples out(static_cast<std::size_t>(frames) * 2, 12345);
        rt::sound::mix(rt::sound::state(), out.data(), frames);
        return out;
    }
};

TEST_F(SoundMix, OneVoiceAtFullVolumeAndCentreIsItsSamplesThenSilence)
{
    const Samples sound = {-32768, 32767, 1, -1, 300, -300};
    make(1, sound);
    rt::sound_play(1);
    EXPECT_EQ(mix(5), (Samples{-32768, 32767, 1, -1, 300, -300, 0, 0, 0, 0}));
    EXPECT_EQ(rt::sound_playing(1), 0);
}

TEST_F(SoundMix, AVoiceGoesOnWhereTheLastMixLeftIt)
{
    make(1, {1, 2, 3, 4, 5, 6});
    rt::sound_play(1);
    EXPECT_EQ(mix(2), (Samples{1, 2, 3, 4}));
    EXPECT_EQ(rt::sound_playing(1), 1);
    EXPECT_EQ(mix(2), (Samples{5, 6, 0, 0}));
    EXPECT_EQ(rt::sound_playing(1), 0);
}

TEST_F(SoundMix, VoicesSumAndTheSumClipsTo16Bits)
{
    make(1, {20000, -20000, 1000, 5});
    make(2, {20000, -20000, -300, -5});
    rt::sound_play(1);
    rt::sound_play(2);
    EXPECT_EQ(mix(2), (Samples{32767, -32768, 700, 0}));
    // Two voices of one sound, started together: twice its samples.
    make(3, {100, -16385});
    rt::sound_play(3);
    rt::sound_play(3);
    EXPECT_EQ(rt::sound_playing(3), 2);
    EXPECT_EQ(mix(1), (Samples{200, -32768}));
}

TEST_F(SoundMix, VolumeAndPanScaleEachSideRoundingHalfUp)
{
    struct Case {
        int volume, pan;
        std::int16_t left, right;       // the source frame
        std::int16_t want_left, want_right;
    };
    const Case cases[] = {
        {50, 0, 3, -3, 2, -1},           // 1.5 -> 2, -1.5 -> -1
        {50, 0, 32767, -32768, 16384, -16384},
        {30, 0, 10000, -10000, 3000, -3000},
        {1, 0, 32767, 100, 328, 1},      // 327.67 -> 328, 1.0
        {0, 0, 32767, -32768, 0, 0},
        {100, -100, 1000, 1000, 1000, 0},
        {100, 100, 1000, 1000, 0, 1000},
        {100, 25, 1000, 1000, 750, 1000},
        {100, -60, -1000, -1000, -1000, -400},
        {50, 50, 1000, 1000, 250, 500},
        {150, -150, 1000, 1000, 1000, 0}, // out of range: clamped to 100, -100
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "volume " << c.volume << " pan " << c.pan);
        make(1, {c.left, c.right});
        rt::sound_volume(1, c.volume);
        rt::sound_pan(1, c.pan);
        rt::sound_play(1);
        EXPECT_EQ(mix(1), (Samples{c.want_left, c.want_right}));
    }
}

TEST_F(SoundMix, VolumeAndPanApplyToVoicesAlreadySounding)
{
    make(1, {1000, 1000, 1000, 1000});
    rt::sound_play(1);
    EXPECT_EQ(mix(1), (Samples{1000, 1000}));
    rt::sound_volume(1, 20);
    rt::sound_pan(1, 50);
    EXPECT_EQ(mix(1), (Samples{100, 200}));
}

TEST_F(SoundMix, ALoopStartsOverUntilStopped)
{
    make(1, {1, -1, 2, -2, 3, -3});
    rt::sound_loop(1);
    EXPECT_EQ(mix(8), (Samples{1, -1, 2, -2, 3, -3, 1, -1, 2, -2, 3, -3, 1, -1, 2, -2}));
    EXPECT_EQ(mix(2), (Samples{3, -3, 1, -1}));
    EXPECT_EQ(rt::sound_playing(1), 1);
    rt::sound_stop(1);
    EXPECT_EQ(rt::sound_playing(1), 0);
    EXPECT_EQ(mix(2), (Samples{0, 0, 0, 0}));
}

TEST_F(SoundMix, StopAndFreeSilenceOnlyTheirSound)
{
    make(1, Samples(20, 10));
    make(2, Samples(20, 1));
    rt::sound_play(1);
    rt::sound_play(1);
    rt::sound_play(2);
    EXPECT_EQ(mix(1), (Samples{21, 21}));
    rt::sound_stop(1);
    EXPECT_EQ(mix(1), (Samples{1, 1}));
    rt::sound_play(1);
    rt::sound_free(2);
    EXPECT_EQ(mix(1), (Samples{10, 10}));
    // A freed or absent sound plays nothing and counts no voices.
    rt::sound_play(2);
    rt::sound_loop(7);
    EXPECT_EQ(rt::sound_playing(2), 0);
    EXPECT_EQ(rt::sound_playing(7), 0);
}

TEST_F(SoundMix, ThePlayPastTheVoiceLimitTakesTheOldestVoicesPlace)
{
    make(1, Samples(8, 1));   // 4 frames of 1
    make(2, Samples(8, 100)); // 4 frames of 100
    rt::sound_play(2);
    for (int i = 1; i < rt::sound::MAX_VOICES; ++i)
        rt::sound_play(1);
    EXPECT_EQ(mix(1), (Samples{131, 131}));
    rt::sound_play(1); // the 33rd: sound 2's voice, the oldest, gives way
    EXPECT_EQ(rt::sound_playing(2), 0);
    EXPECT_EQ(rt::sound_playing(1), rt::sound::MAX_VOICES);
    EXPECT_EQ(mix(1), (Samples{32, 32}));
}

} // namespace
