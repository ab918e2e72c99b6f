// One heightwire frame, headless, beside a bare 800x600 clear-and-flip of the
// same full screen. Prints the ratio, with the heap allocations per frame.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <new>
#include <set>
#include <string>
#include <vector>

#include "heightwire.h"
#include "runtime/testing.h"

namespace {

std::atomic<long> allocations{0};

// Starts the program once on the generated hills sample.
void start_once()
{
    static bool started = false;
    if (started)
        return;
    started = true;
    const std::string sample = ATELIER_ASSETS_DIR "/heightwire/samples/hills.bmp";
    rt::testing::reset({{"ATELIER_OPEN_FILE", sample}});
    heightwire::start_up();
    if (rt::image_width(heightwire::HEIGHT_IMAGE) != 128)
        std::fprintf(stderr, "heightwire benchmark: %s did not load; every height is 255\n", sample.c_str());
}

void BM_ClearAndFlip(benchmark::State& state)
{
    start_once();
    for (auto _ : state) {
        rt::screen_clear(rt::rgb(0, 0, 0));
        rt::screen_flip();
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_HeightwireFrame(benchmark::State& state)
{
    start_once();
    const long before = allocations.load();
    for (auto _ : state)
        heightwire::frame();
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["allocs"] =
        static_cast<double>(allocations.load() - before) / static_cast<double>(state.iterations());
}

// Keeps each benchmark's time per iteration for the ratio: the median when
// repetitions are asked for, else the single run.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            const std::string& name = run.run_name.function_name;
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                seconds[name] = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
                medians.insert(name);
            } else if (run.run_type == Run::RT_Iteration && run.iterations > 0 && !medians.count(name)) {
                seconds[name] = run.real_accumulated_time / static_cast<double>(run.iterations);
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::set<std::string> medians;
    std::map<std::string, double> seconds;
};

} // namespace

// Counts every heap allocation; kept out of line so the compiler does not pair them itself.
[[gnu::noinline]] void* operator new(std::size_t size)
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }

BENCHMARK(BM_ClearAndFlip);
BENCHMARK(BM_HeightwireFrame);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto frame = reporter.seconds.find("BM_HeightwireFrame");
    const auto floor = reporter.seconds.find("BM_ClearAndFlip");
    if (frame != reporter.seconds.end() && floor != reporter.seconds.end() && floor->second > 0)
        std::printf("heightwire: %.0f frames per second headless; one frame / bare 800x600 clear-and-flip: %.2f\n",
                    1.0 / frame->second, frame->second / floor->second);
    benchmark::Shutdown();
    return 0;
}
