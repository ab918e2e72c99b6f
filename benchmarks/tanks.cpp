// The tank demo's frame, headless: one whole frame while the driven tank
// circles at full speed (grass, 44 tank quads, a full particle list) beside a
// bare clear-and-flip of the same 1024x768 screen, and the particle update
// alone over 500 puffs. The ratios are printed at the end.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "runtime/runtime.h"
#include "runtime/testing.h"
#include "tanks.h"

namespace {

// Starts the demo once, in its asset folder, with Up and Right held for ever.
void start_demo_once()
{
    static bool started = false;
    if (started)
        return;
    started = true;
    const std::filesystem::path script = std::filesystem::temp_directory_path() / "atelier-bench-tanks.script";
    std::ofstream(script) << "1 key 200 down\n1 key 205 down\n";
    std::filesystem::current_path(ATELIER_ASSETS_DIR "/tanks");
    rt::testing::reset({{"ATELIER_SCRIPT", script.string()}});
    tanks::start_up();
    if (tanks::catalogue.empty())
        std::fprintf(stderr, "tanks benchmark: no tank data in %s/tanks\n", ATELIER_ASSETS_DIR);
    else
        tanks::place_tanks();
    // Long enough for the particle list to reach its steady size.
    for (int i = 0; i < 200 && !tanks::tank_list.empty(); ++i)
        tanks::run_frame();
}

void BM_ClearAndFlip(benchmark::State& state)
{
    start_demo_once();
    for (auto _ : state) {
        rt::screen_clear(rt::rgb(0, 0, 0));
        rt::screen_flip();
    }
}

void BM_TankFrame(benchmark::State& state)
{
    start_demo_once();
    if (tanks::tank_list.empty()) {
        state.SkipWithError("no tanks");
        return;
    }
    for (auto _ : state)
        tanks::run_frame();
    state.counters["particles"] = static_cast<double>(tanks::particle_list.size());
}

void BM_UpdateParticles(benchmark::State& state)
{
    start_demo_once();
    // 500 puffs of every picture and size met in a run, spread over the screen.
    std::vector<tanks::Particle> puffs;
    for (int i = 0; i < 500; ++i) {
        tanks::Particle p;
        p.sprite = i % 7 == 0 ? tanks::DUST_SPRITE : tanks::SMOKE_SPRITE + i % 3;
        p.alive = 1;
        p.x = tanks::camera_x + static_cast<float>((i * 97) % 1000);
        p.y = tanks::camera_y + static_cast<float>((i * 53) % 740);
        p.drift = i % 2 ? 0.9f : 0.01f;
        p.opacity = 60 + i % 190;
        p.size = 8 + i % 50;
        p.angle = static_cast<float>(i % 360);
        puffs.push_back(p);
    }
    tanks::particle_list = puffs;
    rt::quad_begin();
    rt::quad_quality(2);
    rt::quad_blend(rt::BLEND_SRC_ALPHA, rt::BLEND_INV_SRC_ALPHA);
    for (auto _ : state) {
        // Put the puffs back as they were so every pass updates and draws all 500
        // (a copy into the list's own storage, small beside the drawing).
        tanks::particle_list.resize(puffs.size());
        std::copy(puffs.begin(), puffs.end(), tanks::particle_list.begin());
        tanks::update_particles();
        benchmark::ClobberMemory();
    }
    rt::quad_end();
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

} // namespace

BENCHMARK(BM_ClearAndFlip);
BENCHMARK(BM_TankFrame);
BENCHMARK(BM_UpdateParticles);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto base = reporter.seconds.find("BM_ClearAndFlip");
    if (base != reporter.seconds.end() && base->second > 0) {
        for (const char* name : {"BM_TankFrame", "BM_UpdateParticles"}) {
            const auto it = reporter.seconds.find(name);
            if (it != reporter.seconds.end())
                std::printf("%s / clear-and-flip: %.2f\n", name, it->second / base->second);
        }
    }
    benchmark::Shutdown();
    return 0;
}
