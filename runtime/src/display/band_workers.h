// A pool of worker threads that carry out a numbered set of jobs (bands of
// rows) together with the calling thread. Threads are started on first need
// and then kept, waiting, for the life of the process.
#pragma once

namespace rt::display_detail {

using BandJob = void (*)(void* context, int band);

// Runs job(context, b) for every b in [0, bands) on the calling thread and
// up to helpers worker threads, and returns when every band is done. Each
// band runs exactly once; which thread runs it is not fixed.
void run_bands(int helpers, int bands, BandJob job, void* context);

} // namespace rt::display_detail
