/*
 * Adds each voice into a buffer of ints, then clips the sums to 16 bits. A voice is a position in
 * a sound looked up by number on each call, so a changed volume or pan is heard from the next call
 * on. Ended voices are marked with position -1 and removed after the pass.
 */
#include "sound/mixer.h"

#include <algorithm>

namespace rt::sound {

int left_gain(int volume, int pan) { return volume * (pan > 0 ? 100 - pan : 100); }
int right_gain(int volume, int pan) { return volume * (pan < 0 ? 100 + pan : 100); }

namespace {

// Adds count sample frames of a sound, from frame `from`, into the sums.
void add_voice(const Sound& sound, long long from, int count, int* sums)
{
    const std::int16_t* in = sound.samples.data() + from * MIX_CHANNELS;
    const int gl = left_gain(sound.volume, sound.pan);
    const int gr = right_gain(sound.volume, sound.pan);
    // At full gain on both sides scaled() returns the sample itself, so plain addition gives the
    // same result.
    if (gl == 10000 && gr == 10000) {
        for (int i = 0; i < count * MIX_CHANNELS; ++i)
            sums[i] += in[i];
        return;
    }
    for (int i = 0; i < count; ++i) {
        sums[2 * i] += scaled(in[2 * i], gl);
        sums[2 * i + 1] += scaled(in[2 * i + 1], gr);
    }
}

} // namespace

void mix(State& s, std::int16_t* out, int frames)
{
    std::vector<int>& sums = s.sums;
    sums.assign(static_cast<std::size_t>(frames) * MIX_CHANNELS, 0);
    for (Voice& v : s.voices) {
        const Sound* sound = s.sounds.get(v.sound);
        const long long length = sound ? sound->frames() : 0;
        int done = 0;
        // Without the length test an empty looping sound would add 0 frames forever.
        while (done < frames && length > 0) {
            const int count = static_cast<int>(std::min<long long>(frames - done, length - v.position));
            add_voice(*sound, v.position, count, sums.data() + done * MIX_CHANNELS);
            done += count;
            v.position += count;
            if (v.position < length)
                break;
            if (!v.loop)
                break;
            v.position = 0;
        }
        // A loop that stopped exactly at its end is already back at 0 and lives on.
        if (!sound || v.position >= length)
            v.position = -1; // ended
    }
    std::erase_if(s.voices, [](const Voice& v) { return v.position < 0; });
    // Clipped only once: 30000 + 10000 - 20000 gives 20000, whatever the order of the voices.
    for (std::size_t i = 0; i < sums.size(); ++i)
        out[i] = static_cast<std::int16_t>(std::clamp(sums[i], -32768, 32767));
}

} // namespace rt::sound
