// A line of 40 characters on a 640x480 screen: the built-in font beside a
// TrueType font (DejaVu Sans from fonts-dejavu-core) at 13 and 28 pixels,
// each with its glyphs kept from the first call; beside those, the peer that
// keeps nothing: FreeType loading and rasterising every glyph of the line on
// each call, as a runtime without the cache would. Prints the peer's time
// over the cached TrueType line's at the end.
#include "display/screen_commands.h"
#include "display/state.h"
#include "runtime/runtime.h"
#include "runtime/testing.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

const char* const FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const std::string LINE = "Score 004200  Lives 3  Level 12 - \xC3\xA9t\xC3\xA9!";

std::map<std::string, double> seconds_per_line;

void open_screen()
{
    rt::testing::reset();
    rt::display::state().screen.allocate(640, 480);
    rt::display::state().screen_open = true;
}

void draw_line(benchmark::State& state, int font, int pixels, int mode)
{
    open_screen();
    if (font != 0 && !rt::font_load(font, FONT, pixels)) {
        state.SkipWithError("no DejaVu Sans here (fonts-dejavu-core)");
        return;
    }
    rt::draw_begin(rt::screen_output());
    rt::draw_font(font);
    rt::draw_mode(mode);
    rt::draw_colour(rt::rgb(255, 220, 120));
    for (auto _ : state) {
        rt::draw_text(10, 200, LINE);
        rt::display::finish_drawing();
    }
    rt::draw_end();
}

void BM_BuiltInFont(benchmark::State& state) { draw_line(state, 0, 13, rt::DRAW_TRANSPARENT_TEXT); }
void BM_TrueType13(benchmark::State& state) { draw_line(state, 1, 13, rt::DRAW_TRANSPARENT_TEXT); }
void BM_TrueType28(benchmark::State& state) { draw_line(state, 1, 28, rt::DRAW_TRANSPARENT_TEXT); }
void BM_TrueType28OnBackground(benchmark::State& state) { draw_line(state, 1, 28, 0); }

// The peer: every glyph of the line loaded and rasterised by FreeType on each call.
void BM_FreeTypeEachCall28(benchmark::State& state)
{
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&library) != 0 || FT_New_Face(library, FONT, 0, &face) != 0) {
        state.SkipWithError("no DejaVu Sans here (fonts-dejavu-core)");
        return;
    }
    FT_Set_Pixel_Sizes(face, 0, 28);
    for (auto _ : state)
        for (unsigned char c : LINE) {
            FT_Load_Char(face, c, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP);
            FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL);
            benchmark::DoNotOptimize(face->glyph->bitmap.buffer);
        }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
}

BENCHMARK(BM_BuiltInFont);
BENCHMARK(BM_TrueType13);
BENCHMARK(BM_TrueType28);
BENCHMARK(BM_TrueType28OnBackground);
BENCHMARK(BM_FreeTypeEachCall28);

// Keeps each run's time per line, to print the ratio once all have run.
class Times : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs)
            if (!r.error_occurred)
                seconds_per_line[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    Times times;
    benchmark::RunSpecifiedBenchmarks(&times);
    const double cached = seconds_per_line["BM_TrueType28"], each = seconds_per_line["BM_FreeTypeEachCall28"];
    if (cached > 0 && each > 0)
        std::printf("rasterising every call over the kept glyphs, 28 px: %.1f\n", each / cached);
    return 0;
}
