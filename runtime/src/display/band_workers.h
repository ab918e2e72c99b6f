// A pool of worker threads that carry out a numbered set of jobs (bands of
// rows) together with the calling thread. Threads are started on first need
// and kept until the pool is destroyed. Between runs a worker first watches
// for the next run for a short while and only then sleeps, and the calling
// thread watches for the end of a run the same way: a frame loop posts runs
// close together, and a sleeping thread can take a tenth of a millisecond or
// more to be given a core again.
#pragma once

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace rt::display {

// A job for band b on worker w: 0 is the calling thread, 1.. the pool's threads.
using BandJob = void (*)(void* context, int band, int worker);

class BandWorkers {
public:
    BandWorkers() = default;
    BandWorkers(const BandWorkers&) = delete;
    BandWorkers& operator=(const BandWorkers&) = delete;
    // Waits for the threads to end; none is in a run then.
    ~BandWorkers();

    // Runs job(context, b, w) for every b in [0, bands) on the calling thread
    // and up to helpers worker threads, and returns when every band is done.
    // Each band runs exactly once. Each thread first takes the bands of its
    // own share, the same from one run to the next of the same size (the
    // calling thread's first), then helps with what is left of the others':
    // a core then mostly draws rows it drew last, still in its own cache.
    void run(int helpers, int bands, BandJob job, void* context);

private:
    void start(int helpers);
    void take_bands(int worker);
    void serve(int index);

    std::mutex mutex_;
    std::condition_variable wake_, done_;
    std::vector<std::thread> threads_;
    // Each field is written under mutex_; the atomics are also read without it.
    std::atomic<unsigned> generation_{0}; // one more for each run posted, and for the pool's end
    bool open_ = false;                   // the run takes workers that arrive
    bool stopping_ = false;               // the pool is being destroyed
    int sleeping_ = 0;                    // workers waiting on wake_
    bool caller_sleeping_ = false;        // the calling thread waits on done_
    int helpers_ = 0;                     // workers that may take part in the current run
    int joined_ = 0;                      // workers that joined it
    std::atomic<int> finished_{0};        // of those, the ones done
    BandJob job_ = nullptr;
    void* context_ = nullptr;
    int bands_ = 0;
    // Thread w's share of the bands is [w * bands_ / n, (w + 1) * bands_ / n)
    // for the n = helpers_ + 1 threads of the run; next is the first not yet
    // taken. One cache line each, so taking a band does not slow the others.
    struct alignas(64) Share {
        std::atomic<int> next{0};
        int end = 0;
    };
    std::unique_ptr<Share[]> shares_;
    int share_count_ = 0; // made for this many threads, never fewer
    int sharing_ = 0;     // threads the bands of this run are shared among
};

} // namespace rt::display
