// The map editor's frame, headless: one whole frame and the map pass alone,
// each beside a bare clear-and-flip of the same 800x600 screen, with the
// ratios printed at the end so the figures tell what the editor adds.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <filesystem>
#include <map>
#include <string>
#include <system_error>
#include <vector>

#include "isoedit.h"
#include "runtime/testing.h"

// Every allocation of the process is counted, so the benchmarks can show
// that a frame allocates nothing once it runs.
static std::atomic<long> allocations{0};

void* operator new(std::size_t size)
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

// Allocations per iteration, as a counter beside the time.
void count_allocations(benchmark::State& state, long before)
{
    state.counters["allocs/iter"] = benchmark::Counter(static_cast<double>(allocations.load() - before),
                                                       benchmark::Counter::kAvgIterations);
}

// Starts the editor once, in its asset folder so the sprites load.
void start_editor_once()
{
    static bool started = false;
    if (started)
        return;
    started = true;
    std::error_code missing;
    std::filesystem::current_path(ATELIER_ASSETS_DIR "/isoedit", missing);
    if (missing)
        std::fprintf(stderr, "isoedit benchmark: no assets in %s, every sprite is absent\n", ATELIER_ASSETS_DIR);
    rt::testing::reset();
    if (!isoedit::start_up())
        std::fprintf(stderr, "isoedit benchmark: start-up failed\n");
}

void BM_ClearAndFlip(benchmark::State& state)
{
    start_editor_once();
    for (auto _ : state) {
        rt::screen_clear(rt::rgb(0, 0, 0));
        rt::screen_flip();
    }
}

void BM_EditorFrame(benchmark::State& state)
{
    start_editor_once();
    isoedit::run_frame();
    const long before = allocations.load();
    for (auto _ : state)
        isoedit::run_frame();
    count_allocations(state, before);
}

void BM_MapPass(benchmark::State& state)
{
    start_editor_once();
    isoedit::map_pass();
    const long before = allocations.load();
    for (auto _ : state) {
        isoedit::map_pass();
        benchmark::ClobberMemory();
    }
    count_allocations(state, before);
}

// Keeps each benchmark's time per iteration for the ratios: the median when
// repetitions are asked for, else the single run.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            const std::string name = run.run_name.function_name;
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                seconds[name] = run.GetAdjustedRealTime();
                from_median[name] = true;
            } else if (run.run_type == Run::RT_Iteration && !from_median[name]) {
                seconds[name] = run.GetAdjustedRealTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> seconds;  // in the benchmarks' common time unit
    std::map<std::string, bool> from_median;
};

} // namespace

BENCHMARK(BM_ClearAndFlip);
BENCHMARK(BM_EditorFrame);
BENCHMARK(BM_MapPass);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto base = reporter.seconds.find("BM_ClearAndFlip");
    if (base != reporter.seconds.end() && base->second > 0) {
        for (const char* name : {"BM_EditorFrame", "BM_MapPass"}) {
            const auto it = reporter.seconds.find(name);
            if (it != reporter.seconds.end())
                std::printf("%s / clear-and-flip: %.2f\n", name, it->second / base->second);
        }
    }
    benchmark::Shutdown();
    return 0;
}
