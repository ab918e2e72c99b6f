// Text files written line by line and saved whole: the lines go to a
// temporary file beside the name, which file_close puts on the disk and then
// renames over the name. A crash, a full disk or a failed write before that
// leaves the file that was there as it was; ATELIER_LOG says why a save failed.
#include "common/failure_log.h"
#include "common/paths.h"
#include "platform/platform.h"
#include "system/system.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace rt {
namespace {

common::Registry<system::OpenFile>& files() { return system::state().files; }

void log_write_failure(const char* operation, const std::string& path, const std::string& host, const std::string& why)
{
    if (system::state().settings.log)
        common::log_failure(operation, path, host, why);
}

// The host path in the runtime's form: backslashes between its parts.
std::string program_form(std::string host)
{
    std::replace(host.begin(), host.end(), '/', '\\');
    return host;
}

} // namespace

int file_open_write(int f, const std::string& path)
{
    files().erase(f);
    const std::string host = common::resolve_path(path);
    std::string why;
    if (host.empty() || host.back() == '/')
        why = "names no file";
    else if (platform::is_folder(host))
        why = "it is a folder";
    system::OpenFile* file = why.empty() ? files().make(f) : nullptr;
    if (file && !file->save.open(host, why)) {
        files().erase(f);
        file = nullptr;
    }
    if (!file) {
        log_write_failure("file_open_write", path, host, why.empty() ? "cannot be opened" : why);
        return 0;
    }
    file->path = path;
    file->host = host;
    return 1;
}

void file_write_line(int f, const std::string& line)
{
    system::OpenFile* file = files().get(f);
    if (!file || !file->save.file() || !file->failure.empty())
        return;
    std::FILE* out = file->save.file();
    errno = 0;
    if (std::fwrite(line.data(), 1, line.size(), out) != line.size() || std::fputc('\n', out) == EOF) {
        const int error = errno;
        file->failure = error ? std::strerror(error) : "the line could not be written";
    }
}

void file_close(int f)
{
    system::OpenFile* file = files().get(f);
    if (file && file->save.file()) {
        std::string why = file->failure;
        if (!why.empty())
            file->save.discard();
        else if (file->save.commit(true, why))
            platform::keep_saves();
        if (!why.empty())
            log_write_failure("file_close", file->path, file->host, "not saved (a file there before is left whole): " + why);
    }
    files().erase(f);
}

std::string save_folder()
{
    const std::string root = platform::saves_folder();
    if (root.empty()) {
        if (system::state().settings.log)
            common::log_failure("save_folder", "the system does not say where a user's files are kept");
        return {};
    }
    const std::string folder = root + "/" + system::program_name();
    std::error_code error;
    std::filesystem::create_directories(platform::fs_path(folder), error);
    if (error && !platform::is_folder(folder)) {
        log_write_failure("save_folder", program_form(folder), "", error.message());
        return {};
    }
    return program_form(folder);
}

} // namespace rt
