#include "display/band_workers.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace rt::display_detail {

namespace {

// A run is open from the moment it is posted until the calling thread has
// no band left to take. Workers join only while it is open, and the calling
// thread waits only for those that joined: a worker the system has not yet
// given a core never holds up a run it arrives too late for.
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
            helpers_ = helpers;
            joined_ = 0;
            finished_ = 0;
            open_ = true;
            ++generation_;
        }
        wake_.notify_all();
        take_bands(job, context, bands);
        std::unique_lock<std::mutex> lock(mutex_);
        open_ = false;
        done_.wait(lock, [&] { return finished_ == joined_; });
    }

private:
    void start(int helpers)
    {
        while (static_cast<int>(threads_.size()) < helpers) {
            const int index = static_cast<int>(threads_.size());
            threads_.emplace_back([this, index] { serve(index); });
        }
    }

    void take_bands(BandJob job, void* context, int bands)
    {
        for (int b = next_.fetch_add(1, std::memory_order_relaxed); b < bands;
             b = next_.fetch_add(1, std::memory_order_relaxed))
            job(context, b);
    }

    void serve(int index)
    {
        std::unique_lock<std::mutex> lock(mutex_);
        unsigned seen = 0;
        for (;;) {
            wake_.wait(lock, [&] { return generation_ != seen; });
            seen = generation_;
            if (!open_ || index >= helpers_)
                continue;
            ++joined_;
            const BandJob job = job_;
            void* const context = context_;
            const int bands = bands_;
            lock.unlock();
            take_bands(job, context, bands);
            lock.lock();
            if (++finished_ == joined_ && !open_)
                done_.notify_one();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_, done_;
    std::vector<std::thread> threads_;
    unsigned generation_ = 0;
    bool open_ = false;
    int helpers_ = 0;  // workers that may take part in the current run
    int joined_ = 0;   // workers that joined it
    int finished_ = 0; // of those, the ones done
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
