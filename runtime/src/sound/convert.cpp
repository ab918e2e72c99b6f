/*
 * Resamples 16-bit mono or stereo to the mix's rate by linear interpolation in integers. The
 * checks come first and leave out untouched when they fail; they also bound rate and length, so
 * the products below fit a long long. One pass then fills out frame by frame.
 */
#include "sound/convert.h"
#include "sound/state.h"

namespace rt::sound {
namespace {

// floor(n / d) for d > 0.
long long floor_div(long long n, long long d) { return n >= 0 ? n / d : -((-n + d - 1) / d); }

} // namespace

bool to_mix_form(const std::int16_t* in, long long frames, int channels, int rate, std::vector<std::int16_t>& out,
                 std::string& why)
{
    if (channels != 1 && channels != 2) {
        why = "it has " + std::to_string(channels) + " channels (1 or 2 are read)";
        return false;
    }
    if (rate < MIN_SOURCE_RATE || rate > MAX_SOURCE_RATE) {
        why = "its rate of " + std::to_string(rate) + " Hz is outside 1000 to 384000";
        return false;
    }
    if (frames <= 0) {
        why = "it holds no samples";
        return false;
    }
    if (frames > MAX_SOUND_FRAMES / MIX_RATE * rate) {
        why = "it is longer than 10 minutes";
        return false;
    }
    // Rounded up: 3 frames at 44100 Hz give (144000 + 44099) / 44100 = 4.
    const long long count = (frames * MIX_RATE + rate - 1) / rate;
    out.resize(static_cast<std::size_t>(count) * MIX_CHANNELS);
    auto sample = [&](long long frame, int side) { return in[frame * channels + (channels == 2 ? side : 0)]; };
    for (long long i = 0; i < count; ++i) {
        const long long p = i * rate;
        // With i below count, at stays below frames; only next has to be held at the last frame.
        const long long at = p / MIX_RATE;
        const long long f = p % MIX_RATE;
        const long long next = at + 1 < frames ? at + 1 : at;
        for (int side = 0; side < MIX_CHANNELS; ++side) {
            const long long a = sample(at, side), b = sample(next, side);
            // The numerator can be negative: b - a = -1 with f = 36000 gives floor(-12000 / 48000)
            // = -1, where plain division would give 0.
            out[static_cast<std::size_t>(i * MIX_CHANNELS + side)] =
                static_cast<std::int16_t>(a + floor_div((b - a) * f + MIX_RATE / 2, MIX_RATE));
        }
    }
    return true;
}

} // namespace rt::sound
