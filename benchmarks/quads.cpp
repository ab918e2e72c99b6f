// Textured quads beside pixman (pixman_image_composite32, OVER, bilinear
// transform) and SDL2's software renderer (SDL_RenderGeometry) on the same
// source, transform and destination, with a plain memcpy of the rows as the
// bound for the unrotated copy. Prints the speed ratios at the end.
//
// (a) 128x128 texture unrotated at whole pixels
// (b) the same turned 30 degrees, bilinear, source-alpha blending (own alpha)
// (c) a 64x64 own-alpha particle zoomed to 40x40 at opacity 120, bilinear
// (d) a 256x256 texture on a perspective face about 230 pixels across, bilinear
//
// Beside (a): the same copy with its destination rows starting at 0 and at 16
// bytes into a 64-byte line, each beside memcpy there, and the fixed cost of
// one draw, from quads of a single texel drawn as a program draws them.
#include "display/state.h"
#include "display/pixel_loops.h"
#include "display/quad_geometry.h"
#include "display/quad_state.h"
#include "runtime/runtime.h"
#include "runtime/testing.h"

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <algorithm>
#include <cstdlib>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int SCREEN_W = 1024, SCREEN_H = 768;
enum Sprite { PICTURE = 1, PICTURE_ALPHA = 2, PARTICLE = 3, FACE = 4, DOT = 5 };
// One-texel quads drawn per iteration of the fixed-cost probe.
constexpr int DOT_DRAWS = 512;

// One case: what our quad is, and the same placement for the peers.
struct Case {
    int sprite;
    int filter;
    int opacity;
    rt::display::Placement place; // corners and the screen -> texel map
    int box_x, box_y, box_w, box_h;    // screen rectangle holding the quad
};

struct Peers {
    pixman_image_t* screen = nullptr;
    std::map<int, pixman_image_t*> source; // by sprite
    std::map<int, std::vector<std::uint32_t>> premultiplied;
    pixman_image_t* opacity_mask = nullptr;
    SDL_Surface* sdl_screen = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::map<int, SDL_Texture*> texture;
};

Case cases[4];
Peers peers;

rt::display::Surface& make_sprite(int n, int w, int h, bool own_alpha, bool keyed)
{
    rt::display::Surface& s = *rt::display::state().sprites.make(n);
    s.allocate(w, h);
    s.texture = true;
    s.own_alpha = own_alpha;
    s.keyed = keyed;
    s.key = 0x00FF00FFu;
    return s;
}

void make_textures()
{
    rt::display::Surface& picture = make_sprite(PICTURE, 128, 128, false, false);
    rt::display::Surface& alpha = make_sprite(PICTURE_ALPHA, 128, 128, true, false);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            const std::uint32_t rgb = (static_cast<std::uint32_t>(x * 2) << 16) | (static_cast<std::uint32_t>(y * 2) << 8) |
                                      static_cast<std::uint32_t>((x ^ y) & 255);
            picture.row(y)[x] = rgb;
            const double d = std::hypot(x - 63.5, y - 63.5) / 90.0;
            alpha.row(y)[x] = rgb | (static_cast<std::uint32_t>(std::lrint(255.0 * std::max(0.0, 1.0 - d))) << 24);
        }
    rt::display::Surface& particle = make_sprite(PARTICLE, 64, 64, true, false);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const double d = std::min(1.0, std::hypot(x - 31.5, y - 31.5) / 32.0);
            const auto a = static_cast<std::uint32_t>(std::lrint(255.0 * (1.0 - d) * (1.0 - d)));
            particle.row(y)[x] = (a << 24) | 0x00B0B0A8u;
        }
    make_sprite(DOT, 1, 1, false, false).row(0)[0] = 0x00C08040u;
    rt::display::Surface& face = make_sprite(FACE, 256, 256, false, true);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
            face.row(y)[x] = (static_cast<std::uint32_t>(x) << 16) | (static_cast<std::uint32_t>(y) << 8) |
                             static_cast<std::uint32_t>(((x / 32 + y / 32) & 1) * 200);
}

// Sets up quad q as case k wants it and records where it lands.
void prepare_case(int k, int sprite, int filter, int opacity, float x, float y)
{
    Case& c = cases[k];
    c.sprite = sprite;
    c.filter = filter;
    c.opacity = opacity;
    const rt::display::Quad& q = *rt::display::quad_layer().quads.get(sprite);
    const rt::display::Surface& s = *rt::display::state().sprites.get(sprite);
    rt::display::place_quad(q, s.width, s.height, x, y, c.place);
    double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
    for (int i = 0; i < 4; ++i) {
        x0 = std::min(x0, c.place.x[i]), x1 = std::max(x1, c.place.x[i]);
        y0 = std::min(y0, c.place.y[i]), y1 = std::max(y1, c.place.y[i]);
    }
    c.box_x = static_cast<int>(std::floor(x0));
    c.box_y = static_cast<int>(std::floor(y0));
    c.box_w = static_cast<int>(std::ceil(x1)) - c.box_x;
    c.box_h = static_cast<int>(std::ceil(y1)) - c.box_y;
}

// Our draw of case k, as a program makes it.
void draw_ours(int k)
{
    const Case& c = cases[k];
    rt::quad_quality(c.filter);
    rt::quad_begin();
    switch (k) {
    case 0: rt::quad_display(PICTURE, 100, 100); break;
    case 1:
        rt::quad_rotate(PICTURE_ALPHA, 30, 0);
        rt::quad_display(PICTURE_ALPHA, 300, 100);
        break;
    case 2:
        rt::quad_zoom(PARTICLE, 40, 40);
        rt::quad_display(PARTICLE, 600, 100, 120);
        break;
    case 3: rt::quad_display(FACE, 0, 0); break;
    }
    rt::quad_end();
    // Read the screen as a program would, so that every drawn pixel is there.
    rt::draw_begin(rt::screen_output());
    rt::draw_point(0, 0);
    rt::draw_end();
}

// The leftmost x near 100 at which a screen row's pixels start `offset` bytes
// into a 64-byte line.
int x_at_line_offset(int offset)
{
    const auto row = reinterpret_cast<std::uintptr_t>(rt::display::state().screen.row(100));
    int x = 100;
    while ((row + 4u * static_cast<unsigned>(x)) % 64u != static_cast<unsigned>(offset))
        ++x;
    return x;
}

// Case (a) at x, as a program draws it.
void draw_copy_at(int x)
{
    rt::quad_quality(1);
    rt::quad_begin();
    rt::quad_display(PICTURE, static_cast<float>(x), 100);
    rt::quad_end();
    rt::draw_begin(rt::screen_output());
    rt::draw_point(0, 0);
    rt::draw_end();
}

// DOT_DRAWS one-texel quads in one batch at whole pixels spread over the
// screen, then a read of the screen: nearly all of it is what every draw
// costs before its pixels.
void draw_dots()
{
    rt::quad_quality(1);
    rt::quad_begin();
    for (int i = 0; i < DOT_DRAWS; ++i)
        rt::quad_display(DOT, static_cast<float>((i * 37) % SCREEN_W), static_cast<float>((i * 11) % SCREEN_H));
    rt::quad_end();
    rt::draw_begin(rt::screen_output());
    rt::draw_point(0, 0);
    rt::draw_end();
}

void make_peers()
{
    rt::display::Surface& screen = rt::display::state().screen;
    peers.screen = pixman_image_create_bits(PIXMAN_x8r8g8b8, screen.width, screen.height, screen.pixels.data(),
                                            screen.pitch * 4);
    peers.sdl_screen = SDL_CreateRGBSurfaceWithFormatFrom(screen.pixels.data(), screen.width, screen.height, 32,
                                                          screen.pitch * 4, SDL_PIXELFORMAT_RGB888);
    peers.renderer = SDL_CreateSoftwareRenderer(peers.sdl_screen);
    for (int n : {PICTURE, PICTURE_ALPHA, PARTICLE, FACE}) {
        rt::display::Surface& s = *rt::display::state().sprites.get(n);
        if (s.own_alpha) {
            // pixman works on premultiplied colour.
            auto& pm = peers.premultiplied[n];
            pm.resize(s.pixels.size());
            for (std::size_t i = 0; i < pm.size(); ++i) {
                const std::uint32_t p = s.pixels[i], a = p >> 24;
                std::uint32_t out = a << 24;
                for (int sh = 0; sh < 24; sh += 8)
                    out |= ((((p >> sh) & 255u) * a + 127u) / 255u) << sh;
                pm[i] = out;
            }
            peers.source[n] = pixman_image_create_bits(PIXMAN_a8r8g8b8, s.width, s.height, pm.data(), s.pitch * 4);
        } else {
            peers.source[n] = pixman_image_create_bits(PIXMAN_x8r8g8b8, s.width, s.height, s.pixels.data(), s.pitch * 4);
        }
        SDL_Texture* t = SDL_CreateTexture(peers.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, s.width,
                                           s.height);
        std::vector<std::uint32_t> argb(s.pixels);
        if (!s.own_alpha)
            for (auto& p : argb)
                p |= 0xFF000000u;
        SDL_UpdateTexture(t, nullptr, argb.data(), s.width * 4);
        SDL_SetTextureBlendMode(t, s.own_alpha ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
        peers.texture[n] = t;
    }
    for (int k = 0; k < 4; ++k) {
        const Case& c = cases[k];
        // Any multiple of a projective matrix is the same map; the largest that
        // 16.16 fixed point holds keeps the most of the small perspective terms.
        double largest = 0.0;
        for (double v : c.place.m)
            largest = std::max(largest, std::fabs(v));
        const double scale = c.place.affine ? 1.0 : std::floor(30000.0 / largest);
        pixman_f_transform f;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                f.m[i][j] = c.place.m[3 * i + j] * scale;
        pixman_transform t;
        pixman_transform_from_pixman_f_transform(&t, &f);
        // Each case has its own sprite, so its source image can keep the transform.
        pixman_image_t* img = peers.source[c.sprite];
        pixman_image_set_transform(img, &t);
        pixman_image_set_filter(img, PIXMAN_FILTER_BILINEAR, nullptr, 0);
        pixman_image_set_repeat(img, PIXMAN_REPEAT_NONE);
    }
    const pixman_color_t grey{0, 0, 0, static_cast<std::uint16_t>(120 * 257)};
    peers.opacity_mask = pixman_image_create_solid_fill(&grey);
}

void draw_pixman(int k)
{
    const Case& c = cases[k];
    pixman_image_composite32(PIXMAN_OP_OVER, peers.source[c.sprite], k == 2 ? peers.opacity_mask : nullptr,
                             peers.screen, c.box_x, c.box_y, 0, 0, c.box_x, c.box_y, c.box_w, c.box_h);
}

void draw_sdl(int k)
{
    const Case& c = cases[k];
    const auto alpha = static_cast<Uint8>(c.opacity);
    SDL_Vertex v[4];
    const float u[4] = {0, 1, 1, 0}, w[4] = {0, 0, 1, 1};
    for (int i = 0; i < 4; ++i)
        v[i] = SDL_Vertex{{static_cast<float>(c.place.x[i]), static_cast<float>(c.place.y[i])}, {255, 255, 255, alpha},
                          {u[i], w[i]}};
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(peers.renderer, peers.texture[c.sprite], v, 4, indices, 6);
    SDL_RenderFlush(peers.renderer);
}

void memcpy_rows(int x)
{
    const rt::display::Surface& s = *rt::display::state().sprites.get(PICTURE);
    rt::display::Surface& screen = rt::display::state().screen;
    for (int y = 0; y < 128; ++y)
        std::memcpy(screen.row(100 + y) + x, s.row(y), 128 * 4);
}

// How far our picture of case k lies from pixman's, over the pixels whose
// centres are well inside the quad (pixman blurs the outline, we clip it).
struct Agreement {
    int pixels = 0;
    int largest = 0;   // channel difference
    int within_2 = 0;  // pixels no channel of which differs by more than 2
};

bool well_inside(const Case& c, double x, double y)
{
    for (int i = 0; i < 4; ++i) {
        const int j = (i + 1) & 3;
        const double ex = c.place.x[j] - c.place.x[i], ey = c.place.y[j] - c.place.y[i];
        if ((ex * (y - c.place.y[i]) - ey * (x - c.place.x[i])) / std::hypot(ex, ey) < 2.0)
            return false;
    }
    return true;
}

Agreement compare_with_pixman(int k)
{
    rt::display::Surface& screen = rt::display::state().screen;
    const Case& c = cases[k];
    auto clear = [&] { std::fill(screen.pixels.begin(), screen.pixels.end(), 0x00406080u); };
    clear();
    draw_ours(k);
    const std::vector<std::uint32_t> ours = screen.pixels;
    clear();
    draw_pixman(k);
    Agreement a;
    for (int y = std::max(0, c.box_y); y < std::min(screen.height, c.box_y + c.box_h); ++y)
        for (int x = std::max(0, c.box_x); x < std::min(screen.width, c.box_x + c.box_w); ++x) {
            if (!well_inside(c, x + 0.5, y + 0.5))
                continue;
            const std::uint32_t p = ours[static_cast<std::size_t>(y) * screen.pitch + x], q = screen.row(y)[x];
            int worst = 0;
            for (int sh = 0; sh < 24; sh += 8)
                worst = std::max(worst, std::abs(static_cast<int>((p >> sh) & 255u) - static_cast<int>((q >> sh) & 255u)));
            ++a.pixels;
            a.largest = std::max(a.largest, worst);
            a.within_2 += worst <= 2;
        }
    clear();
    return a;
}

void set_up()
{
    rt::testing::reset();
    rt::screen_init();
    rt::screen_open(SCREEN_W, SCREEN_H, 32, "");
    rt::quad_init();
    make_textures();
    for (int n : {PICTURE, PICTURE_ALPHA, PARTICLE, FACE, DOT})
        rt::quad_create(n, n);
    rt::quad_rotate(PICTURE_ALPHA, 30, 0);
    rt::quad_zoom(PARTICLE, 40, 40);
    rt::quad_transform(FACE, 397, 290, 603, 318, 627, 530, 385, 548);
    prepare_case(0, PICTURE, 1, 255, 100, 100);
    prepare_case(1, PICTURE_ALPHA, 1, 255, 300, 100);
    prepare_case(2, PARTICLE, 1, 120, 600, 100);
    prepare_case(3, FACE, 1, 255, 0, 0);
    make_peers();
}

void BM_ours(benchmark::State& state)
{
    const int k = static_cast<int>(state.range(0));
    for (auto _ : state) {
        draw_ours(k);
        benchmark::ClobberMemory();
    }
}
// Ours in one form of the pixel loops: SSE2 as on an x86-64 processor without
// AVX2, portable as on other processors.
void ours_in_form(benchmark::State& state, rt::display::LoopForm form)
{
    const int k = static_cast<int>(state.range(0));
    if (!rt::display::use_loop_form(form)) {
        state.SkipWithError("this form does not run here");
        return;
    }
    for (auto _ : state) {
        draw_ours(k);
        benchmark::ClobberMemory();
    }
    rt::display::use_starting_loop_form();
}
void BM_ours_sse2(benchmark::State& state) { ours_in_form(state, rt::display::LoopForm::sse2); }
void BM_ours_portable(benchmark::State& state) { ours_in_form(state, rt::display::LoopForm::portable); }
void BM_pixman(benchmark::State& state)
{
    const int k = static_cast<int>(state.range(0));
    for (auto _ : state) {
        draw_pixman(k);
        benchmark::ClobberMemory();
    }
}
void BM_sdl(benchmark::State& state)
{
    const int k = static_cast<int>(state.range(0));
    for (auto _ : state) {
        draw_sdl(k);
        benchmark::ClobberMemory();
    }
}
void BM_memcpy(benchmark::State& state)
{
    for (auto _ : state) {
        memcpy_rows(100);
        benchmark::ClobberMemory();
    }
}
// Case (a) and memcpy with the destination rows at state.range(0) bytes into a line.
void BM_ours_at_offset(benchmark::State& state)
{
    const int x = x_at_line_offset(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        draw_copy_at(x);
        benchmark::ClobberMemory();
    }
}
void BM_memcpy_at_offset(benchmark::State& state)
{
    const int x = x_at_line_offset(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        memcpy_rows(x);
        benchmark::ClobberMemory();
    }
}
void BM_dots(benchmark::State& state)
{
    for (auto _ : state) {
        draw_dots();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * DOT_DRAWS);
}

class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> ns;
    void ReportRuns(const std::vector<Run>& runs) override
    {
        // The machine may be busy: the fastest repetition is the one least disturbed.
        for (const Run& r : runs) {
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name != "min")
                continue;
            const std::string name = r.run_name.function_name;
            const double t = r.GetAdjustedRealTime();
            if (!ns.count(name) || t < ns[name])
                ns[name] = t;
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char** argv)
{
    set_up();
    const char* names[4] = {"a", "b", "c", "d"};
    auto min_of = [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); };
    auto repeated = [&](benchmark::internal::Benchmark* b) {
        b->Repetitions(7)->ComputeStatistics("min", min_of)->DisplayAggregatesOnly(true);
    };
    for (int k = 0; k < 4; ++k) {
        const std::string n = names[k];
        repeated(benchmark::RegisterBenchmark(("quads_" + n + "/ours").c_str(), BM_ours)->Arg(k));
        if (k == 0) {
            repeated(benchmark::RegisterBenchmark("quads_a/memcpy", BM_memcpy));
            for (int offset : {0, 16}) {
                const std::string at = "quads_a_line_" + std::to_string(offset);
                repeated(benchmark::RegisterBenchmark((at + "/ours").c_str(), BM_ours_at_offset)->Arg(offset));
                repeated(benchmark::RegisterBenchmark((at + "/memcpy").c_str(), BM_memcpy_at_offset)->Arg(offset));
            }
            repeated(benchmark::RegisterBenchmark("quads_dot/ours", BM_dots));
        }
        if (k == 2)
            repeated(benchmark::RegisterBenchmark("quads_c/ours_sse2", BM_ours_sse2)->Arg(k));
        repeated(benchmark::RegisterBenchmark(("quads_" + n + "/ours_portable").c_str(), BM_ours_portable)->Arg(k));
        repeated(benchmark::RegisterBenchmark(("quads_" + n + "/pixman").c_str(), BM_pixman)->Arg(k));
        repeated(benchmark::RegisterBenchmark(("quads_" + n + "/sdl").c_str(), BM_sdl)->Arg(k));
    }
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    auto time = [&](const std::string& name) {
        const auto found = reporter.ns.find(name);
        return found == reporter.ns.end() ? 0.0 : found->second;
    };
    std::printf("\nquads: speed of ours relative to each peer (peer time / our time, fastest of the repetitions;"
                " above 1 is faster)\n");
    const char* what[4] = {"128x128 unrotated, whole pixels", "128x128 turned 30 deg, bilinear, own alpha",
                           "64x64 own alpha zoomed to 40x40, opacity 120", "256x256 on a perspective face"};
    for (int k = 0; k < 4; ++k) {
        const std::string n = names[k];
        const double ours = time("quads_" + n + "/ours");
        if (ours <= 0)
            continue;
        std::printf("(%s) %-46s ours %9.0f ns", names[k], what[k], ours);
        if (k == 0)
            std::printf("  memcpy %.2f (target >= 0.80)", time("quads_a/memcpy") / ours);
        std::printf("  pixman %.2f%s", time("quads_" + n + "/pixman") / ours, k == 1 || k == 2 ? " (target >= 1)" : "");
        std::printf("  sdl %.2f%s\n", time("quads_" + n + "/sdl") / ours,
                    k == 3 ? " (affine per triangle, not the same work)" : k == 0 ? "" : " (nearest only)");
        if (k == 0) {
            for (int offset : {0, 16}) {
                const std::string at = "quads_a_line_" + std::to_string(offset);
                if (time(at + "/ours") > 0)
                    std::printf("    rows starting %2d bytes into a line: ours %9.0f ns  memcpy %.2f (target >= 0.80)\n",
                                offset, time(at + "/ours"), time(at + "/memcpy") / time(at + "/ours"));
            }
            if (time("quads_dot/ours") > 0)
                std::printf("    fixed cost per draw (one-texel quads): %.1f ns (goal < 20 ns)\n",
                            time("quads_dot/ours") / DOT_DRAWS);
        }
        if (k == 2 && time("quads_c/ours_sse2") > 0)
            std::printf("    without AVX2: ours %9.0f ns  pixman %.2f\n", time("quads_c/ours_sse2"),
                        time("quads_c/pixman") / time("quads_c/ours_sse2"));
        if (time("quads_" + n + "/ours_portable") > 0)
            std::printf("    portable loops: ours %9.0f ns  pixman %.2f\n", time("quads_" + n + "/ours_portable"),
                        time("quads_" + n + "/pixman") / time("quads_" + n + "/ours_portable"));
    }
    std::printf("same work: our pixels against pixman's, inside each quad\n");
    for (int k = 0; k < 4; ++k) {
        const Agreement a = compare_with_pixman(k);
        std::printf("(%s) %d pixels, %.1f %% within 2 of 255 per channel, largest difference %d\n", names[k], a.pixels,
                    a.pixels ? 100.0 * a.within_2 / a.pixels : 0.0, a.largest);
    }
    return 0;
}
