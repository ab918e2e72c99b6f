// soak BIN_DIR ASSETS_DIR PROGRAM FRAMES SEED
//
// Runs one program headless for FRAMES frames with a seeded random script of
// key presses, pointer moves, buttons and wheel turns (never Escape, never a
// close request), in its data folder. Samples the program's resident memory
// from the moment it presents frame 1000 until it ends, and fails when the
// program does not end normally or its memory grew by 1 MiB or more: the
// lowest reading of the last stretch against the lowest of the first, so that
// a short-lived buffer (the capture of frame 1000 itself) does not count.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Keys a person might press in any of the programs (no Escape).
const int soak_keys[] = {15, 28, 57, 74, 78, 200, 201, 203, 205, 208, 209, 2, 3, 16, 30, 42, 29, 56};

std::string make_script(long frames, unsigned seed)
{
    std::mt19937 random(seed);
    auto chance = [&](int percent) { return static_cast<int>(random() % 100) < percent; };
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    std::set<int> held;
    std::set<int> buttons;
    std::string script;
    for (long n = 1; n <= frames; ++n) {
        const std::string frame = std::to_string(n) + " ";
        if (chance(8)) {
            const int k = soak_keys[pick(static_cast<int>(std::size(soak_keys)))];
            if (held.count(k)) {
                script += frame + "key " + std::to_string(k) + " up\n";
                held.erase(k);
            } else {
                script += frame + "key " + std::to_string(k) + " down\n";
                held.insert(k);
            }
        }
        if (chance(4))
            script += frame + "tap " + std::to_string(soak_keys[pick(static_cast<int>(std::size(soak_keys)))]) + "\n";
        if (chance(20))
            script += frame + "move " + std::to_string(pick(41) - 20) + " " + std::to_string(pick(41) - 20) + "\n";
        if (chance(2))
            script += frame + "mouse " + std::to_string(pick(1024)) + " " + std::to_string(pick(768)) + "\n";
        if (chance(3)) {
            const int b = 1 + pick(3);
            script += frame + "button " + std::to_string(b) + (buttons.count(b) ? " up\n" : " down\n");
            if (buttons.count(b))
                buttons.erase(b);
            else
                buttons.insert(b);
        }
        if (chance(3))
            script += frame + "wheel " + std::to_string(pick(7) - 3) + "\n";
    }
    return script;
}

long resident_kib(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::atol(line.c_str() + 6);
    return -1;
}

std::string capture_name(long n)
{
    char name[32];
    std::snprintf(name, sizeof name, "frame-%06ld.png", n);
    return name;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 6) {
        std::fprintf(stderr, "usage: soak BIN_DIR ASSETS_DIR PROGRAM FRAMES SEED\n");
        return 2;
    }
    const std::string bin_dir = argv[1], assets_dir = argv[2], program = argv[3];
    const long frames = std::atol(argv[4]);
    const unsigned seed = static_cast<unsigned>(std::atol(argv[5]));
    if (frames < 1002) {
        std::fprintf(stderr, "soak: FRAMES must be more than 1001\n");
        return 2;
    }

    const fs::path scratch = fs::temp_directory_path() / ("atelier-soak-" + program + "-" + std::to_string(getpid()));
    fs::remove_all(scratch);
    fs::create_directories(scratch / "capture");
    const fs::path script = scratch / "script.txt";
    std::ofstream(script) << make_script(frames, seed);

    const std::string env_frames = "ATELIER_FRAMES=" + std::to_string(frames);
    const std::string env_capture = "ATELIER_CAPTURE=" + (scratch / "capture").string();
    const std::string env_capture_frames = "ATELIER_CAPTURE_FRAMES=1000";
    const std::string env_script = "ATELIER_SCRIPT=" + script.string();
    const std::string env_seed = "ATELIER_SEED=" + std::to_string(seed);
    const std::string exe = bin_dir + "/" + program;
    const std::string work = assets_dir + "/" + program;

    const pid_t pid = fork();
    if (pid == 0) {
        if (chdir(work.c_str()) != 0)
            _exit(127);
        std::vector<std::string> env_strings = {"ATELIER_BACKEND=headless", env_frames, env_capture,
                                                env_capture_frames, env_script, env_seed,
                                                "ATELIER_OPEN_FILE=samples/hills.bmp"};
        for (char** e = environ; *e; ++e) {
            const std::string entry = *e;
            if (entry.rfind("ATELIER_", 0) != 0)
                env_strings.push_back(entry);
        }
        std::vector<char*> envp;
        for (auto& s : env_strings)
            envp.push_back(s.data());
        envp.push_back(nullptr);
        char* args[] = {const_cast<char*>(exe.c_str()), nullptr};
        execve(exe.c_str(), args, envp.data());
        _exit(127);
    }

    // Sample the memory every 2 ms from the moment frame 1000 is presented.
    using clock = std::chrono::steady_clock;
    std::vector<std::pair<double, long>> samples;
    bool marked = false;
    int status = 0;
    const auto started = clock::now();
    for (;;) {
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid)
            break;
        if (!marked)
            marked = fs::exists(scratch / "capture" / capture_name(1000));
        if (marked) {
            const long kib = resident_kib(pid);
            if (kib > 0)
                samples.emplace_back(std::chrono::duration<double>(clock::now() - started).count(), kib);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    const double seconds = std::chrono::duration<double>(clock::now() - started).count();

    // The lowest reading of the first and of the last tenth of the sampled time.
    long early_kib = -1, late_kib = -1;
    if (samples.size() >= 20) {
        const double t0 = samples.front().first, t1 = samples.back().first;
        const double stretch = (t1 - t0) / 10;
        for (const auto& [t, kib] : samples) {
            if (t <= t0 + stretch && (early_kib < 0 || kib < early_kib))
                early_kib = kib;
            if (t >= t1 - stretch && (late_kib < 0 || kib < late_kib))
                late_kib = kib;
        }
    }

    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::printf("soak %s: %ld frames in %.1f s, exit %d, resident after frame 1000: %ld KiB, at the end: %ld KiB, "
                "growth %ld KiB (%zu samples)\n",
                program.c_str(), frames, seconds, code, early_kib, late_kib, late_kib - early_kib, samples.size());
    fs::remove_all(scratch);
    if (code != 0) {
        std::printf("soak %s: the program did not end normally\n", program.c_str());
        return 1;
    }
    if (early_kib < 0 || late_kib < 0) {
        std::printf("soak %s: memory could not be sampled\n", program.c_str());
        return 1;
    }
    if (late_kib - early_kib >= 1024) {
        std::printf("soak %s: resident memory grew by 1 MiB or more\n", program.c_str());
        return 1;
    }
    return 0;
}
