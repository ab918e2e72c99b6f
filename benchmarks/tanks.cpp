// The tank demo's frame, headless: one whole frame while the driven tank
// circles at full speed (grass, 44 tank quads, a full particle list) beside a
// bare clear-and-flip of the same 1024x768 screen, and the particle update
// alone over 500 puffs. The ratios are printed at the end.
#include "support.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "runtime/testing.h"
#include "tanks.h"

namespace {

// Starts the demo in its asset folder, with Up and Right held for ever.
void start_demo()
{
    static const rt::testing::ScratchFolder scratch("atelier-bench-tanks");
    const std::filesystem::path script = std::filesystem::path(scratch.path()) / "input.script";
    std::ofstream(script) << "1 key 200 down\n1 key 205 down\n";
    std::filesystem::current_path(ATELIER_ASSETS_DIR "/tanks");
    rt::testing::reset({{"ATELIER_SCRIPT", script.string()}});
    if (!tanks::start_up())
        std::fprintf(stderr, "tanks benchmark: no tank data in %s/tanks\n", ATELIER_ASSETS_DIR);
    // Long enough for the particle list to reach its steady size.
    for (int i = 0; i < 200 && !tanks::tank_list.empty(); ++i)
        tanks::frame();
}

void BM_ClearAndFlip(benchmark::State& state)
{
    bench::start_once(start_demo);
    bench::clear_and_flip(state);
}
BENCHMARK(BM_ClearAndFlip);

void BM_TankFrame(benchmark::State& state)
{
    bench::start_once(start_demo);
    if (tanks::tank_list.empty()) {
        state.SkipWithError("no tanks");
        return;
    }
    for (auto _ : state)
        tanks::frame();
    state.counters["particles"] = static_cast<double>(tanks::particle_list.size());
}
BENCHMARK(BM_TankFrame);

void BM_UpdateParticles(benchmark::State& state)
{
    bench::start_once(start_demo);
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
    rt::quad_quality(rt::QUAD_BILINEAR);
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
BENCHMARK(BM_UpdateParticles);

} // namespace

int main(int argc, char** argv)
{
    return bench::run_beside_floor(argc, argv, {"BM_TankFrame", "BM_UpdateParticles"});
}
