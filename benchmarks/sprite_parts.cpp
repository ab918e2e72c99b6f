// Part blits beside whole-sprite blits: a 64x64 frame of a 512x64 sheet of
// eight frames (sprite_display_part, _keyed) against a 64x64 sprite holding
// the same frame (sprite_display, _keyed), onto an 800x600 screen, unclipped
// and clipped at a corner. After the runs it prints, for each pair, the whole
// blit's time over the part's: 1.0 or more means the part is as fast.
#include "display/screen_commands.h"
#include "display/state.h"
#include "runtime/runtime.h"
#include "runtime/testing.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr rt::Colour MAGENTA = rt::rgb(255, 0, 255);
constexpr int FRAME = 64, FRAMES = 8, SHEET = 1, WHOLE = 2, SHOWN = 5;

// Frame f's texel: a body narrowing to its top and bottom, magenta around it.
rt::Colour texel(int f, int x, int y)
{
    const int from_edge = y < 16 ? y : (y >= 48 ? 63 - y : 16);
    const bool inside = x * 2 + 1 > 64 - 4 * (from_edge + 1) && x * 2 + 1 < 64 + 4 * (from_edge + 1);
    return inside ? rt::rgb(x * 4, y * 4, 30 * f) : MAGENTA;
}

void set_up()
{
    rt::testing::reset();
    rt::display::state().screen.allocate(800, 600);
    rt::display::state().screen_open = true;
    rt::sprite_set_transparent(-1, MAGENTA);
    rt::sprite_create(SHEET, FRAME * FRAMES, FRAME);
    rt::draw_begin(rt::sprite_output(SHEET));
    for (int f = 0; f < FRAMES; ++f)
        for (int y = 0; y < FRAME; ++y)
            for (int x = 0; x < FRAME; ++x)
                rt::draw_plot(f * FRAME + x, y, texel(f, x, y));
    rt::draw_end();
    rt::sprite_create(WHOLE, FRAME, FRAME);
    rt::draw_begin(rt::sprite_output(WHOLE));
    for (int y = 0; y < FRAME; ++y)
        for (int x = 0; x < FRAME; ++x)
            rt::draw_plot(x, y, texel(SHOWN, x, y));
    rt::draw_end();
}

void blit(benchmark::State& state, bool part, bool keyed, int x, int y)
{
    set_up();
    for (auto _ : state) {
        if (part && keyed)
            rt::sprite_display_part_keyed(SHEET, x, y, SHOWN * FRAME, 0, FRAME, FRAME);
        else if (part)
            rt::sprite_display_part(SHEET, x, y, SHOWN * FRAME, 0, FRAME, FRAME);
        else if (keyed)
            rt::sprite_display_keyed(WHOLE, x, y);
        else
            rt::sprite_display(WHOLE, x, y);
        rt::display::finish_drawing(); // as when the frame is shown
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}

class TimeReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> seconds;
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration && r.iterations > 0) {
                const auto [at, made] = seconds.try_emplace(r.run_name.str(), r.GetAdjustedRealTime());
                if (!made)
                    at->second = std::min(at->second, r.GetAdjustedRealTime());
            }
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char** argv)
{
    const struct {
        const char* name;
        int x, y;
    } placements[] = {{"unclipped", 368, 268}, {"clipped", -24, 560}};
    std::vector<std::string> pairs;
    for (const auto& p : placements)
        for (const bool keyed : {false, true}) {
            std::string base = keyed ? "keyed_blit_64/" : "blit_64/";
            base += p.name;
            for (const bool part : {false, true}) {
                const int x = p.x, y = p.y;
                benchmark::RegisterBenchmark((base + (part ? "/part" : "/whole")).c_str(),
                                             [=](benchmark::State& s) { blit(s, part, keyed, x, y); });
            }
            pairs.push_back(base);
        }
    benchmark::Initialize(&argc, argv);
    TimeReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nThe whole sprite's time / the part's (1.0 or more: the part at least as fast)\n");
    for (const std::string& base : pairs) {
        const auto whole = reporter.seconds.find(base + "/whole"), part = reporter.seconds.find(base + "/part");
        if (whole != reporter.seconds.end() && part != reporter.seconds.end())
            std::printf("  %-28s %6.2f\n", base.c_str(), whole->second / part->second);
    }
    benchmark::Shutdown();
    return 0;
}
