// The cube's hot path and its whole frame, headless, each beside its floor:
// light_texture on the 256x256 maps per pixel beside a plain copy of the same
// 64,516 words, and one whole frame beside a bare 1024x768 clear-and-flip.
// The ratios are printed at the end, with the heap allocations per frame.
#include "support.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "bumpcube.h"
#include "runtime/testing.h"

namespace {

constexpr int LIT_PIXELS = 254 * 254;

// Starts the program in its asset folder so both maps load.
void start_cube()
{
    std::filesystem::current_path(ATELIER_ASSETS_DIR "/bumpcube");
    rt::testing::reset();
    bumpcube::start_up();
    if (rt::image_width(bumpcube::BUMP_IMAGE) != 256)
        std::fprintf(stderr, "bumpcube benchmark: Bump.png did not load\n");
}

// Seconds per pixel, shown with its unit prefix (n for nanoseconds).
void per_pixel(benchmark::State& state)
{
    state.counters["per_pixel"] = benchmark::Counter(static_cast<double>(state.iterations()) * LIT_PIXELS,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_CopyWords(benchmark::State& state)
{
    std::vector<std::uint32_t> from(LIT_PIXELS, 0x00123456), to(LIT_PIXELS);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), LIT_PIXELS * sizeof(std::uint32_t));
        benchmark::ClobberMemory();
    }
    per_pixel(state);
}
BENCHMARK(BM_CopyWords);

void BM_LightTexture(benchmark::State& state)
{
    bench::start_once(start_cube);
    bumpcube::set_light_position(160.0f, 110.0f);
    const long before = bench::allocations.load();
    for (auto _ : state) {
        bumpcube::light_texture(bumpcube::TEXTURE_SPRITE);
        benchmark::ClobberMemory();
    }
    bench::count_allocations(state, before);
    per_pixel(state);
}
BENCHMARK(BM_LightTexture);

// The wave grid behind the cube alone: 4,802 lines over the cleared screen.
void BM_WaveGrid(benchmark::State& state)
{
    bench::start_once(start_cube);
    rt::screen_clear(rt::rgb(0, 0, 0));
    for (auto _ : state) {
        rt::draw_begin(rt::screen_output());
        bumpcube::render_wave_grid();
        rt::draw_end();
    }
}
BENCHMARK(BM_WaveGrid);

void BM_ClearAndFlip(benchmark::State& state)
{
    bench::start_once(start_cube);
    bench::clear_and_flip(state);
}
BENCHMARK(BM_ClearAndFlip);

void BM_CubeFrame(benchmark::State& state)
{
    bench::start_once(start_cube);
    const long before = bench::allocations.load();
    for (auto _ : state) bumpcube::frame();
    bench::count_allocations(state, before);
}
BENCHMARK(BM_CubeFrame);

} // namespace

int main(int argc, char** argv)
{
    return bench::run(argc, argv, [](const bench::RatioReporter& reporter) {
        bench::print_ratio(reporter, "BM_LightTexture", "BM_CopyWords", "BM_CopyWords", 1);
        bench::print_ratio(reporter, "BM_CubeFrame", "BM_ClearAndFlip", "BM_ClearAndFlip", 1);
    });
}
