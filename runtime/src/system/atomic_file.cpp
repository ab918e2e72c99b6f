#include "system/atomic_file.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace rt::system {

bool write_file_atomically(const std::string& path, const std::function<bool(std::FILE*)>& write,
                           std::string& why)
{
    // A hidden name in the same folder, so the rename stays on one file system.
    const std::size_t slash = path.rfind('/');
    const std::size_t name_at = slash == std::string::npos ? 0 : slash + 1;
    std::string temp = path.substr(0, name_at) + "." + path.substr(name_at) + ".XXXXXX";
    std::vector<char> buffer(temp.begin(), temp.end());
    buffer.push_back('\0');
    const int fd = ::mkstemp(buffer.data());
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    temp = buffer.data();
    // mkstemp makes the file private; the finished file has the usual permissions.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
    std::FILE* file = ::fdopen(fd, "wb");
    if (!file) {
        why = std::strerror(errno);
        ::close(fd);
        ::unlink(temp.c_str());
        return false;
    }
    errno = 0;
    bool ok = write(file) && std::fflush(file) == 0 && !std::ferror(file);
    int error = errno;
    if (std::fclose(file) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        why = error ? std::strerror(error) : "the file could not be written whole";
        ::unlink(temp.c_str());
    }
    return ok;
}

} // namespace rt::system
