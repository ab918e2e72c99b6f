// The opaque runs of keyed sprites: for each row, where the pixels that are
// not the key colour lie, and those pixels themselves, one run after another
// without the alpha byte. A keyed blit then copies those stretches from one
// block of memory and never reads the screen under them. Each sprite keeps
// its own runs; they are found on the first keyed blit after the sprite was
// made or drawn on, and kept until it changes again.
#pragma once

#include <cstdint>
#include <vector>

namespace rt::display {

struct Surface;

struct KeyedRuns {
    // Columns [start, end) of source row `row`. Their pixels are opaque[from]
    // onwards; a row with too many short runs is one run with from = -1,
    // compared pixel by pixel with the key on the sprite itself, which is
    // cheaper there than one copy per run.
    struct Run {
        int row;
        int start, end;
        int from;
    };
    // What the runs were found for: a change of any of these finds them anew.
    // Rows and columns count from (x, y), the top-left of the part of the
    // surface they were found for (the whole surface, or a part of a sheet).
    const std::uint32_t* pixels = nullptr;
    int x = 0, y = 0, width = 0, height = 0;
    std::uint32_t key = 0;
    bool valid = false;
    // All runs, row after row, and one more past the last, so that a loop may
    // read the run after the one it copies. Row y's runs are
    // runs[first[y]] .. runs[first[y + 1] - 1].
    std::vector<std::uint32_t> first;
    std::vector<Run> runs;
    // The pixels of the copied runs, run after run, without the alpha byte.
    std::vector<std::uint32_t> opaque;

    KeyedRuns() = default;
    KeyedRuns(KeyedRuns&&) = default;
    KeyedRuns& operator=(KeyedRuns&&) = default;
    // A copied surface finds its own runs when first blitted.
    KeyedRuns(const KeyedRuns&) {}
    KeyedRuns& operator=(const KeyedRuns&)
    {
        valid = false;
        return *this;
    }
};

// The runs of surface s, found anew when stale.
const KeyedRuns& keyed_runs(const Surface& s);

// The runs of the part of s with its top-left at (x, y), of width x height
// (within s), found anew when stale; null when s keeps the runs of as many
// parts as it may, the part then to be blitted by comparing every pixel.
const KeyedRuns* keyed_runs(const Surface& s, int x, int y, int width, int height);

// The pixels of s are about to change: its runs are found anew when next needed.
void forget_keyed_runs(const Surface& s);

} // namespace rt::display
