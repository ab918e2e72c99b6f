// Seven quad workloads drawn as a program draws them (quad_begin, the draws,
// quad_end, then a draw_point read of the screen), on one drawing thread and
// on the machine's default count, beside pixman (OVER, bilinear transform,
// premultiplied sources) doing the same composites on one thread. Textures are
// 32-bit own-alpha textures. Prints peer time over ours at the end.
//
// (a)  a 128x128 texture, unturned, at whole pixels; beside it, the least
//      such a draw can cost: a row copy of its pixels (memcpy row by row)
// (b)  a 128x128 own-alpha texture turned 30 degrees, bilinear
// (c)  a 64x64 own-alpha puff drawn at 40x40, opacity 120
// (p)  300 such puffs, 8 to 56 pixels, opacities 20 to 160
// (r)  40 own-alpha 128x128 textures, each turned differently, over the screen
// (c4) the puff drawn at 400x400
// (s)  a 128x128 texture stretched over 1024x768
#include "display/screen_commands.h"
#include "display/state.h"
#include "display/quad_geometry.h"
#include "display/quad_state.h"
#include "runtime/runtime.h"
#include "runtime/testing.h"

#include <benchmark/benchmark.h>
#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

// Times each case drawn by our quads and by pixman, both painting into the same screen memory, and
// turns the median times into ratios. Setup fills the globals in stages: textures, cases, pixman's
// images, then a list of pixman's draws worked out in advance. Our timed loop places each quad
// anew in every iteration, while pixman's only replays its list. The reporter gathers medians by
// benchmark name and main looks them up by rebuilding those names, so a spelling changed at
// registration must change in the lookups too.
constexpr int SCREEN_W = 1024, SCREEN_H = 768;
enum Sprite { PICTURE = 1, PICTURE_ALPHA = 2, PUFF = 3 };

// One draw of a case: quad q (on the sprite of the same number) turned,
// zoomed and placed, at an opacity.
struct Draw {
    int sprite;
    float width, height, angle, x, y;
    int opacity;
};

struct Case {
    const char* name;
    const char* what;
    std::vector<Draw> draws;
};

// The benchmark lambdas in main hold references into this vector, so it must not grow once they
// are registered.
std::vector<Case> cases;

struct Pixman {
    pixman_image_t* screen = nullptr;
    std::map<int, pixman_image_t*> source;
    // Pixel storage behind the images in source. pixman keeps a pointer to it and copies nothing,
    // so these vectors must not be resized or dropped while the images are in use.
    std::map<int, std::vector<std::uint32_t>> premultiplied;
    std::map<int, pixman_image_t*> opacity; // solid masks by opacity
} peer;

rt::display::Surface& make_sprite(int n, int w, int h)
{
    rt::display::Surface& s = *rt::display::state().sprites.make(n);
    s.allocate(w, h);
    s.texture = true;
    s.own_alpha = true;
    return s;
}

void make_textures()
{
    rt::display::Surface& picture = make_sprite(PICTURE, 128, 128);
    rt::display::Surface& alpha = make_sprite(PICTURE_ALPHA, 128, 128);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            const std::uint32_t rgb = (static_cast<std::uint32_t>(x * 2) << 16) |
                                      (static_cast<std::uint32_t>(y * 2) << 8) | static_cast<std::uint32_t>((x ^ y) & 255);
            picture.row(y)[x] = rgb | 0xFF000000u;
            // Opacity falls with distance from the centre, from 253 at the middle to 1 in the
            // corners (89.8 / 90 leaves 0.0022 * 255, rounded to 1). No texel is fully opaque or
            // fully clear, so each one needs a real blend.
            const double d = std::hypot(x - 63.5, y - 63.5) / 90.0;
            alpha.row(y)[x] = rgb | (static_cast<std::uint32_t>(std::lrint(255.0 * std::max(0.0, 1.0 - d))) << 24);
        }
    rt::display::Surface& puff = make_sprite(PUFF, 64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            // The clamp keeps everything outside the circle clear. A corner lies 44.5 texels out,
            // and without the clamp d would be 1.39 and the squared fall-off would rise again to
            // an opacity of 39.
            const double d = std::min(1.0, std::hypot(x - 31.5, y - 31.5) / 32.0);
            const auto a = static_cast<std::uint32_t>(std::lrint(255.0 * (1.0 - d) * (1.0 - d)));
            puff.row(y)[x] = (a << 24) | 0x00B0B0A8u;
        }
    for (int n : {PICTURE, PICTURE_ALPHA, PUFF})
        rt::quad_create(n, n);
}

void make_cases()
{
    cases.push_back({"a", "128x128 unturned, whole pixels", {{PICTURE, 128, 128, 0, 100, 100, 255}}});
    cases.push_back({"b", "128x128 own alpha turned 30 deg", {{PICTURE_ALPHA, 128, 128, 30, 300, 100, 255}}});
    cases.push_back({"c", "64x64 puff at 40x40, opacity 120", {{PUFF, 40, 40, 0, 600, 100, 120}}});
    Case p{"p", "300 puffs, 8-56 px, opacity 20-160", {}};
    for (int i = 0; i < 300; ++i) {
        const float size = static_cast<float>(8 + (i * 7) % 49);
        // Fixed arithmetic instead of random numbers gives the same scene in every run. Puff 1,
        // for example, is turned 37 degrees at (211, 97) with opacity 33.
        p.draws.push_back({PUFF, size, size, static_cast<float>((i * 37) % 360), static_cast<float>((i * 211) % 1000),
                           static_cast<float>((i * 97) % 740), 20 + (i * 13) % 141});
    }
    cases.push_back(p);
    Case r{"r", "40 own-alpha 128x128, each turned", {}};
    // Eight to a row, 125 pixels apart: draw 9 lands at (125, 150) turned 86 degrees. The angles
    // run from 5 to 356, so none of these draws takes the unturned path.
    for (int i = 0; i < 40; ++i)
        r.draws.push_back({PICTURE_ALPHA, 128, 128, static_cast<float>(i * 9 + 5), static_cast<float>((i % 8) * 125),
                           static_cast<float>((i / 8) * 150), 255});
    cases.push_back(r);
    cases.push_back({"c4", "the puff at 400x400, opacity 120", {{PUFF, 400, 400, 0, 300, 200, 120}}});
    cases.push_back({"s", "128x128 stretched over 1024x768", {{PICTURE, SCREEN_W, SCREEN_H, 0, 0, 0, 255}}});
}

// Draws on the same sprite share one quad, so its shape must be set again before each use. At
// angle 0 the shape is whatever quad_zoom leaves.
void place(const Draw& d)
{
    rt::quad_zoom(d.sprite, d.width, d.height);
    if (d.angle != 0)
        rt::quad_rotate(d.sprite, d.angle, 0);
}

// The closing read is part of the timed work, so that the drawn pixels are really there when an
// iteration ends. Nothing clears the screen in between, so each iteration blends over the result
// of the last.
void draw_ours(const Case& c)
{
    rt::quad_begin();
    rt::quad_quality(rt::QUAD_BILINEAR);
    for (const Draw& d : c.draws) {
        place(d);
        rt::quad_display(d.sprite, d.x, d.y, d.opacity);
    }
    rt::quad_end();
    rt::draw_begin(rt::screen_output());
    benchmark::DoNotOptimize(rt::draw_point(SCREEN_W / 2, SCREEN_H / 2));
    rt::draw_end();
}

// Needs the screen open and the textures painted: the screen image wraps our own pixels, and the
// sources are converted from the sprites as they stand now. Later changes to a sprite would not
// reach pixman.
void make_peer()
{
    rt::display::Surface& screen = rt::display::state().screen;
    peer.screen = pixman_image_create_bits(PIXMAN_x8r8g8b8, screen.width, screen.height, screen.pixels.data(),
                                           screen.pitch * 4);
    for (int n : {PICTURE, PICTURE_ALPHA, PUFF}) {
        const rt::display::Surface& s = *rt::display::state().sprites.get(n);
        auto& pm = peer.premultiplied[n];
        pm.resize(s.pixels.size());
        for (std::size_t i = 0; i < pm.size(); ++i) {
            const std::uint32_t px = s.pixels[i], a = px >> 24;
            std::uint32_t out = a << 24;
            // Scales each colour channel by the opacity, rounding to nearest: 200 at opacity 128
            // gives (25600 + 127) / 255 = 100.
            for (int sh = 0; sh < 24; sh += 8)
                out |= ((((px >> sh) & 255u) * a + 127u) / 255u) << sh;
            pm[i] = out;
        }
        pixman_image_t* img = pixman_image_create_bits(PIXMAN_a8r8g8b8, s.width, s.height, pm.data(), s.pitch * 4);
        pixman_image_set_filter(img, PIXMAN_FILTER_BILINEAR, nullptr, 0);
        // Samples outside the texture count as clear, so the parts of the bounding box that lie
        // beyond a turned quad leave the screen unchanged.
        pixman_image_set_repeat(img, PIXMAN_REPEAT_NONE);
        peer.source[n] = img;
    }
}

// pixman's draw of one quad: the same screen-to-texel map, over its bounding box.
struct PeerDraw {
    pixman_image_t* source;
    pixman_transform_t transform;
    pixman_image_t* mask;
    int x, y, w, h;
};
std::map<std::string, std::vector<PeerDraw>> peer_draws;

void make_peer_draws()
{
    for (const Case& c : cases) {
        auto& list = peer_draws[c.name];
        for (const Draw& d : c.draws) {
            place(d);
            const rt::display::Quad& q = *rt::display::quad_layer().quads.get(d.sprite);
            const rt::display::Surface& s = *rt::display::state().sprites.get(d.sprite);
            rt::display::Placement pl;
            if (!rt::display::place_quad(q, s.width, s.height, d.x, d.y, pl))
                continue;
            pixman_f_transform f;
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j)
                    f.m[i][j] = pl.m[3 * i + j];
            PeerDraw pd{};
            pd.source = peer.source[d.sprite];
            // Converts the map to pixman's 16.16 fixed point.
            pixman_transform_from_pixman_f_transform(&pd.transform, &f);
            if (d.opacity < 255) {
                // A new key yields a null pointer, so each opacity gets its mask image once and
                // later draws share it.
                auto& m = peer.opacity[d.opacity];
                if (!m) {
                    // Multiplying by 257 spreads 0..255 exactly over 16 bits: 255 becomes 65535
                    // and 120 becomes 30840.
                    const pixman_color_t grey{0, 0, 0, static_cast<std::uint16_t>(d.opacity * 257)};
                    m = pixman_image_create_solid_fill(&grey);
                }
                pd.mask = m;
            }
            double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
            for (int i = 0; i < 4; ++i) {
                x0 = std::min(x0, pl.x[i]), x1 = std::max(x1, pl.x[i]);
                y0 = std::min(y0, pl.y[i]), y1 = std::max(y1, pl.y[i]);
            }
            // Rounds outwards so that partly covered edge pixels stay in, then clips to the
            // screen. Corners from -3.2 to 60.4 give x = 0 and w = 61; a quad wholly off the
            // screen ends with no width or height and is dropped.
            pd.x = std::max(0, static_cast<int>(std::floor(x0)));
            pd.y = std::max(0, static_cast<int>(std::floor(y0)));
            pd.w = std::min(SCREEN_W, static_cast<int>(std::ceil(x1))) - pd.x;
            pd.h = std::min(SCREEN_H, static_cast<int>(std::ceil(y1))) - pd.y;
            if (pd.w > 0 && pd.h > 0)
                list.push_back(pd);
        }
    }
}

// Case (a)'s pixels copied row by row onto the screen where the quad lands.
void copy_rows_of_a()
{
    const rt::display::Surface& tex = *rt::display::state().sprites.get(PICTURE);
    rt::display::Surface& screen = rt::display::state().screen;
    // The 100s repeat case (a)'s position in make_cases and must move with it. Rows are copied
    // singly because texture and screen rows differ in length.
    for (int y = 0; y < tex.height; ++y)
        std::memcpy(screen.row(100 + y) + 100, tex.row(y), static_cast<std::size_t>(tex.width) * 4);
}

void draw_peer(const std::vector<PeerDraw>& list)
{
    for (const PeerDraw& d : list) {
        // Draws share source images, so the transform has to be set before each composite.
        pixman_image_set_transform(d.source, &d.transform);
        // The source origin equals the destination origin because the transform expects screen
        // coordinates, not offsets within the box.
        pixman_image_composite32(PIXMAN_OP_OVER, d.source, d.mask, peer.screen, d.x, d.y, 0, 0, d.x, d.y, d.w, d.h);
    }
}

// The order matters: make_peer_draws comes last because it reads the cases and copies the image
// pointers that make_peer stores.
void set_up()
{
    rt::testing::reset();
    rt::screen_init();
    rt::screen_open(SCREEN_W, SCREEN_H, 32, "");
    rt::quad_init();
    rt::screen_clear(rt::rgb(40, 60, 90));
    make_textures();
    make_cases();
    make_peer();
    make_peer_draws();
}

// Keeps the median of each benchmark's repetitions for the closing table and still prints the
// usual console output.
class MinReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> ns;
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs) {
            if (r.run_type != Run::RT_Aggregate || r.aggregate_name != "median")
                continue;
            // function_name leaves out the repetition and aggregate suffixes, so the key equals
            // the name given at registration.
            ns[r.run_name.function_name] = r.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char** argv)
{
    set_up();
    const unsigned machine = rt::display::default_drawing_threads();
    // One pass where the machine's count is one thread.
    const std::vector<unsigned> counts = machine > 1 ? std::vector<unsigned>{1u, machine} : std::vector<unsigned>{1u};
    auto repeated = [](benchmark::internal::Benchmark* b) { b->Repetitions(7)->DisplayAggregatesOnly(true); };
    for (const Case& c : cases) {
        const std::string n = c.name;
        for (unsigned threads : counts) {
            repeated(benchmark::RegisterBenchmark(("case_" + n + "/ours/threads:" + std::to_string(threads)).c_str(),
                                                  [&c, threads](benchmark::State& state) {
                                                      // The thread count is shared state that outlasts a
                                                      // benchmark, so each one sets its own before timing
                                                      // starts.
                                                      rt::display::use_drawing_threads(threads);
                                                      for (auto _ : state)
                                                          draw_ours(c);
                                                  }));
        }
        if (n == "a")
            repeated(benchmark::RegisterBenchmark("case_a/row_copy", [](benchmark::State& state) {
                for (auto _ : state) {
                    copy_rows_of_a();
                    benchmark::ClobberMemory();
                }
            }));
        repeated(benchmark::RegisterBenchmark(("case_" + n + "/pixman").c_str(), [n](benchmark::State& state) {
            const auto& list = peer_draws[n];
            for (auto _ : state) {
                draw_peer(list);
                benchmark::ClobberMemory();
            }
        }));
    }
    benchmark::Initialize(&argc, argv);
    MinReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Gives 0 for a benchmark that did not run, for instance one left out by a filter; the checks
    // below then skip its figures and avoid dividing by zero.
    auto time = [&](const std::string& name) {
        const auto found = reporter.ns.find(name);
        return found == reporter.ns.end() ? 0.0 : found->second;
    };
    std::printf("\ndrawing threads: pixman's time / ours (medians; above 1 ours is faster), on 1 thread and on %u\n",
                machine);
    for (const Case& c : cases) {
        const std::string n = c.name;
        const double one = time("case_" + n + "/ours/threads:1");
        const double many = time("case_" + n + "/ours/threads:" + std::to_string(machine));
        const double theirs = time("case_" + n + "/pixman");
        if (one <= 0 || theirs <= 0)
            continue;
        std::printf("(%-2s) %-36s 1 thread %9.0f ns  pixman %6.2f", c.name, c.what, one, theirs / one);
        // Gain is our one-thread time over our many-thread time: 100 ns against 25 ns prints 4.00.
        if (many > 0 && machine > 1)
            std::printf("   %u threads %9.0f ns  pixman %6.2f  gain %5.2f", machine, many, theirs / many, one / many);
        std::printf("\n");
        // Here a ratio below 1 means the bare copy is faster: 2000 ns against our 2500 ns prints
        // 0.80.
        if (const double copy = time("case_a/row_copy"); n == "a" && copy > 0)
            std::printf("     its row copy %9.0f ns: row copy's time / ours %5.2f on 1 thread\n", copy, copy / one);
    }
    benchmark::Shutdown();
    return 0;
}
