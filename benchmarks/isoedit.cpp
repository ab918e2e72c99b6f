// The map editor's frame, headless: one whole frame and the map pass alone,
// each beside a bare clear-and-flip of the same 800x600 screen, with the
// ratios printed at the end so the figures tell what the editor adds.
#include "support.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "isoedit.h"
#include "runtime/testing.h"

namespace {

// Starts the editor in its asset folder so the sprites load.
void start_editor()
{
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
    bench::start_once(start_editor);
    bench::clear_and_flip(state);
}
BENCHMARK(BM_ClearAndFlip);

void BM_EditorFrame(benchmark::State& state)
{
    bench::start_once(start_editor);
    isoedit::frame();
    const long before = bench::allocations.load();
    for (auto _ : state)
        isoedit::frame();
    bench::count_allocations(state, before, "allocs/iter");
}
BENCHMARK(BM_EditorFrame);

void BM_MapPass(benchmark::State& state)
{
    bench::start_once(start_editor);
    isoedit::map_pass();
    const long before = bench::allocations.load();
    for (auto _ : state) {
        isoedit::map_pass();
        benchmark::ClobberMemory();
    }
    bench::count_allocations(state, before, "allocs/iter");
}
BENCHMARK(BM_MapPass);

} // namespace

int main(int argc, char** argv)
{
    return bench::run_beside_floor(argc, argv, {"BM_EditorFrame", "BM_MapPass"});
}
