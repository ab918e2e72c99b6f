// The mixer: the voices of a frame summed into 16-bit stereo, in integer
// arithmetic, so the same calls give the same samples on every machine.
#pragma once

#include "sound/state.h"

#include <cstdint>

namespace rt::sound {

// The gain of one side for a volume (0..100) and a pan (-100..100), in
// 1/10000: volume * 100 on the side the pan leans to and in the centre,
// volume * (100 - |pan|) on the other.
int left_gain(int volume, int pan);
int right_gain(int volume, int pan);

// A sample scaled by a gain in 1/10000, rounded half up: floor((s * g + 5000) / 10000).
inline int scaled(int sample, int gain)
{
    // Moved up by 32768 * 10000 the numerator is never negative, so the
    // division rounds down like the floor it stands for.
    constexpr int offset = 32768 * 10000;
    return static_cast<int>(static_cast<unsigned>(sample * gain + 5000 + offset) / 10000u) - 32768;
}

// Mixes the next `frames` sample frames of every voice into out (2 * frames
// values): each voice's samples scaled by its sound's gains, summed, the sum
// clipped to -32768..32767. Voices advance; those that reach their sound's
// end stop, looping ones start over at its start.
void mix(State& s, std::int16_t* out, int frames);

} // namespace rt::sound
