// Decoded samples brought to the mix's form: 16-bit stereo at 48,000 sample
// frames a second, by one fixed rule.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rt::sound {

// The rates a sound may have.
constexpr int MIN_SOURCE_RATE = 1000;
constexpr int MAX_SOURCE_RATE = 384000;

// Converts `frames` sample frames of `channels` (1 or 2) interleaved 16-bit
// samples at `rate` to the mix's form in out. A mono sample goes to both
// sides. Output frame i lies at source position p = i * rate / 48000: with
// a = sample floor(p), b = the next (a itself at the end) and f the fraction,
// it is a + (b - a) * f rounded half up. There are ceil(frames * 48000 / rate)
// of them, so a sound lasts as long as its source (a loop keeps its period to
// the sample frame where that is whole) and a 48 kHz source is copied
// unchanged. False, with the reason, for a rate outside
// MIN_SOURCE_RATE..MAX_SOURCE_RATE, no samples, or more than 10 minutes.
bool to_mix_form(const std::int16_t* in, long long frames, int channels, int rate, std::vector<std::int16_t>& out,
                 std::string& why);

} // namespace rt::sound
