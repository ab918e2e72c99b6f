// A run is open from the moment it is posted until the calling thread has no
// band left to take. Workers join only while it is open, and the calling
// thread waits only for those that joined: a worker the system has not yet
// given a core never holds up a run it arrives too late for.
#include "display/band_workers.h"

namespace rt::display {

BandWorkers::~BandWorkers()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        ++generation_;
    }
    wake_.notify_all();
    for (std::thread& t : threads_)
        t.join();
}

void BandWorkers::run(int helpers, int bands, BandJob job, void* context)
{
    if (helpers <= 0 || bands <= 1) {
        for (int b = 0; b < bands; ++b)
            job(context, b, 0);
        return;
    }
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
    take_bands(0);
    std::unique_lock<std::mutex> lock(mutex_);
    open_ = false;
    done_.wait(lock, [&] { return finished_ == joined_; });
}

void BandWorkers::start(int helpers)
{
    threads_.reserve(static_cast<std::size_t>(helpers));
    while (static_cast<int>(threads_.size()) < helpers) {
        const int index = static_cast<int>(threads_.size());
        threads_.emplace_back([this, index] { serve(index); });
    }
}

// job_, context_ and bands_ are only written while no thread takes bands.
void BandWorkers::take_bands(int worker)
{
    for (int b = next_.fetch_add(1, std::memory_order_relaxed); b < bands_;
         b = next_.fetch_add(1, std::memory_order_relaxed))
        job_(context_, b, worker);
}

void BandWorkers::serve(int index)
{
    std::unique_lock<std::mutex> lock(mutex_);
    unsigned seen = 0;
    for (;;) {
        wake_.wait(lock, [&] { return generation_ != seen; });
        seen = generation_;
        if (stopping_)
            return;
        if (!open_ || index >= helpers_)
            continue;
        ++joined_;
        lock.unlock();
        take_bands(index + 1);
        lock.lock();
        if (++finished_ == joined_ && !open_)
            done_.notify_one();
    }
}

} // namespace rt::display
