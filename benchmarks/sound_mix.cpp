// Mixing a frame's sound (800 sample frames) with 32 voices sounding, each
// at its own volume and pan, and with the same voices at full volume in the
// centre (the plain sum). A 60 Hz frame lasts 16.7 ms: the goal is under
// 1 % of it, 167 us.
#include "runtime/runtime.h"
#include "runtime/testing.h"
#include "sound/mixer.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

void mix_voices(benchmark::State& state, bool scaled)
{
    rt::testing::reset();
    rt::sound_init();
    for (int s = 0; s < rt::sound::MAX_VOICES; ++s) {
        rt::sound::Sound* sound = rt::sound::state().sounds.make(s);
        // A second of noise-like samples, different for each sound.
        sound->samples.resize(2 * 48000);
        for (std::size_t i = 0; i < sound->samples.size(); ++i)
            sound->samples[i] = static_cast<std::int16_t>((i * 7919 + static_cast<std::size_t>(s) * 104729) % 65536 - 32768);
        if (scaled) {
            rt::sound_volume(s, 20 + s * 2);
            rt::sound_pan(s, s * 6 - 96);
        }
        rt::sound_loop(s);
    }
    std::vector<std::int16_t> out(2 * rt::sound::FRAME_SAMPLES);
    for (auto _ : state) {
        rt::sound::mix(rt::sound::state(), out.data(), rt::sound::FRAME_SAMPLES);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["voices"] = static_cast<double>(rt::sound::state().voices.size());
}

void BM_Mix32VoicesVolumeAndPan(benchmark::State& state) { mix_voices(state, true); }
void BM_Mix32VoicesFullVolumeCentre(benchmark::State& state) { mix_voices(state, false); }

} // namespace

BENCHMARK(BM_Mix32VoicesVolumeAndPan)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Mix32VoicesFullVolumeCentre)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
