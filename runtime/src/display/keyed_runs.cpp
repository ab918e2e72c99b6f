#include "keyed_runs.h"

#include "pixels.h"

#include <memory>

namespace rt::display_detail {

namespace {

// Never destroyed, so that releasing the display from an exit hook is safe
// whenever static destruction has already begun.
std::vector<std::unique_ptr<KeyedRuns>>& all_runs()
{
    static auto& runs = *new std::vector<std::unique_ptr<KeyedRuns>>;
    return runs;
}

// A row whose runs are on average closer than this is cheaper to blit by
// comparing every pixel.
constexpr int MIN_AVERAGE_RUN_SPACING = 16;

void find_runs(KeyedRuns& r, const core::Surface& s)
{
    const std::uint32_t key = s.key & COLOUR_BITS;
    r.first.assign(static_cast<std::size_t>(s.height) + 1, 0);
    r.mixed.assign(static_cast<std::size_t>(s.height), 0);
    r.runs.clear();
    for (int y = 0; y < s.height; ++y) {
        const std::uint32_t* row = s.row(y);
        const std::size_t row_first = r.runs.size();
        int x = 0;
        while (x < s.width) {
            while (x < s.width && (row[x] & COLOUR_BITS) == key)
                ++x;
            const int start = x;
            while (x < s.width && (row[x] & COLOUR_BITS) != key)
                ++x;
            if (x > start)
                r.runs.push_back({start, x - start});
        }
        const std::size_t count = r.runs.size() - row_first;
        if (count * MIN_AVERAGE_RUN_SPACING > static_cast<std::size_t>(s.width)) {
            r.mixed[static_cast<std::size_t>(y)] = 1;
            r.runs.resize(row_first);
        }
        r.first[static_cast<std::size_t>(y) + 1] = static_cast<std::uint32_t>(r.runs.size());
    }
    r.pixels = s.pixels.data();
    r.width = s.width;
    r.height = s.height;
    r.key = key;
    r.valid = true;
}

} // namespace

const KeyedRuns& keyed_runs(int n, const core::Surface& s)
{
    auto& runs = all_runs();
    if (static_cast<std::size_t>(n) >= runs.size())
        runs.resize(static_cast<std::size_t>(n) + 1);
    auto& slot = runs[static_cast<std::size_t>(n)];
    if (!slot)
        slot = std::make_unique<KeyedRuns>();
    KeyedRuns& r = *slot;
    if (!r.valid || r.pixels != s.pixels.data() || r.width != s.width || r.height != s.height ||
        r.key != (s.key & COLOUR_BITS)) {
        core::finish_drawing(); // a recorded blit may still read the old runs
        find_runs(r, s);
    }
    return r;
}

void forget_keyed_runs(int n)
{
    auto& runs = all_runs();
    if (n >= 0 && static_cast<std::size_t>(n) < runs.size() && runs[static_cast<std::size_t>(n)])
        runs[static_cast<std::size_t>(n)]->valid = false;
}

void forget_all_keyed_runs() { all_runs().clear(); }

} // namespace rt::display_detail
