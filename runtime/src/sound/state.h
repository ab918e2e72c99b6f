// The sounds a program has loaded and the voices now sounding them: the
// sound part of the runtime's context. Everything here is exact: sources are
// 16-bit stereo at the mixing rate, voices count whole sample frames.
#pragma once

#include "common/registry.h"

#include <cstdint>
#include <vector>

namespace rt::sound {

// The mix: 48,000 sample frames a second, two channels of 16 bits, left first.
constexpr int MIX_RATE = 48000;
constexpr int MIX_CHANNELS = 2;
// Sample frames mixed for each frame of the program (60 frames a second).
constexpr int FRAME_SAMPLES = MIX_RATE / 60;
// Voices sounding at once; a play beyond them takes the place of the oldest.
constexpr int MAX_VOICES = 32;
// The longest sound loaded, in sample frames at the mixing rate (10 minutes).
constexpr long long MAX_SOUND_FRAMES = 10LL * 60 * MIX_RATE;

// A loaded sound, converted to the mix's rate and channels.
struct Sound {
    std::vector<std::int16_t> samples; // interleaved left, right
    int volume = 100;                  // 0..100
    int pan = 0;                       // -100 left .. 100 right
    long long frames() const { return static_cast<long long>(samples.size() / MIX_CHANNELS); }
};

// One playing of a sound.
struct Voice {
    int sound = 0;
    long long position = 0; // the next sample frame of the sound to sound
    bool loop = false;
    long long started = 0;  // order of starting, for the voice limit
};

struct State {
    bool started = false;      // sound_init has succeeded
    bool init_fails = false;   // ATELIER_FAIL names sound
    bool log_failures = false; // ATELIER_LOG
    common::Registry<Sound> sounds;
    std::vector<Voice> voices;
    long long voices_started = 0;
    std::vector<int> sums; // the mixer's sums, kept so a frame allocates nothing
};
// The sound part of the runtime's context.
State& state();

} // namespace rt::sound
