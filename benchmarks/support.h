// What the program benchmarks share: a count of every heap allocation, the
// bare clear-and-flip every frame is set against, and a reporter that keeps
// each benchmark's time so that main() can print one time over another.
//
// Each benchmark is a single source file that includes this header once: the
// replaced operator new and delete below are defined here, not just declared.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <map>
#include <new>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "display/screen_commands.h"
#include "runtime/runtime.h"
#include "runtime/testing.h"

namespace bench {

// Heap allocations since the process began (operator new below counts them).
inline std::atomic<long> allocations{0};

// The drawing threads of the pass now running (see run below).
inline unsigned pass_threads = 1;

// Starts the measured program the first time a benchmark asks for it, and
// draws with the pass's threads. Each benchmark executable measures one
// program, so one flag serves them all.
inline void start_once(void (*start)())
{
    static bool started = false;
    if (!started) {
        started = true;
        start();
    }
    rt::display::use_drawing_threads(pass_threads);
}

// A start for programs that need nothing but a fresh runtime before their
// own start-up.
template <auto StartUp>
void fresh_start()
{
    rt::testing::reset();
    StartUp();
}

// Iterations per second, shown beside the time.
inline void count_fps(benchmark::State& state)
{
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// Heap allocations per iteration since `before` was read, shown beside the time.
inline void count_allocations(benchmark::State& state, long before, const char* counter = "allocs")
{
    state.counters[counter] =
        static_cast<double>(allocations.load() - before) / static_cast<double>(state.iterations());
}

// The floor: a black clear and a flip of the open screen, nothing drawn.
inline void clear_and_flip(benchmark::State& state)
{
    for (auto _ : state) {
        rt::screen_clear(rt::rgb(0, 0, 0));
        rt::screen_flip();
    }
}

// One whole frame per iteration, with the frames per second and the heap
// allocations per frame. `frame` is a lambda so the call stays direct.
template <class Frame>
void frames(benchmark::State& state, Frame frame)
{
    const long before = allocations.load();
    for (auto _ : state)
        frame();
    count_fps(state);
    count_allocations(state, before);
}

// Keeps each benchmark's time per iteration, in seconds, for the ratios: the
// median when repetitions are asked for, else the single run; over several
// rounds, the median of the rounds' times.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        std::map<std::string, double> round;
        for (const Run& run : runs) {
            const std::string& name = run.run_name.function_name;
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                round[name] = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
                medians.insert(name);
            } else if (run.run_type == Run::RT_Iteration && run.iterations > 0 && !medians.count(name)) {
                round[name] = run.real_accumulated_time / static_cast<double>(run.iterations);
            }
        }
        for (const auto& [name, time] : round) {
            std::vector<double>& times = rounds[name];
            times.push_back(time);
            std::vector<double> sorted = times;
            std::sort(sorted.begin(), sorted.end());
            const std::size_t n = sorted.size();
            seconds[name] = n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // NAME's time over FLOOR's, when both ran and the floor took any time.
    std::optional<double> ratio(const std::string& name, const std::string& floor) const
    {
        const auto a = seconds.find(name);
        const auto b = seconds.find(floor);
        if (a == seconds.end() || b == seconds.end() || b->second <= 0)
            return std::nullopt;
        return a->second / b->second;
    }

    std::set<std::string> medians;
    std::map<std::string, double> seconds;
    std::map<std::string, std::vector<double>> rounds;
};

// "NAME / LABEL: R", R being NAME's time over FLOOR's to `decimals` places.
inline void print_ratio(const RatioReporter& reporter, const char* name, const char* floor, const char* label,
                        int decimals)
{
    if (const auto r = reporter.ratio(name, floor))
        std::printf("%s / %s: %.*f\n", name, label, decimals, *r);
}

// A program's frame rate and its frame over the bare clear-and-flip of its
// screen (`screen` as "WxH"), in one line.
inline void print_frame_rate(const RatioReporter& reporter, const char* program, const char* frame,
                             const char* screen)
{
    if (const auto r = reporter.ratio(frame, "BM_ClearAndFlip"))
        std::printf("%s: %.0f frames per second headless; one frame / bare %s clear-and-flip: %.2f\n", program,
                    1.0 / reporter.seconds.at(frame), screen, *r);
}

// The passes every program benchmark makes: drawing on one thread, then on
// the count the runtime takes by default on this machine (when that is more).
inline std::vector<unsigned> thread_passes()
{
    const unsigned machine = rt::display::default_drawing_threads();
    return machine > 1 ? std::vector<unsigned>{1u, machine} : std::vector<unsigned>{1u};
}

// The rounds asked for with --rounds=N (taken out of the arguments), 1 if none.
inline int take_rounds(int& argc, char** argv)
{
    int rounds = 1, kept = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--rounds=", 0) == 0)
            rounds = std::max(1, std::atoi(arg.c_str() + 9));
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    return rounds;
}

// Runs the benchmarks asked for on the command line once per pass, then hands
// each pass's times to `summary` to print the figures drawn from them. With
// --rounds=N the passes take turns N times and each time is the median of the
// rounds, so that a machine whose load changes weighs on every pass alike.
template <class Summary>
int run(int argc, char** argv, Summary summary)
{
    const int rounds = take_rounds(argc, argv);
    benchmark::Initialize(&argc, argv);
    const std::vector<unsigned> passes = thread_passes();
    std::vector<RatioReporter> reporters(passes.size());
    for (int round = 1; round <= rounds; ++round)
        for (std::size_t i = 0; i < passes.size(); ++i) {
            pass_threads = passes[i];
            std::printf("-- drawing on %u thread%s", passes[i], passes[i] == 1 ? "" : "s");
            if (rounds > 1)
                std::printf(", round %d of %d", round, rounds);
            std::printf("\n");
            benchmark::RunSpecifiedBenchmarks(&reporters[i]);
        }
    for (std::size_t i = 0; i < passes.size(); ++i) {
        std::printf("at %u drawing thread%s:\n", passes[i], passes[i] == 1 ? "" : "s");
        summary(static_cast<const RatioReporter&>(reporters[i]));
    }
    benchmark::Shutdown();
    return 0;
}

// Runs the benchmarks, then prints "NAME / clear-and-flip: R" for each of
// `names`, R being its time over BM_ClearAndFlip's to two places.
inline int run_beside_floor(int argc, char** argv, std::initializer_list<const char*> names)
{
    return run(argc, argv, [&](const RatioReporter& reporter) {
        for (const char* name : names)
            print_ratio(reporter, name, "BM_ClearAndFlip", "clear-and-flip", 2);
    });
}

// The whole benchmark of a program measured by its frame alone: BM_ClearAndFlip
// and `frame_name` (one Frame() per iteration, its result unused), both with
// frames per second, then the frame-rate line. Start and Frame are template
// arguments so that the frame is called directly, as in the program's loop.
template <void (*Start)(), auto Frame>
int frame_beside_floor(int argc, char** argv, const char* program, const char* frame_name, const char* screen)
{
    benchmark::RegisterBenchmark("BM_ClearAndFlip", [](benchmark::State& state) {
        start_once(Start);
        clear_and_flip(state);
        count_fps(state);
    });
    benchmark::RegisterBenchmark(frame_name, [](benchmark::State& state) {
        start_once(Start);
        frames(state, [] { Frame(); });
    });
    return run(argc, argv, [&](const RatioReporter& reporter) {
        print_frame_rate(reporter, program, frame_name, screen);
    });
}

} // namespace bench

// Counts every heap allocation; kept out of line so the compiler does not pair them itself.
[[gnu::noinline]] void* operator new(std::size_t size)
{
    bench::allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }
