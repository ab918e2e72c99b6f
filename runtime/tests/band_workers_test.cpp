// The pool that draws bands: every band of every run is taken exactly once and
// is finished when the run returns, whether the workers are still watching for
// work when it is posted or have gone to sleep, and the pool ends cleanly in
// either state.
#include "display/band_workers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

using rt::display::BandWorkers;

// Longer than a worker watches for the next run, so that it sleeps.
constexpr auto ASLEEP = std::chrono::milliseconds(3);

struct Tally {
    std::vector<std::atomic<int>> taken;
    std::vector<int> written; // plain stores, read by the caller once the run returns
    std::chrono::microseconds band_time{0};
    explicit Tally(int bands) : taken(bands), written(bands, 0) {}
};

void count_band(void* context, int band, int)
{
    auto& t = *static_cast<Tally*>(context);
    if (t.band_time.count() > 0)
        std::this_thread::sleep_for(t.band_time);
    t.taken[band].fetch_add(1, std::memory_order_relaxed);
    t.written[band] = band + 1;
}

void expect_each_band_once(const Tally& t, int run)
{
    for (std::size_t b = 0; b < t.taken.size(); ++b) {
        EXPECT_EQ(t.taken[b].load(), 1) << "band " << b << " of run " << run;
        EXPECT_EQ(t.written[b], static_cast<int>(b) + 1) << "band " << b << " of run " << run;
    }
}

TEST(BandWorkers, EveryBandRunsOnceWhateverTheGapBetweenRuns)
{
    struct Case {
        int helpers, bands;
        std::chrono::microseconds gap;
    };
    const Case cases[] = {
        {1, 2, std::chrono::microseconds(0)},   {1, 64, std::chrono::microseconds(0)},
        {3, 5, std::chrono::microseconds(200)}, {7, 64, std::chrono::microseconds(0)},
        {7, 3, ASLEEP},                         {3, 64, ASLEEP},
    };
    for (const Case& c : cases) {
        BandWorkers pool;
        for (int run = 0; run < 20; ++run) {
            Tally t(c.bands);
            pool.run(c.helpers, c.bands, &count_band, &t);
            expect_each_band_once(t, run);
            std::this_thread::sleep_for(c.gap);
        }
    }
}

TEST(BandWorkers, TheCallerWaitsForBandsThatOutlastItsWatch)
{
    BandWorkers pool;
    for (int run = 0; run < 3; ++run) {
        Tally t(8);
        t.band_time = std::chrono::duration_cast<std::chrono::microseconds>(ASLEEP);
        pool.run(3, 8, &count_band, &t);
        expect_each_band_once(t, run);
    }
}

TEST(BandWorkers, ThePoolEndsWhileItsWorkersWatchOrSleep)
{
    for (bool sleeping : {false, true}) {
        BandWorkers pool;
        Tally t(16);
        pool.run(4, 16, &count_band, &t);
        if (sleeping)
            std::this_thread::sleep_for(ASLEEP);
        expect_each_band_once(t, 0);
    } // each pool's destructor must return
}

} // namespace
