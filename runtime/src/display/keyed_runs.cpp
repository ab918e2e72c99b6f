#include "display/keyed_runs.h"

#include "display/state.h"
#include "display/pixels.h"
#include "display/screen_commands.h"

namespace rt::display {

namespace {

// A row whose runs are on average closer than this is cheaper to blit by
// comparing every pixel.
constexpr int MIN_AVERAGE_RUN_SPACING = 16;

// Parts of one surface whose runs are kept: a sheet's frames, and more than
// any sheet has.
constexpr std::size_t MAX_PART_RUNS = 256;

// The runs of the part of s from (x0, y0), width x height.
void find_runs(KeyedRuns& r, const Surface& s, int x0, int y0, int width, int height)
{
    const std::uint32_t key = s.key & COLOUR_BITS;
    r.first.assign(static_cast<std::size_t>(height) + 1, 0);
    r.runs.clear();
    r.opaque.clear();
    for (int y = 0; y < height; ++y) {
        const std::uint32_t* row = s.row(y0 + y) + x0;
        const std::size_t row_first = r.runs.size(), row_opaque = r.opaque.size();
        int x = 0;
        while (x < width) {
            while (x < width && (row[x] & COLOUR_BITS) == key)
                ++x;
            const int start = x;
            while (x < width && (row[x] & COLOUR_BITS) != key)
                ++x;
            if (x > start)
                r.runs.push_back({y, start, x, static_cast<int>(r.opaque.size())});
            for (int i = start; i < x; ++i)
                r.opaque.push_back(row[i] & COLOUR_BITS);
        }
        const std::size_t count = r.runs.size() - row_first;
        if (count * MIN_AVERAGE_RUN_SPACING > static_cast<std::size_t>(width)) {
            r.runs.resize(row_first);
            r.opaque.resize(row_opaque);
            r.runs.push_back({y, 0, width, -1});
        }
        r.first[static_cast<std::size_t>(y) + 1] = static_cast<std::uint32_t>(r.runs.size());
    }
    r.runs.push_back({height, 0, 0, 0}); // read ahead of the last run, never copied
    r.pixels = s.pixels.data();
    r.x = x0;
    r.y = y0;
    r.width = width;
    r.height = height;
    r.key = key;
    r.valid = true;
}

bool current(const KeyedRuns& r, const Surface& s)
{
    return r.valid && r.pixels == s.pixels.data() && r.key == (s.key & COLOUR_BITS);
}

bool holds(const KeyedRuns& r, int x, int y, int width, int height)
{
    return r.x == x && r.y == y && r.width == width && r.height == height;
}

} // namespace

const KeyedRuns& keyed_runs(const Surface& s)
{
    KeyedRuns& r = s.keyed_runs;
    if (!current(r, s) || !holds(r, 0, 0, s.width, s.height)) {
        finish_drawing(); // a recorded blit may still read the old runs
        find_runs(r, s, 0, 0, s.width, s.height);
    }
    return r;
}

const KeyedRuns* keyed_runs(const Surface& s, int x, int y, int width, int height)
{
    if (x == 0 && y == 0 && width == s.width && height == s.height)
        return &keyed_runs(s);
    for (KeyedRuns& r : s.part_runs)
        if (holds(r, x, y, width, height)) {
            if (!current(r, s)) {
                finish_drawing();
                find_runs(r, s, x, y, width, height);
            }
            return &r;
        }
    if (s.part_runs.size() >= MAX_PART_RUNS)
        return nullptr;
    finish_drawing(); // a recorded blit may read runs that a longer list moves
    s.part_runs.emplace_back();
    find_runs(s.part_runs.back(), s, x, y, width, height);
    return &s.part_runs.back();
}

void forget_keyed_runs(const Surface& s)
{
    s.keyed_runs.valid = false;
    for (KeyedRuns& r : s.part_runs)
        r.valid = false;
}

} // namespace rt::display
