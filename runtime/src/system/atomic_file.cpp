/*
 * Each step runs only if those before it succeeded, except the close, and the first failure
 * supplies the reason.
 */
#include "system/atomic_file.h"

#include "platform/platform.h"

#include <cerrno>
#include <cstring>

namespace rt::system {

bool write_file_atomically(const std::string& path, const std::function<bool(std::FILE*)>& write,
                           std::string& why)
{
    std::string temp;
    std::FILE* file = platform::create_file_beside(path, temp, why);
    if (!file)
        return false;
    // Without this, a write that returns false with no failed call would report a stale error.
    errno = 0;
    bool ok = write(file) && std::fflush(file) == 0 && !std::ferror(file);
    int error = errno;
    // Closed even after a failure, whose earlier error is kept.
    if (std::fclose(file) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (!ok)
        why = error ? std::strerror(error) : "the file could not be written whole";
    else if (!platform::replace_file(temp, path, why))
        ok = false;
    if (!ok)
        platform::remove_file(temp);
    return ok;
}

} // namespace rt::system
