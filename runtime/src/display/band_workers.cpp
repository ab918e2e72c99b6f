#include "display/band_workers.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace rt::display_detail {

namespace {

class Workers {
public:
    void run(int helpers, int bands, BandJob job, void* context)
    {
        start(helpers);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            job_ = job;
            context_ = context;
            bands_ = bands;
            next_.store(0, std::memory_order_relaxed);
            active_ = helpers;
            working_ = helpers;
            ++generation_;
        }
        wake_.notify_all();
        take_bands(job, context, bands);
        // Every worker checks in before the next run may reuse the job's fields.
        std::unique_lock<std::mutex> lock(mutex_);
        done_.wait(lock, [&] { return working_ == 0; });
    }

private:
    void start(int helpers)
    {
        while (static_cast<int>(threads_.size()) < helpers) {
            const int index = static_cast<int>(threads_.size());
            threads_.emplace_back([this, index, seen = generation_] { serve(index, seen); });
        }
    }

    void take_bands(BandJob job, void* context, int bands)
    {
        for (int b = next_.fetch_add(1, std::memory_order_relaxed); b < bands;
             b = next_.fetch_add(1, std::memory_order_relaxed))
            job(context, b);
    }

    void serve(int index, unsigned seen)
    {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            wake_.wait(lock, [&] { return generation_ != seen; });
            seen = generation_;
            if (index >= active_)
                continue;
            const BandJob job = job_;
            void* const context = context_;
            const int bands = bands_;
            lock.unlock();
            take_bands(job, context, bands);
            lock.lock();
            if (--working_ == 0)
                done_.notify_one();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_, done_;
    std::vector<std::thread> threads_;
    unsigned generation_ = 0;
    int active_ = 0;  // workers taking part in the current run
    int working_ = 0; // of those, the ones not yet done
    BandJob job_ = nullptr;
    void* context_ = nullptr;
    int bands_ = 0;
    std::atomic<int> next_{0};
};

// Never destroyed: its threads wait for work until the process ends.
Workers& workers()
{
    static Workers& w = *new Workers;
    return w;
}

} // namespace

void run_bands(int helpers, int bands, BandJob job, void* context)
{
    if (helpers <= 0 || bands <= 1) {
        for (int b = 0; b < bands; ++b)
            job(context, b);
        return;
    }
    workers().run(helpers, bands, job, context);
}

} // namespace rt::display_detail
