#include "display/screen_commands.h"

#include "display/state.h"
#include "display/band_workers.h"
#include "display/pending_drawing.h"
#include "display/pixel_loops.h"
#include "platform/platform.h"

#include <algorithm>
#include <thread>
#include <vector>


namespace rt::display {

namespace {

// Below this much recorded work, counted in filtered quad pixels, waking the
// workers costs more than it saves.
constexpr long long SMALL_WORK = 64 * 1024;
// Bands are never thinner than this, so each thread writes whole stretches of memory.
constexpr int MIN_BAND_ROWS = 8;
// Commands recorded before they are carried out regardless: the list is made
// once at this size and never grows, so no frame allocates.
constexpr std::size_t MAX_RECORDED = 2048;
// Bytes of recorded commands and the bytes they point at (text) held at once,
// of which one command's bytes may be at most MAX_EXTRA_BYTES: made once at
// this size, never grown.
constexpr std::size_t MAX_STORE_BYTES = 1024 * 1024;
constexpr std::size_t MAX_EXTRA_BYTES = 64 * 1024;
// Bands of rows a waiting clear's cover holds before it stops growing (a
// screen of tiles takes one for each row of them).
constexpr std::size_t MAX_COVER_BANDS = 256;
// Bytes of screen a band holds when one thread carries out the commands:
// about what a core's own cache keeps.
constexpr long long CACHED_BAND_BYTES = 256 * 1024;
// Bands per thread: more than one evens out bands of unequal work.
constexpr int BANDS_PER_THREAD = 4;

ScreenCommands& pending() { return screen_commands(); }

void run_band(void* data, int band, int worker)
{
    ScreenCommands& p = *static_cast<ScreenCommands*>(data);
    const int y0 = p.top + band * p.band_rows;
    const int y1 = std::min(y0 + p.band_rows, p.bottom);
    ColumnTable& columns = p.columns[static_cast<std::size_t>(worker)];
    const std::uint32_t end = p.band_starts[static_cast<std::size_t>(band) + 1];
    for (std::uint32_t k = p.band_starts[static_cast<std::size_t>(band)]; k < end; ++k) {
        const RecordedCommand& r = p.commands[p.band_commands[k]];
        r.draw(p.store.data() + r.at, *p.screen, std::max(y0, r.top), std::min(y1, r.bottom), columns);
    }
}

// Lists, band by band of p.band_rows rows from p.top, the commands that touch
// the band, each band's in the order they were recorded.
void sort_into_bands(ScreenCommands& p, int bands)
{
    auto first_band = [&](const RecordedCommand& r) { return static_cast<std::size_t>((r.top - p.top) / p.band_rows); };
    auto last_band = [&](const RecordedCommand& r) { return static_cast<std::size_t>((r.bottom - 1 - p.top) / p.band_rows); };
    // Made once at their largest: a frame with more bands or more commands than
    // the last would otherwise allocate.
    if (p.band_starts.capacity() == 0) {
        p.band_starts.reserve(static_cast<std::size_t>(p.screen->height / MIN_BAND_ROWS) + 2);
        p.band_commands.reserve(MAX_RECORDED * 2);
    }
    p.band_starts.assign(static_cast<std::size_t>(bands) + 1, 0);
    for (const RecordedCommand& r : p.commands)
        for (std::size_t b = first_band(r), last = last_band(r); b <= last; ++b)
            ++p.band_starts[b + 1];
    for (std::size_t b = 1; b <= static_cast<std::size_t>(bands); ++b)
        p.band_starts[b] += p.band_starts[b - 1];
    p.band_commands.resize(p.band_starts.back());
    // Fills each band's list from its start, which then stands at the next band's.
    for (std::uint32_t i = 0; i < p.commands.size(); ++i)
        for (std::size_t b = first_band(p.commands[i]), last = last_band(p.commands[i]); b <= last; ++b)
            p.band_commands[p.band_starts[b]++] = i;
    for (std::size_t b = static_cast<std::size_t>(bands); b > 0; --b)
        p.band_starts[b] = p.band_starts[b - 1];
    p.band_starts[0] = 0;
}

} // namespace

std::byte* record_command(RecordedCommand::DrawRows draw, std::size_t size, std::size_t align, std::size_t extra,
                          const Extent& e)
{
    ScreenCommands& p = pending();
    if (extra > MAX_EXTRA_BYTES)
        return nullptr;
    if (p.commands.capacity() < MAX_RECORDED) {
        p.commands.reserve(MAX_RECORDED);
        p.store.reserve(MAX_STORE_BYTES);
    }
    std::size_t at = (p.store.size() + align - 1) / align * align;
    if (p.commands.size() == MAX_RECORDED || at + size + extra > MAX_STORE_BYTES) {
        finish_drawing();
        at = 0;
    }
    p.store.resize(at + size + extra);
    if (p.commands.empty()) {
        p.top = e.top;
        p.bottom = e.bottom;
    }
    p.top = std::min(p.top, e.top);
    p.bottom = std::max(p.bottom, e.bottom);
    p.work += e.work;
    p.commands.push_back({draw, static_cast<std::uint32_t>(at), e.top, e.bottom});
    return p.store.data() + at;
}

void ClearCover::start()
{
    // Made once at their largest, so that no frame allocates.
    if (bands.capacity() < MAX_COVER_BANDS) {
        bands.reserve(MAX_COVER_BANDS);
        next.reserve(MAX_COVER_BANDS);
    }
    waiting = open = true;
    bands.clear();
}

bool ClearCover::add(const ClipRect& r)
{
    const int a = r.dst_y, b = r.dst_y + r.height, x0 = r.dst_x, x1 = r.dst_x + r.width;
    next.clear();
    bool too_many = false;
    auto keep = [&](int top, int bottom, int left, int right) {
        if (top >= bottom)
            return;
        if (!next.empty() && next.back().bottom == top && next.back().left == left && next.back().right == right)
            next.back().bottom = bottom;
        else if (next.size() < MAX_COVER_BANDS)
            next.push_back({top, bottom, left, right});
        else
            too_many = true;
    };
    int y = a; // the rect's rows above y are placed
    for (const Band& band : bands) {
        if (band.bottom <= a) {
            keep(band.top, band.bottom, band.left, band.right);
            continue;
        }
        keep(band.top, std::min(band.bottom, a), band.left, band.right);
        const int gap_end = std::min(b, std::max(band.top, a));
        if (y < gap_end) {
            keep(y, gap_end, x0, x1);
            y = gap_end;
        }
        const int in_top = std::max(band.top, a), in_bottom = std::min(band.bottom, b);
        if (in_top < in_bottom) {
            if (x0 > band.right || x1 < band.left)
                return false;
            keep(in_top, in_bottom, std::min(band.left, x0), std::max(band.right, x1));
            y = in_bottom;
        }
        keep(std::max(band.top, b), band.bottom, band.left, band.right);
    }
    keep(y, b, x0, x1);
    if (too_many)
        return false;
    std::swap(bands, next);
    return true;
}

void ClearCover::stretch(int y, int& left, int& right) const
{
    left = right = 0;
    for (const Band& band : bands)
        if (band.top <= y && y < band.bottom) {
            left = band.left;
            right = band.right;
        }
}

// As the fill of the whole screen it stands for, so that it weighs the same.
void ScreenClear::extent(const Surface& target, Extent& out) const { whole.extent(target, out); }

void ScreenClear::rows(Surface& target, int y0, int y1, ColumnTable&) const
{
    const RowLoops& ops = pixel_loops().rows;
    const std::size_t width = static_cast<std::size_t>(target.width);
    const std::uint32_t value = whole.value;
    // Rows nothing covers, in one go where they are contiguous in memory.
    auto fill_rows = [&](int from, int to) {
        if (target.pitch == target.width) {
            ops.fill(target.row(from), width * static_cast<std::size_t>(to - from), value);
            return;
        }
        for (int row = from; row < to; ++row)
            ops.fill(target.row(row), width, value);
    };
    int y = y0;
    for (const ClearCover::Band& band : cover->bands) {
        if (band.bottom <= y)
            continue;
        if (band.top >= y1)
            break;
        if (band.top > y)
            fill_rows(y, band.top);
        const int end = std::min(band.bottom, y1);
        if (band.left > 0 || band.right < target.width)
            for (int row = std::max(y, band.top); row < end; ++row) {
                if (band.left > 0)
                    ops.fill(target.row(row), static_cast<std::size_t>(band.left), value);
                if (band.right < target.width)
                    ops.fill(target.row(row) + band.right, width - static_cast<std::size_t>(band.right), value);
            }
        y = end;
    }
    if (y < y1)
        fill_rows(y, y1);
}

void clear_screen(std::uint32_t value)
{
    ScreenCommands& p = pending();
    BlitPlan fill;
    if (!plan_fill(*p.screen, 0, 0, p.screen->width, p.screen->height, value, fill))
        return;
    const ScreenClear clear{fill, &p.clear};
    Extent e;
    clear.extent(*p.screen, e);
    // A small screen is cleared at once, as any small fill is.
    if (p.hold || !p.commands.empty() || e.work < SMALL_COMMAND_WORK) {
        draw_command(*p.screen, fill);
        return;
    }
    if (state().presented_is_screen)
        keep_presented_screen(ScreenChange::drawn);
    p.clear.start();
    p.frame_work += e.work - RECORDING_WORK;
    record(p, *p.screen, clear, e);
}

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
        sort_into_bands(p, bands);
        for (int b = 0; b < bands; ++b)
            run_band(&p, b, 0);
    } else {
        const int rows = p.bottom - p.top;
        // No more threads than the work keeps busy: each one past the first
        // is worth waking only for as much work again.
        const int threads = static_cast<int>(std::clamp<long long>(p.work / SMALL_WORK + 1, 1, p.threads));
        p.band_rows = std::max(MIN_BAND_ROWS, (rows + threads * BANDS_PER_THREAD - 1) / (threads * BANDS_PER_THREAD));
        const int bands = (rows + p.band_rows - 1) / p.band_rows;
        sort_into_bands(p, bands);
        if (!p.workers)
            p.workers = std::make_unique<BandWorkers>();
        p.workers->run(std::min(threads, bands) - 1, bands, &run_band, &p);
    }
    p.commands.clear();
    p.store.clear();
    p.work = 0;
    p.clear.waiting = p.clear.open = false;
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
