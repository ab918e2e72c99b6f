// Text files read line by line. A line ends at CR, LF, CR LF or NUL; the end
// mark is not part of the line. A line longer than MAX_LINE is cut there and
// the rest of it skipped, so a file without end marks cannot exhaust memory.
#include "common/failure_log.h"
#include "common/paths.h"
#include "platform/platform.h"
#include "system/system.h"

#include <cstdio>

namespace rt {
namespace {

constexpr std::size_t MAX_LINE = 1u << 20;

common::Registry<system::OpenFile>& files() { return system::state().files; }

// Says why file_open_read failed when ATELIER_LOG asks, and gives its result, 0.
int failed_open(const std::string& path, const std::string& host)
{
    if (system::state().settings.log) {
        std::string reason = common::why_not_readable(host);
        common::log_failure("file_open_read", path, host, reason.empty() ? "cannot be opened" : reason);
    }
    return 0;
}

} // namespace

int file_open_read(int f, const std::string& path)
{
    files().erase(f);
    std::string host = common::resolve_path(path);
    if (host.empty())
        return failed_open(path, host);
    // Only regular files: a folder has no lines, and a pipe or device could
    // block the program or never end.
    std::FILE* handle = platform::open_regular_file(host);
    if (!handle)
        return failed_open(path, host);
    system::OpenFile* file = files().make(f);
    if (!file) {
        std::fclose(handle);
        return failed_open(path, host);
    }
    file->handle = handle;
    return 1;
}

std::string file_read_line(int f)
{
    system::OpenFile* file = files().get(f);
    if (!file || !file->handle)
        return {};
    std::FILE* in = file->handle;
    std::string line;
    int c;
    while ((c = std::getc(in)) != EOF) {
        if (c == '\n' || c == '\0')
            break;
        if (c == '\r') {
            int next = std::getc(in);
            if (next != '\n' && next != EOF)
                std::ungetc(next, in);
            break;
        }
        if (line.size() < MAX_LINE)
            line.push_back(static_cast<char>(c));
    }
    return line;
}

int file_eof(int f)
{
    system::OpenFile* file = files().get(f);
    if (!file || !file->handle)
        return 1;
    int c = std::getc(file->handle);
    if (c == EOF)
        return 1;
    std::ungetc(c, file->handle);
    return 0;
}

} // namespace rt
