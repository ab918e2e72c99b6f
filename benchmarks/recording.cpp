// What recording a run (ATELIER_RECORD) costs a frame: the snapshots, a clock
// reading and the flip of a small screen, while the input changes every frame
// (a key, the pointer, the clock) so that every frame writes lines, beside the
// same frame unrecorded. Prints the recorded frame over the plain one.
#include "support.h"

#include <filesystem>
#include <fstream>

namespace {

constexpr int FRAMES = 100000;

// The script and the recording, in a folder that goes when the benchmark ends.
const std::filesystem::path& folder()
{
    static const rt::testing::ScratchFolder scratch("atelier-bench-recording");
    static const std::filesystem::path path = scratch.path();
    return path;
}

// Every frame lets key 30 go or presses it, moves the pointer back or forth
// and sets the clock off the headless beat.
std::string busy_script()
{
    const std::filesystem::path path = folder() / "input.script";
    std::ofstream out(path);
    for (int n = 1; n <= FRAMES + 10; ++n)
        out << n << " key 30 " << (n % 2 ? "down" : "up") << '\n'
            << n << " move " << (n % 2 ? 3 : -3) << " 1\n"
            << n << " time " << 10000 + n * 17 << '\n';
    return path.string();
}

void run_frames(benchmark::State& state, bool recorded)
{
    static const std::string script = busy_script();
    std::map<std::string, std::string> settings{{"ATELIER_SCRIPT", script}};
    if (recorded)
        settings["ATELIER_RECORD"] = (folder() / "recorded.script").string();
    rt::testing::reset(settings);
    rt::screen_open(64, 48, 32, "");
    bench::frames(state, [] {
        rt::key_examine();
        rt::mouse_examine();
        benchmark::DoNotOptimize(rt::time_ms());
        rt::screen_flip();
    });
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::RegisterBenchmark("BM_SnapshotsAndFlip", [](benchmark::State& s) { run_frames(s, false); })
        ->Iterations(FRAMES);
    benchmark::RegisterBenchmark("BM_SnapshotsAndFlipRecorded", [](benchmark::State& s) { run_frames(s, true); })
        ->Iterations(FRAMES);
    return bench::run(argc, argv, [](const bench::RatioReporter& reporter) {
        bench::print_ratio(reporter, "BM_SnapshotsAndFlipRecorded", "BM_SnapshotsAndFlip", "unrecorded", 2);
    });
}
