/*
 * Scans a sprite's rows into stretches of non-key pixels and caches them inside the surface
 * itself. keyed_runs compares the cached buffer address, size and key with the surface's and
 * rescans on a mismatch. Pixels changed in place alter none of these, so code that draws on a
 * surface must call forget_keyed_runs.
 */
#include "display/keyed_runs.h"

#include "display/state.h"
#include "display/pixels.h"
#include "display/screen_commands.h"

namespace rt::display {

namespace {

// A row whose runs are on average closer than this is cheaper to blit by
// comparing every pixel.
constexpr int MIN_AVERAGE_RUN_SPACING = 16;

void find_runs(KeyedRuns& r, const Surface& s)
{
    const std::uint32_t key = s.key & COLOUR_BITS;
    r.first.assign(static_cast<std::size_t>(s.height) + 1, 0);
    r.runs.clear();
    r.opaque.clear();
    for (int y = 0; y < s.height; ++y) {
        const std::uint32_t* row = s.row(y);
        const std::size_t row_first = r.runs.size(), row_opaque = r.opaque.size();
        int x = 0;
        while (x < s.width) {
            while (x < s.width && (row[x] & COLOUR_BITS) == key)
                ++x;
            const int start = x;
            while (x < s.width && (row[x] & COLOUR_BITS) != key)
                ++x;
            if (x > start)
                r.runs.push_back({y, start, x, static_cast<int>(r.opaque.size())});
            for (int i = start; i < x; ++i)
                r.opaque.push_back(row[i] & COLOUR_BITS);
        }
        const std::size_t count = r.runs.size() - row_first;
        // At width 64, 4 runs give 64 and are kept; 5 give 80, so the row's runs and copied pixels
        // are rolled back and one run with from = -1 replaces them.
        if (count * MIN_AVERAGE_RUN_SPACING > static_cast<std::size_t>(s.width)) {
            r.runs.resize(row_first);
            r.opaque.resize(row_opaque);
            r.runs.push_back({y, 0, s.width, -1});
        }
        r.first[static_cast<std::size_t>(y) + 1] = static_cast<std::uint32_t>(r.runs.size());
    }
    // Pushed after first is filled, so first[height] does not count it.
    r.runs.push_back({s.height, 0, 0, 0}); // read ahead of the last run, never copied
    r.pixels = s.pixels.data();
    r.width = s.width;
    r.height = s.height;
    r.key = key;
    r.valid = true;
}

} // namespace

const KeyedRuns& keyed_runs(const Surface& s)
{
    KeyedRuns& r = s.keyed_runs;
    if (!r.valid || r.pixels != s.pixels.data() || r.width != s.width || r.height != s.height ||
        r.key != (s.key & COLOUR_BITS)) {
        finish_drawing(); // a recorded blit may still read the old runs
        find_runs(r, s);
    }
    return r;
}

// Only the flag drops; the vectors stay whole for recorded blits until keyed_runs has finished
// drawing.
void forget_keyed_runs(const Surface& s) { s.keyed_runs.valid = false; }

} // namespace rt::display
