// A program that saves a file of PROBE_LINES lines (each "line N" padded to
// PROBE_WIDTH characters) to PROBE_PATH, and then, as PROBE_END says: "close"
// commits it with file_close, "kill" has the process killed before that (a
// crash), "exit" ends without closing it. Exits 0 once the lines are written.
#include "runtime/runtime.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#if defined(_WIN32)
#include <windows.h>
#else
#include <csignal>
#endif

namespace {

std::string setting(const char* name, const char* otherwise)
{
    const char* value = std::getenv(name);
    return value ? value : otherwise;
}

} // namespace

int main()
{
    const std::string path = setting("PROBE_PATH", "saved.txt");
    const int lines = std::atoi(setting("PROBE_LINES", "10").c_str());
    const std::size_t width = static_cast<std::size_t>(std::atoi(setting("PROBE_WIDTH", "0").c_str()));
    const std::string end = setting("PROBE_END", "close");
    if (!rt::file_open_write(1, path))
        return 1;
    for (int i = 1; i <= lines; ++i) {
        std::string line = "line " + std::to_string(i);
        line.resize(std::max(width, line.size()), '.');
        rt::file_write_line(1, line);
    }
    if (end == "kill") {
#if defined(_WIN32)
        ::TerminateProcess(::GetCurrentProcess(), 9);
#else
        std::raise(SIGKILL);
#endif
    }
    if (end == "close")
        rt::file_close(1);
    return 0;
}
