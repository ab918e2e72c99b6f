#include "sounds.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>

namespace gen {
namespace {

// A triangle wave from a 32-bit phase: -32768..32767 over one turn.
int triangle(std::uint32_t phase)
{
    const int quarter = static_cast<int>(phase >> 16); // 0..65535
    return quarter < 32768 ? quarter * 2 - 32768 : 32767 - (quarter - 32768) * 2;
}

int square(std::uint32_t phase) { return phase < 0x80000000u ? 32767 : -32768; }

// The phase step of a frequency in hundredths of a hertz.
std::uint32_t step_of(long long centihertz)
{
    return static_cast<std::uint32_t>((centihertz << 32) / (100LL * SOUND_RATE));
}

// Scales a sample by n / d, rounding toward zero.
int scale(int sample, long long n, long long d) { return static_cast<int>(sample * n / d); }

std::int16_t clip(int v) { return static_cast<std::int16_t>(std::clamp(v, -32768, 32767)); }

} // namespace

SoundSamples bounce_sound()
{
    const int n = SOUND_RATE / 4;
    SoundSamples out(static_cast<std::size_t>(n));
    std::uint32_t phase = 0;
    for (int i = 0; i < n; ++i) {
        // 900 Hz falling to 300 Hz, the level from 60% down to nothing.
        phase += step_of(90000 - 60000LL * i / n);
        out[static_cast<std::size_t>(i)] = clip(scale(triangle(phase), 60LL * (n - i), 100LL * n));
    }
    return out;
}

SoundSamples hit_sound()
{
    const int n = SOUND_RATE * 3 / 10;
    SoundSamples out(static_cast<std::size_t>(n));
    std::uint32_t noise = 0x2545F491u, phase = 0;
    for (int i = 0; i < n; ++i) {
        noise = noise * 1664525u + 1013904223u;
        const int crack = static_cast<int>(noise >> 16) - 32768;
        phase += step_of(7000);
        const int thump = square(phase);
        // The crack dies in the first tenth, the thump over the whole.
        const int crack_level = std::max(0, n / 10 - i);
        const int v = scale(crack, 50LL * crack_level, 100LL * (n / 10)) + scale(thump, 35LL * (n - i), 100LL * n);
        out[static_cast<std::size_t>(i)] = clip(v);
    }
    return out;
}

SoundSamples hum_sound()
{
    const int n = SOUND_RATE / 2; // 11025 = 49 * 225 = 147 * 75
    SoundSamples out(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        // Periods of 225 and 75 samples (98 and 294 Hz), both whole in the loop.
        const auto low = static_cast<std::uint32_t>((static_cast<std::uint64_t>(i % 225) << 32) / 225);
        const auto high = static_cast<std::uint32_t>((static_cast<std::uint64_t>(i % 75) << 32) / 75);
        out[static_cast<std::size_t>(i)] = clip(scale(triangle(low), 30, 100) + scale(square(high), 8, 100));
    }
    return out;
}

SoundSamples jingle_sound()
{
    // C5, E5, G5, C6 in hundredths of a hertz, each a quarter of the whole.
    const long long notes[] = {52325, 65926, 78399, 104650};
    const int note_length = SOUND_RATE * 3 / 10;
    SoundSamples out;
    for (long long note : notes) {
        std::uint32_t phase = 0, fifth = 0;
        for (int i = 0; i < note_length; ++i) {
            phase += step_of(note);
            fifth += step_of(note * 3 / 2);
            // A quick rise over the first 200 samples, then a fall to a quarter.
            const long long level = i < 200 ? 100LL * i / 200 : 100 - 75LL * (i - 200) / (note_length - 200);
            const int v = scale(square(phase), 22 * level, 10000) + scale(triangle(fifth), 18 * level, 10000);
            out.push_back(clip(v));
        }
    }
    return out;
}

void write_wav(const std::filesystem::path& path, const SoundSamples& samples)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    auto put = [&out](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out.put(static_cast<char>(v >> (8 * i)));
    };
    const auto data = static_cast<std::uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    put(36 + data, 4);
    out.write("WAVEfmt ", 8);
    put(16, 4);
    put(1, 2);                   // PCM
    put(1, 2);                   // mono
    put(SOUND_RATE, 4);
    put(SOUND_RATE * 2, 4);      // bytes a second
    put(2, 2);                   // bytes a frame
    put(16, 2);                  // bits
    out.write("data", 4);
    put(data, 4);
    for (std::int16_t s : samples)
        put(static_cast<std::uint16_t>(s), 2);
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

} // namespace gen
