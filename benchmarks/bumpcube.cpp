// The cube's hot path and its whole frame, headless, each beside its floor:
// light_texture on the 256x256 maps per pixel beside a plain copy of the same
// 64,516 words, one face in perspective beside the same face affine, and one
// whole frame beside a bare 1024x768 clear-and-flip.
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

// One lit face about 250 pixels across, drawn bilinear as a perspective quad
// and as a parallelogram (an affine quad) of nearly the same area: the ratio
// is what a perspective pixel costs in filtered quad pixels, the unit the
// drawing threads weigh commands by.
void draw_face(benchmark::State& state, bool perspective)
{
    bench::start_once(start_cube);
    bumpcube::light_texture(bumpcube::TEXTURE_SPRITE);
    rt::quad_quality(rt::QUAD_BILINEAR);
    if (perspective)
        rt::quad_transform(0, 400, 250, 650, 280, 640, 520, 390, 500);
    else
        rt::quad_transform(0, 400, 250, 650, 270, 640, 520, 390, 500);
    for (auto _ : state) {
        rt::quad_begin();
        rt::quad_display(0, 0, 0);
        rt::quad_end();
        rt::display::finish_drawing();
    }
}

void BM_PerspectiveFace(benchmark::State& state) { draw_face(state, true); }
BENCHMARK(BM_PerspectiveFace);

void BM_AffineFace(benchmark::State& state) { draw_face(state, false); }
BENCHMARK(BM_AffineFace);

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
        bench::print_ratio(reporter, "BM_PerspectiveFace", "BM_AffineFace", "BM_AffineFace", 2);
        bench::print_ratio(reporter, "BM_CubeFrame", "BM_ClearAndFlip", "BM_ClearAndFlip", 1);
    });
}
