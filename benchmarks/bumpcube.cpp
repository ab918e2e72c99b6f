// The cube's hot path and its whole frame, headless, each beside its floor:
// light_texture on the 256x256 maps per pixel beside a plain copy of the same
// 64,516 words, and one whole frame beside a bare 1024x768 clear-and-flip.
// The ratios are printed at the end, with the heap allocations per frame.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <new>
#include <string>
#include <vector>

#include "bumpcube.h"
#include "runtime/testing.h"

namespace {

std::atomic<long> allocations{0};

constexpr int LIT_PIXELS = 254 * 254;

// Starts the program once, in its asset folder so both maps load.
void start_cube_once()
{
    static bool started = false;
    if (started) return;
    started = true;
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

void BM_LightTexture(benchmark::State& state)
{
    start_cube_once();
    bumpcube::set_light_position(160.0f, 110.0f);
    const long before = allocations.load();
    for (auto _ : state) {
        bumpcube::light_texture(bumpcube::TEXTURE_SPRITE);
        benchmark::ClobberMemory();
    }
    state.counters["allocs"] =
        static_cast<double>(allocations.load() - before) / static_cast<double>(state.iterations());
    per_pixel(state);
}

void BM_ClearAndFlip(benchmark::State& state)
{
    start_cube_once();
    for (auto _ : state) {
        rt::screen_clear(rt::rgb(0, 0, 0));
        rt::screen_flip();
    }
}

void BM_CubeFrame(benchmark::State& state)
{
    start_cube_once();
    const long before = allocations.load();
    for (auto _ : state) bumpcube::run_frame();
    state.counters["allocs"] =
        static_cast<double>(allocations.load() - before) / static_cast<double>(state.iterations());
}

// Keeps each run's time per iteration for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && run.iterations > 0)
                seconds[run.benchmark_name()] = run.real_accumulated_time / static_cast<double>(run.iterations);
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> seconds;
};

void print_ratio(const RatioReporter& r, const char* name, const char* floor)
{
    const auto a = r.seconds.find(name);
    const auto b = r.seconds.find(floor);
    if (a != r.seconds.end() && b != r.seconds.end() && b->second > 0)
        std::printf("%s / %s: %.1f\n", name, floor, a->second / b->second);
}

} // namespace

void* operator new(std::size_t size)
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

BENCHMARK(BM_CopyWords);
BENCHMARK(BM_LightTexture);
BENCHMARK(BM_ClearAndFlip);
BENCHMARK(BM_CubeFrame);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    print_ratio(reporter, "BM_LightTexture", "BM_CopyWords");
    print_ratio(reporter, "BM_CubeFrame", "BM_ClearAndFlip");
    benchmark::Shutdown();
    return 0;
}
