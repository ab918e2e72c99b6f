// A run is open from the moment it is posted until the calling thread has no
// band left to take. Workers join only while it is open, and the calling
// thread waits only for those that joined: a worker the system has not yet
// given a core never holds up a run it arrives too late for.
#include "display/band_workers.h"

#include <chrono>


namespace rt::display {

namespace {

// How long a thread watches before it sleeps: about the longest gap a frame
// leaves between two points where its drawing is needed.
constexpr auto WATCH_TIME = std::chrono::microseconds(1000);

// True as soon as done() holds, false if it still does not after WATCH_TIME.
template <class Done>
bool watch(Done done)
{
    const auto until = std::chrono::steady_clock::now() + WATCH_TIME;
    for (;;) {
        if (done())
            return true;
        if (std::chrono::steady_clock::now() >= until)
            return false;
        // Gives the core to any other thread that is ready, so that watching
        // threads cost little on a machine with more threads than cores.
        std::this_thread::yield();
    }
}

} // namespace

BandWorkers::~BandWorkers()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        generation_.fetch_add(1, std::memory_order_release);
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
    bool wake = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        job_ = job;
        context_ = context;
        bands_ = bands;
        sharing_ = helpers + 1;
        for (int w = 0; w < sharing_; ++w) {
            const long long first = static_cast<long long>(w) * bands / sharing_;
            shares_[w].next.store(static_cast<int>(first), std::memory_order_relaxed);
            shares_[w].end = static_cast<int>(static_cast<long long>(w + 1) * bands / sharing_);
        }
        helpers_ = helpers;
        joined_ = 0;
        finished_.store(0, std::memory_order_relaxed);
        open_ = true;
        generation_.fetch_add(1, std::memory_order_release);
        // Watching workers see the new generation without being woken.
        wake = sleeping_ > 0;
    }
    if (wake)
        wake_.notify_all();
    take_bands(0);
    int joined = 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        open_ = false;
        joined = joined_;
    }
    if (watch([&] { return finished_.load(std::memory_order_acquire) == joined; }))
        return;
    std::unique_lock<std::mutex> lock(mutex_);
    caller_sleeping_ = true;
    done_.wait(lock, [&] { return finished_.load(std::memory_order_acquire) == joined; });
    caller_sleeping_ = false;
}

void BandWorkers::start(int helpers)
{
    // No thread takes bands between runs, so the shares may be made anew.
    if (share_count_ < helpers + 1) {
        shares_ = std::make_unique<Share[]>(static_cast<std::size_t>(helpers) + 1);
        share_count_ = helpers + 1;
    }
    threads_.reserve(static_cast<std::size_t>(helpers));
    while (static_cast<int>(threads_.size()) < helpers) {
        const int index = static_cast<int>(threads_.size());
        threads_.emplace_back([this, index] { serve(index); });
    }
}

// job_, context_, bands_, sharing_ and the shares' ends are only written
// while no thread takes bands. Every band is handed out once, by the
// fetch_add on its share's next.
void BandWorkers::take_bands(int worker)
{
    for (int k = 0; k < sharing_; ++k) {
        Share& share = shares_[(worker + k) % sharing_];
        for (int b = share.next.fetch_add(1, std::memory_order_relaxed); b < share.end;
             b = share.next.fetch_add(1, std::memory_order_relaxed))
            job_(context_, b, worker);
    }
}

void BandWorkers::serve(int index)
{
    unsigned seen = 0;
    for (;;) {
        const auto posted = [&] { return generation_.load(std::memory_order_acquire) != seen; };
        std::unique_lock<std::mutex> lock(mutex_, std::defer_lock);
        if (watch(posted)) {
            lock.lock();
        } else {
            lock.lock();
            ++sleeping_;
            wake_.wait(lock, posted);
            --sleeping_;
        }
        seen = generation_.load(std::memory_order_relaxed);
        if (stopping_)
            return;
        if (!open_ || index >= helpers_)
            continue;
        ++joined_;
        lock.unlock();
        take_bands(index + 1);
        lock.lock();
        finished_.fetch_add(1, std::memory_order_release);
        if (caller_sleeping_ && finished_.load(std::memory_order_relaxed) == joined_)
            done_.notify_one();
    }
}

} // namespace rt::display
