// The one rate-conversion rule, by worked values: linear between the two
// nearest source samples, rounded half up, mono copied to both sides.
#include "sound/convert.h"

#include <gtest/gtest.h>

namespace {

using Samples = std::vector<std::int16_t>;

Samples converted(const Samples& in, int channels, int rate)
{
    Samples out;
    std::string why;
    EXPECT_TRUE(rt::sound::to_mix_form(in.data(), static_cast<long long>(in.size()) / channels, channels, rate, out, why))
        << why;
    return out;
}

TEST(SoundConvert, WorkedValues)
{
    struct Case {
        const char* what;
        Samples in;
        int channels, rate;
        Samples want; // stereo at 48 kHz
    };
    const Case cases[] = {
        {"48 kHz stereo unchanged", {-32768, 32767, 7, -7}, 2, 48000, {-32768, 32767, 7, -7}},
        {"48 kHz mono to both sides", {5, -32768}, 1, 48000, {5, 5, -32768, -32768}},
        // The last frame has no next one: it is held.
        {"24 kHz: halfway samples between", {0, 100, -100}, 1, 24000, {0, 0, 50, 50, 100, 100, 0, 0, -100, -100, -100, -100}},
        {"halves round up", {0, 101, 0, -101}, 1, 24000, {0, 0, 51, 51, 101, 101, 51, 51, 0, 0, -50, -50, -101, -101, -101, -101}},
        // Frame 1 lies at 44100 / 48000 of the way to source frame 1: 4800 * 0.91875 = 4410;
        // frame 2 at source 1.8375: 4800 - 4800 * 0.8375 = 780.
        // frame 3 at source 2.75625, past the last: held at 0.
        {"44.1 kHz", {0, 4800, 0}, 1, 44100, {0, 0, 4410, 4410, 780, 780, 0, 0}},
        {"96 kHz: every other frame", {1, -1, 2, -2, 3, -3, 4, -4, 5, -5}, 2, 96000, {1, -1, 3, -3, 5, -5}},
        // 16 kHz: thirds, 1/3 and 2/3 of the way: 33.3 -> 33, 66.7 -> 67.
        {"16 kHz", {0, 100}, 1, 16000, {0, 0, 33, 33, 67, 67, 100, 100, 100, 100, 100, 100}},
        {"one frame", {9}, 1, 8000, Samples(12, 9)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(converted(c.in, c.channels, c.rate), c.want);
    }
}

TEST(SoundConvert, ASoundLastsAsLongAsItsSource)
{
    // ceil(frames * 48000 / rate): a second is 48000 frames at any rate.
    for (int rate : {44100, 11025, 22050, 8000, 96000, 1000})
        EXPECT_EQ(converted(Samples(static_cast<std::size_t>(rate), 0), 1, rate).size(), 2u * 48000) << rate;
    EXPECT_EQ(converted(Samples(2 * 100, 0), 2, 44100).size(), 2u * 109); // 108.84
}

TEST(SoundConvert, RefusesWhatCannotBeMixed)
{
    struct Case {
        long long frames;
        int channels, rate;
        const char* why;
    };
    const Case cases[] = {
        {10, 3, 48000, "it has 3 channels (1 or 2 are read)"},
        {10, 1, 999, "its rate of 999 Hz is outside 1000 to 384000"},
        {10, 1, 384001, "its rate of 384001 Hz is outside 1000 to 384000"},
        {0, 1, 48000, "it holds no samples"},
        {600LL * 8000 + 1, 1, 8000, "it is longer than 10 minutes"},
    };
    const Samples none(1, 0);
    for (const Case& c : cases) {
        Samples out;
        std::string why;
        EXPECT_FALSE(rt::sound::to_mix_form(none.data(), c.frames, c.channels, c.rate, out, why));
        EXPECT_EQ(why, c.why);
    }
    // Exactly 10 minutes is allowed.
    const Samples ten_minutes(600 * 1000, 0);
    Samples out;
    std::string why;
    EXPECT_TRUE(rt::sound::to_mix_form(ten_minutes.data(), 600 * 1000, 1, 1000, out, why)) << why;
}

} // namespace
