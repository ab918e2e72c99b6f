// The sound effects, made in integer arithmetic (phase accumulators, linear
// envelopes, a fixed noise generator), so every machine writes the same
// samples: 16-bit mono at 22,050 Hz.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace gen {

constexpr int SOUND_RATE = 22050;
using SoundSamples = std::vector<std::int16_t>;

// A short falling blip, as of a ball meeting a wall (0.25 s).
SoundSamples bounce_sound();
// A burst of noise over a low thump (0.3 s).
SoundSamples hit_sound();
// An engine's hum that loops without a seam: every partial makes whole periods (0.5 s).
SoundSamples hum_sound();
// Four rising notes (1.2 s).
SoundSamples jingle_sound();

// A 16-bit mono PCM WAV file at SOUND_RATE.
void write_wav(const std::filesystem::path& path, const SoundSamples& samples);

} // namespace gen
