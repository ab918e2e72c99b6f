#include "display/screen_commands.h"

#include "context.h"
#include "display/band_workers.h"

#include <algorithm>
#include <thread>
#include <type_traits>
#include <vector>

#if defined(__linux__)
#include <sched.h>
#endif

namespace rt::display {

namespace {

// Below this much recorded work, counted in filtered quad pixels, waking the
// workers costs more than it saves.
constexpr long long SMALL_WORK = 64 * 1024;
// What a pixel of a fill or a copy costs beside one of a quad: these run at
// the speed of memory, which more threads share rather than multiply.
constexpr long long FILL_PIXELS_PER_UNIT = 32;
constexpr long long COPY_PIXELS_PER_UNIT = 24;
// A blit below this much work (a sprite of some thousand pixels) is drawn at
// once when nothing waits before it.
constexpr long long SMALL_BLIT_WORK = 16 * 1024 / COPY_PIXELS_PER_UNIT;
// Bands are never thinner than this, so each thread writes whole stretches of memory.
constexpr int MIN_BAND_ROWS = 8;
// Commands recorded before they are carried out regardless: the list is made
// once at this size and never grows, so no frame allocates.
constexpr std::size_t MAX_RECORDED = 2048;
// Bands per thread: more than one evens out bands of unequal work.
constexpr int BANDS_PER_THREAD = 4;

ScreenCommands& pending() { return context().screen_commands; }

// Rows [top, bottom) a plan may touch and the work it is (see SMALL_WORK).
void extent(const BlitPlan& b, int& top, int& bottom, long long& work)
{
    top = b.r.dst_y;
    bottom = b.r.dst_y + b.r.height;
    const long long pixels = static_cast<long long>(b.r.width) * b.r.height;
    work = pixels / (b.way == BlitPlan::Way::fill ? FILL_PIXELS_PER_UNIT : COPY_PIXELS_PER_UNIT);
}

void extent(const QuadPlan& q, int& top, int& bottom, long long& work)
{
    const EdgeTable& e = q.edges;
    top = e.first_row;
    bottom = e.end_row;
    double left = q.screen->width, right = 0.0;
    for (int i = 0; i < e.count; ++i) {
        const auto& edge = e.edges[i];
        const double end_x = edge.top_x + edge.slope * (edge.bottom_y - edge.top_y);
        left = std::min({left, edge.top_x, end_x});
        right = std::max({right, edge.top_x, end_x});
    }
    const double width = std::clamp(right, 0.0, static_cast<double>(q.screen->width)) - std::max(left, 0.0);
    work = static_cast<long long>(std::max(width, 1.0)) * (bottom - top);
}

void run_plan_rows(ScreenCommands&, const BlitPlan& b, int y0, int y1) { run_blit_rows(b, y0, y1); }
void run_plan_rows(ScreenCommands& p, const QuadPlan& q, int y0, int y1) { draw_quad_rows(q, y0, y1, p.columns[0]); }

void run_rows(const RecordedCommand& c, int y0, int y1, ColumnTable& columns)
{
    if (c.kind == RecordedCommand::Kind::blit)
        run_blit_rows(c.blit, y0, y1);
    else
        draw_quad_rows(c.quad, y0, y1, columns);
}

void run_band(void* data, int band, int worker)
{
    ScreenCommands& p = *static_cast<ScreenCommands*>(data);
    const int y0 = p.top + band * p.band_rows;
    const int y1 = std::min(y0 + p.band_rows, p.bottom);
    ColumnTable& columns = p.columns[static_cast<std::size_t>(worker)];
    for (const RecordedCommand& r : p.commands)
        if (r.top < y1 && r.bottom > y0)
            run_rows(r, std::max(y0, r.top), std::min(y1, r.bottom), columns);
}


template <class Plan>
void draw_or_record(const Plan& plan)
{
    ScreenCommands& p = pending();
    int top = 0, bottom = 0;
    long long work = 0;
    extent(plan, top, bottom, work);
    if (top >= bottom)
        return;
    // With nothing recorded before it, a small blit, which runs at the speed
    // of memory, is cheaper drawn at once than recorded.
    const bool small_blit = std::is_same_v<Plan, BlitPlan> && work < SMALL_BLIT_WORK;
    if (p.threads <= 1 || p.hold || (small_blit && p.commands.empty())) {
        run_plan_rows(p, plan, top, bottom);
        return;
    }
    if (p.commands.size() == MAX_RECORDED)
        finish_drawing();
    if (p.commands.capacity() < MAX_RECORDED)
        p.commands.reserve(MAX_RECORDED);
    if (p.commands.empty()) {
        p.top = top;
        p.bottom = bottom;
    }
    p.top = std::min(p.top, top);
    p.bottom = std::max(p.bottom, bottom);
    p.work += work;
    RecordedCommand& r = p.commands.emplace_back();
    r.top = top;
    r.bottom = bottom;
    if constexpr (std::is_same_v<Plan, BlitPlan>) {
        r.kind = RecordedCommand::Kind::blit;
        r.blit = plan;
    } else {
        r.kind = RecordedCommand::Kind::quad;
        r.quad = plan;
    }
}

} // namespace

void draw_on_screen(const BlitPlan& blit) { draw_or_record(blit); }
void draw_on_screen(const QuadPlan& quad) { draw_or_record(quad); }

void hold_screen_commands(bool hold)
{
    if (hold)
        finish_drawing();
    pending().hold = hold;
}


void finish_drawing()
{
    ScreenCommands& p = pending();
    if (p.commands.empty())
        return;
    if (p.work < SMALL_WORK) {
        for (const RecordedCommand& r : p.commands)
            run_rows(r, r.top, r.bottom, p.columns[0]);
    } else {
        const int rows = p.bottom - p.top;
        const int threads = static_cast<int>(p.threads);
        p.band_rows = std::max(MIN_BAND_ROWS, (rows + threads * BANDS_PER_THREAD - 1) / (threads * BANDS_PER_THREAD));
        const int bands = (rows + p.band_rows - 1) / p.band_rows;
        if (!p.workers)
            p.workers = std::make_unique<BandWorkers>();
        p.workers->run(std::min(threads, bands) - 1, bands, &run_band, &p);
    }
    p.commands.clear();
    p.work = 0;
}

unsigned default_drawing_threads()
{
#if defined(__EMSCRIPTEN__)
    return 1;
#else
    unsigned cores = std::thread::hardware_concurrency();
#if defined(__linux__)
    // The cores this process may run on, which a machine shared by taskset or
    // a container limits below the machine's count.
    cpu_set_t allowed;
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0)
        cores = static_cast<unsigned>(CPU_COUNT(&allowed));
#endif
    // At most eight, so that a large shared machine keeps cores for others.
    return std::clamp(cores, 1u, 8u);
#endif
}

void use_drawing_threads(unsigned threads)
{
    finish_drawing();
    ScreenCommands& p = pending();
#if defined(__EMSCRIPTEN__)
    threads = 1; // the browser build has no threads
#endif
    p.threads = threads == 0 ? default_drawing_threads() : threads;
    p.columns.resize(p.threads);
}

unsigned drawing_threads() { return pending().threads; }

} // namespace rt::display
