// The display's hot paths beside SDL2 on the same pixels in the same run: a
// 64x64 colour-keyed sprite blit onto an 800x600 screen, unclipped and
// clipped at a corner (SDL_BlitSurface with a colour key), and a full-screen
// clear at 800x600 and 1024x768 (SDL_FillRect, and memset of the same bytes
// as the floor). After the runs it prints, for each pair, the peer's time
// over ours: 1.0 or more means ours is as fast.
// Ours runs in each form of the pixel loops: the widest the processor offers,
// SSE2 (the x86-64 baseline) and portable C++ (as on other processors).
#include "display/screen_commands.h"
#include "display/state.h"
#include "display/pixel_loops.h"
#include "runtime/runtime.h"
#include "runtime/testing.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr rt::Colour MAGENTA = rt::rgb(255, 0, 255);
constexpr int SPRITE = 64;

// A tile-like sprite: a solid body with magenta corners above and below
// (about a quarter of the pixels), like the isometric map's tile.
void make_tile_sprite()
{
    rt::sprite_set_transparent(-1, MAGENTA);
    rt::sprite_create(0, SPRITE, SPRITE);
    rt::draw_begin(rt::sprite_output(0));
    for (int y = 0; y < SPRITE; ++y)
        for (int x = 0; x < SPRITE; ++x) {
            const int from_edge = y < 16 ? y : (y >= 48 ? 63 - y : 16);
            const bool inside = x * 2 + 1 > 64 - 4 * (from_edge + 1) && x * 2 + 1 < 64 + 4 * (from_edge + 1);
            rt::draw_plot(x, y, inside ? rt::rgb(x * 4, y * 4, 90) : MAGENTA);
        }
    rt::draw_end();
}

void open_screen(int w, int h)
{
    rt::testing::reset();
    rt::display::state().screen.allocate(w, h);
    rt::display::state().screen_open = true;
}

// SDL surfaces in the same pixel format as ours (XRGB8888) holding the same pixels.
struct SdlScene {
    SDL_Surface* screen = nullptr;
    SDL_Surface* sprite = nullptr;
    SdlScene(int w, int h, bool rle)
    {
        screen = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888);
        sprite = SDL_CreateRGBSurfaceWithFormat(0, SPRITE, SPRITE, 32, SDL_PIXELFORMAT_RGB888);
        const rt::display::Surface& ours = *rt::display::state().sprites.get(0);
        for (int y = 0; y < SPRITE; ++y)
            std::memcpy(static_cast<std::uint8_t*>(sprite->pixels) + y * sprite->pitch, ours.row(y), SPRITE * 4);
        SDL_SetColorKey(sprite, SDL_TRUE, 0x00FF00FFu);
        if (rle)
            SDL_SetSurfaceRLE(sprite, 1);
    }
    ~SdlScene()
    {
        SDL_FreeSurface(sprite);
        SDL_FreeSurface(screen);
    }
};

using rt::display::LoopForm;

// Draws with form from here to the end of the scope; false where it does not run.
struct LoopFormInUse {
    bool ok;
    explicit LoopFormInUse(std::optional<LoopForm> form)
        : ok(!form || rt::display::use_loop_form(*form)) {}
    ~LoopFormInUse() { rt::display::use_starting_loop_form(); }
};

void keyed_blit_atelier(benchmark::State& state, int x, int y, std::optional<LoopForm> form)
{
    const LoopFormInUse in_use(form);
    if (!in_use.ok) {
        state.SkipWithError("this form does not run here");
        return;
    }
    open_screen(800, 600);
    make_tile_sprite();
    for (auto _ : state) {
        rt::sprite_display_keyed(0, x, y);
        rt::display::finish_drawing(); // as when the frame is shown
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}

void keyed_blit_sdl(benchmark::State& state, int x, int y, bool rle)
{
    open_screen(800, 600);
    make_tile_sprite();
    SdlScene scene(800, 600, rle);
    for (auto _ : state) {
        SDL_Rect at{x, y, SPRITE, SPRITE};
        SDL_BlitSurface(scene.sprite, nullptr, scene.screen, &at);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}

void clear_atelier(benchmark::State& state, int w, int h, std::optional<LoopForm> form)
{
    const LoopFormInUse in_use(form);
    if (!in_use.ok) {
        state.SkipWithError("this form does not run here");
        return;
    }
    open_screen(w, h);
    rt::Colour c = 0;
    for (auto _ : state) {
        rt::screen_clear(c);
        rt::display::finish_drawing();
        c ^= 0x010101;
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * w * h * 4);
}

void clear_sdl(benchmark::State& state, int w, int h)
{
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888);
    std::uint32_t c = 0;
    for (auto _ : state) {
        SDL_FillRect(s, nullptr, c);
        c ^= 0x010101;
        benchmark::ClobberMemory();
    }
    SDL_FreeSurface(s);
    state.SetBytesProcessed(state.iterations() * w * h * 4);
}

// The floor of a clear: memset of a screen's bytes, which any colour whose
// four bytes are alike could use.
void clear_memset(benchmark::State& state, int w, int h)
{
    std::vector<std::uint32_t> screen(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    int c = 0;
    for (auto _ : state) {
        std::memset(screen.data(), c, screen.size() * 4);
        c ^= 1;
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * w * h * 4);
}

// Keeps each run's time so that the pairs can be compared after the runs.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> seconds;
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration && r.iterations > 0) {
                // With repetitions, the quickest: the least disturbed by the rest of the machine.
                const auto [at, made] = seconds.try_emplace(r.run_name.str(), r.GetAdjustedRealTime());
                if (!made)
                    at->second = std::min(at->second, r.GetAdjustedRealTime());
            }
        ConsoleReporter::ReportRuns(runs);
    }
};

// "base/leaf" (built step by step: GCC 12 warns wrongly about a + b + c here).
std::string path_name(const std::string& base, const char* leaf)
{
    std::string name = base;
    name += '/';
    name += leaf;
    return name;
}

} // namespace

int main(int argc, char** argv)
{
    SDL_SetMainReady();
    struct Pair {
        std::string name;
        std::vector<std::string> peers;
    };
    std::vector<Pair> pairs;
    // Ours by form; no form is the one the process starts with.
    const std::pair<const char*, std::optional<LoopForm>> variants[] = {
        {"atelier", std::nullopt}, {"atelier_sse2", LoopForm::sse2}, {"atelier_portable", LoopForm::portable}};
    const struct {
        const char* name;
        int x, y;
    } placements[] = {{"unclipped", 368, 268}, {"clipped", -24, 560}};
    for (const auto& p : placements) {
        const std::string base = path_name("keyed_blit_64", p.name);
        const int x = p.x, y = p.y;
        for (const auto& [variant, form] : variants)
            benchmark::RegisterBenchmark(path_name(base, variant).c_str(),
                                         [=](benchmark::State& s) { keyed_blit_atelier(s, x, y, form); });
        benchmark::RegisterBenchmark(path_name(base, "sdl").c_str(), [=](benchmark::State& s) { keyed_blit_sdl(s, x, y, false); });
        benchmark::RegisterBenchmark(path_name(base, "sdl_rle").c_str(), [=](benchmark::State& s) { keyed_blit_sdl(s, x, y, true); });
        pairs.push_back({base, {"sdl", "sdl_rle"}});
    }
    for (const auto& [w, h] : {std::pair{800, 600}, {1024, 768}}) {
        const std::string base = path_name("screen_clear", (std::to_string(w) + "x" + std::to_string(h)).c_str());
        for (const auto& [variant, form] : variants)
            benchmark::RegisterBenchmark(path_name(base, variant).c_str(),
                                         [=](benchmark::State& s) { clear_atelier(s, w, h, form); });
        benchmark::RegisterBenchmark(path_name(base, "sdl").c_str(), [=](benchmark::State& s) { clear_sdl(s, w, h); });
        benchmark::RegisterBenchmark(path_name(base, "memset").c_str(), [=](benchmark::State& s) { clear_memset(s, w, h); });
        pairs.push_back({base, {"sdl", "memset"}});
    }
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nthe peer's time / ours (1.0 or more: ours at least as fast)\n");
    for (const Pair& p : pairs)
        for (const auto& [variant, form] : variants) {
            const auto ours = reporter.seconds.find(path_name(p.name, variant));
            if (ours == reporter.seconds.end())
                continue;
            for (const std::string& peer : p.peers) {
                const auto theirs = reporter.seconds.find(path_name(p.name, peer.c_str()));
                if (theirs != reporter.seconds.end())
                    std::printf("  %-28s %-16s vs %-8s %6.2f\n", p.name.c_str(), variant, peer.c_str(),
                                theirs->second / ours->second);
            }
        }
    benchmark::Shutdown();
    return 0;
}
