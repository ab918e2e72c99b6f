#include "display/screen_commands.h"

#include "display/band_workers.h"

#include <algorithm>
#include <thread>
#include <vector>

#if defined(__linux__)
#include <sched.h>
#endif

namespace rt::display_detail {

namespace {

// Below this many pixels of recorded work, waking the workers costs more
// than it saves.
constexpr long long SMALL_WORK_PIXELS = 24 * 1024;
// Bands are never thinner than this, so each thread writes whole stretches of memory.
constexpr int MIN_BAND_ROWS = 8;
// Commands recorded before they are carried out regardless: the list is made
// once at this size and never grows, so no frame allocates.
constexpr std::size_t MAX_RECORDED = 2048;
// Bands per thread: more than one evens out bands of unequal work.
constexpr int BANDS_PER_THREAD = 4;

struct Recorded {
    ScreenCommand command;
    int top = 0, bottom = 0; // rows [top, bottom) it may touch
};

struct Pending {
    unsigned threads = 1;
    bool hold = false;
    std::vector<Recorded> commands;
    long long pixels = 0;
    int top = 0, bottom = 0;
    int band_rows = 0;
};

Pending& pending()
{
    static Pending& p = *new Pending;
    return p;
}

// Rows [top, bottom) and the pixels the command may touch.
void command_extent(const ScreenCommand& c, int& top, int& bottom, long long& pixels)
{
    if (c.kind == ScreenCommand::Kind::blit) {
        top = c.blit.r.dst_y;
        bottom = c.blit.r.dst_y + c.blit.r.height;
        pixels = static_cast<long long>(c.blit.r.width) * c.blit.r.height;
        return;
    }
    const quad_detail::EdgeTable& e = c.quad.edges;
    top = e.first_row;
    bottom = e.end_row;
    double left = c.quad.screen->width, right = 0.0;
    for (int i = 0; i < e.count; ++i) {
        const auto& edge = e.edges[i];
        const double end_x = edge.top_x + edge.slope * (edge.bottom_y - edge.top_y);
        left = std::min({left, edge.top_x, end_x});
        right = std::max({right, edge.top_x, end_x});
    }
    const double width = std::clamp(right, 0.0, static_cast<double>(c.quad.screen->width)) - std::max(left, 0.0);
    pixels = static_cast<long long>(std::max(width, 1.0)) * (bottom - top);
}

void run_rows(const ScreenCommand& c, int y0, int y1)
{
    if (c.kind == ScreenCommand::Kind::blit)
        run_blit_rows(c.blit, y0, y1);
    else
        quad_detail::draw_quad_rows(c.quad, y0, y1);
}

void run_band(void* context, int band)
{
    const Pending& p = *static_cast<const Pending*>(context);
    const int y0 = p.top + band * p.band_rows;
    const int y1 = std::min(y0 + p.band_rows, p.bottom);
    for (const Recorded& r : p.commands)
        if (r.top < y1 && r.bottom > y0)
            run_rows(r.command, std::max(y0, r.top), std::min(y1, r.bottom));
}

} // namespace

void draw_on_screen(const ScreenCommand& command)
{
    Pending& p = pending();
    int top = 0, bottom = 0;
    long long pixels = 0;
    command_extent(command, top, bottom, pixels);
    if (top >= bottom)
        return;
    if (p.threads <= 1 || p.hold) {
        run_rows(command, top, bottom);
        return;
    }
    if (p.commands.size() == MAX_RECORDED)
        core::finish_drawing();
    if (p.commands.capacity() < MAX_RECORDED)
        p.commands.reserve(MAX_RECORDED);
    if (p.commands.empty()) {
        p.top = top;
        p.bottom = bottom;
    }
    p.top = std::min(p.top, top);
    p.bottom = std::max(p.bottom, bottom);
    p.pixels += pixels;
    p.commands.push_back(Recorded{command, top, bottom});
}

void hold_screen_commands(bool hold)
{
    if (hold)
        core::finish_drawing();
    pending().hold = hold;
}

} // namespace rt::display_detail

namespace rt::core {

void finish_drawing()
{
    using namespace display_detail;
    Pending& p = pending();
    if (p.commands.empty())
        return;
    if (p.pixels < SMALL_WORK_PIXELS) {
        for (const Recorded& r : p.commands)
            run_rows(r.command, r.top, r.bottom);
    } else {
        const int rows = p.bottom - p.top;
        const int threads = static_cast<int>(p.threads);
        p.band_rows = std::max(MIN_BAND_ROWS, (rows + threads * BANDS_PER_THREAD - 1) / (threads * BANDS_PER_THREAD));
        const int bands = (rows + p.band_rows - 1) / p.band_rows;
        run_bands(std::min(threads, bands) - 1, bands, &run_band, &p);
    }
    p.commands.clear();
    p.pixels = 0;
}

unsigned default_drawing_threads()
{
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
}

void use_drawing_threads(unsigned threads)
{
    finish_drawing();
    display_detail::pending().threads = threads == 0 ? default_drawing_threads() : threads;
}

unsigned drawing_threads() { return display_detail::pending().threads; }

} // namespace rt::core
