// A tiny program for the platform tests: writes each of its arguments on
// standard output, then PROBE_VALUE, each ended by a NUL (which no text mode
// translates); writes its current folder on standard error the same way;
// sleeps PROBE_SLEEP_MS milliseconds and ends with exit code PROBE_EXIT.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        std::fwrite(argv[i], 1, std::char_traits<char>::length(argv[i]) + 1, stdout);
    const char* value = std::getenv("PROBE_VALUE");
    const std::string shown = value ? value : "<unset>";
    std::fwrite(shown.c_str(), 1, shown.size() + 1, stdout);
    std::fflush(stdout);
    const auto here = std::filesystem::current_path().u8string();
    std::fwrite(here.c_str(), 1, here.size() + 1, stderr);
    std::fflush(stderr);
    if (const char* ms = std::getenv("PROBE_SLEEP_MS"))
        std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(ms)));
    const char* code = std::getenv("PROBE_EXIT");
    return code ? std::atoi(code) : 0;
}
