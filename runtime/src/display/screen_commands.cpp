#include "display/screen_commands.h"

#include "display/state.h"
#include "display/band_workers.h"
#include "platform/platform.h"

#include <algorithm>
#include <type_traits>
#include <vector>


namespace rt::display {

namespace {

// Below this much recorded work, counted in filtered quad pixels, waking the
// workers costs more than it saves.
constexpr long long SMALL_WORK = 64 * 1024;
// What a pixel of a fill or a copy costs beside one of a quad: these run at
// the speed of memory, which more threads share rather than multiply.
constexpr long long FILL_PIXELS_PER_UNIT = 32;
constexpr long long COPY_PIXELS_PER_UNIT = 24;
// A blit or figure below this much work (a sprite of some thousand pixels)
// is drawn at once when nothing waits before it.
constexpr long long SMALL_BLIT_WORK = 16 * 1024 / COPY_PIXELS_PER_UNIT;
// Bands are never thinner than this, so each thread writes whole stretches of memory.
constexpr int MIN_BAND_ROWS = 8;
// Commands recorded before they are carried out regardless: the list is made
// once at this size and never grows, so no frame allocates.
constexpr std::size_t MAX_RECORDED = 2048;
// Bytes of screen a band holds when one thread carries out the commands:
// about what a core's own cache keeps.
constexpr long long CACHED_BAND_BYTES = 256 * 1024;
// Bands per thread: more than one evens out bands of unequal work.
constexpr int BANDS_PER_THREAD = 4;

// Bytes of recorded text held at once: made once at this size, never grown.
constexpr std::size_t MAX_TEXT_BYTES = 64 * 1024;

ScreenCommands& pending() { return screen_commands(); }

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

void extent(const Figure& f, int& top, int& bottom, long long& work)
{
    figure_extent(f, *pending().screen, top, bottom, work);
}

void run_whole(ScreenCommands&, const BlitPlan& b, int y0, int y1) { run_blit_rows(b, y0, y1); }
void run_whole(ScreenCommands& p, const QuadPlan& q, int y0, int y1) { draw_quad_rows(q, y0, y1, p.columns[0]); }
void run_whole(ScreenCommands& p, const Figure& f, int y0, int y1) { draw_figure_rows(*p.screen, f, y0, y1); }

void run_rows(const ScreenCommands& p, const RecordedCommand& c, int y0, int y1, ColumnTable& columns)
{
    switch (c.kind) {
    case RecordedCommand::Kind::blit: run_blit_rows(p.blits[c.index], y0, y1); return;
    case RecordedCommand::Kind::quad: draw_quad_rows(p.quads[c.index], y0, y1, columns); return;
    case RecordedCommand::Kind::figure: draw_figure_rows(*p.screen, p.figures[c.index], y0, y1); return;
    }
}

void run_band(void* data, int band, int worker)
{
    ScreenCommands& p = *static_cast<ScreenCommands*>(data);
    const int y0 = p.top + band * p.band_rows;
    const int y1 = std::min(y0 + p.band_rows, p.bottom);
    ColumnTable& columns = p.columns[static_cast<std::size_t>(worker)];
    for (const RecordedCommand& r : p.commands)
        if (r.top < y1 && r.bottom > y0)
            run_rows(p, r, std::max(y0, r.top), std::min(y1, r.bottom), columns);
}

template <class T>
std::uint32_t keep(std::vector<T>& list, const T& item)
{
    if (list.capacity() < MAX_RECORDED)
        list.reserve(MAX_RECORDED);
    list.push_back(item);
    return static_cast<std::uint32_t>(list.size() - 1);
}

// Copies a recorded figure's text where it lasts until the figure is carried
// out; false when the text cannot be held, the figure then being drawn at once.
bool keep_text(ScreenCommands& p, Figure& f)
{
    if (f.shape != Figure::Shape::text)
        return true;
    if (f.length > MAX_TEXT_BYTES)
        return false;
    if (p.text.capacity() < MAX_TEXT_BYTES)
        p.text.reserve(MAX_TEXT_BYTES);
    if (p.text.size() + f.length > MAX_TEXT_BYTES)
        finish_drawing();
    const std::size_t at = p.text.size();
    p.text.insert(p.text.end(), f.chars, f.chars + f.length);
    f.chars = p.text.data() + at;
    return true;
}

template <class Plan>
void draw_or_record(const Plan& plan)
{
    keep_presented_screen(ScreenChange::drawn);
    ScreenCommands& p = pending();
    if (p.threads <= 1 || p.hold) {
        run_whole(p, plan, 0, p.screen->height);
        return;
    }
    int top = 0, bottom = 0;
    long long work = 0;
    extent(plan, top, bottom, work);
    if (top >= bottom)
        return;
    p.frame_work += work - RECORDING_WORK;
    // In a frame that the last one shows to be too little work for more than
    // one thread, and, with nothing recorded before it, for a small blit or
    // figure, drawing at once costs less than recording.
    const bool small = !std::is_same_v<Plan, QuadPlan> && work < SMALL_BLIT_WORK;
    if (!p.banding || (small && p.commands.empty())) {
        run_whole(p, plan, top, bottom);
        return;
    }
    if (p.commands.size() == MAX_RECORDED)
        finish_drawing();
    RecordedCommand r;
    r.top = top;
    r.bottom = bottom;
    if constexpr (std::is_same_v<Plan, BlitPlan>) {
        r.kind = RecordedCommand::Kind::blit;
        r.index = keep(p.blits, plan);
    } else if constexpr (std::is_same_v<Plan, QuadPlan>) {
        r.kind = RecordedCommand::Kind::quad;
        r.index = keep(p.quads, plan);
    } else {
        Figure f = plan;
        if (!keep_text(p, f)) {
            finish_drawing();
            run_whole(p, plan, top, bottom);
            return;
        }
        r.kind = RecordedCommand::Kind::figure;
        r.index = keep(p.figures, f);
    }
    if (p.commands.empty()) {
        p.top = top;
        p.bottom = bottom;
    }
    p.top = std::min(p.top, top);
    p.bottom = std::max(p.bottom, bottom);
    p.work += work;
    keep(p.commands, r);
}

} // namespace

void draw_on_screen(const BlitPlan& blit) { draw_or_record(blit); }
void draw_on_screen(const QuadPlan& quad) { draw_or_record(quad); }
void draw_on_screen(const Figure& figure) { draw_or_record(figure); }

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
        // On the calling thread alone, in bands that stay in its cache from
        // the first command that writes them to the last.
        const long long row_bytes = static_cast<long long>(p.screen->pitch) * 4;
        p.band_rows = static_cast<int>(std::max<long long>(MIN_BAND_ROWS, CACHED_BAND_BYTES / std::max(row_bytes, 1LL)));
        const int bands = (p.bottom - p.top + p.band_rows - 1) / p.band_rows;
        for (int b = 0; b < bands; ++b)
            run_band(&p, b, 0);
    } else {
        const int rows = p.bottom - p.top;
        // No more threads than the work keeps busy: each one past the first
        // is worth waking only for as much work again.
        const int threads = static_cast<int>(std::clamp<long long>(p.work / SMALL_WORK + 1, 1, p.threads));
        p.band_rows = std::max(MIN_BAND_ROWS, (rows + threads * BANDS_PER_THREAD - 1) / (threads * BANDS_PER_THREAD));
        const int bands = (rows + p.band_rows - 1) / p.band_rows;
        if (!p.workers)
            p.workers = std::make_unique<BandWorkers>();
        p.workers->run(std::min(threads, bands) - 1, bands, &run_band, &p);
    }
    p.commands.clear();
    p.blits.clear();
    p.quads.clear();
    p.figures.clear();
    p.text.clear();
    p.work = 0;
}

void finish_frame()
{
    finish_drawing();
    ScreenCommands& p = pending();
    // A second thread takes half the work off the first: worth it when that
    // half pays for waking it.
    p.banding = p.frame_work >= 2 * SMALL_WORK;
    p.frame_work = 0;
}

unsigned default_drawing_threads()
{
#if defined(__EMSCRIPTEN__)
    return 1;
#else
    // At most eight, so that a large shared machine keeps cores for others.
    return std::clamp(platform::processor_count(), 1u, 8u);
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
    p.banding = true;
    p.frame_work = 0;
    p.columns.resize(p.threads);
}

unsigned drawing_threads() { return pending().threads; }

} // namespace rt::display
