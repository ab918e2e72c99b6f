#include "backend/script_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace rt::backend {

bool read_script_file(const std::string& path, std::string& text, std::string& why)
{
    // Non-blocking: opening a pipe with no writer would otherwise wait for one.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    struct stat st {};
    bool ok = false;
    if (::fstat(fd, &st) != 0)
        why = std::strerror(errno);
    else if (S_ISDIR(st.st_mode))
        why = "it is a folder";
    else if (!S_ISREG(st.st_mode))
        why = "it is not a regular file";
    else if (static_cast<unsigned long long>(st.st_size) > MAX_SCRIPT_BYTES)
        why = "it is larger than " + std::to_string(MAX_SCRIPT_BYTES >> 20) + " MiB";
    else
        ok = true;
    if (ok) {
        // One byte of room past the size seen, to notice a file that grew.
        text.resize(static_cast<std::size_t>(st.st_size) + 1);
        std::size_t done = 0;
        for (;;) {
            const ssize_t got = ::read(fd, text.data() + done, text.size() - done);
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0) {
                why = std::strerror(errno);
                ok = false;
                break;
            }
            done += static_cast<std::size_t>(got);
            if (got == 0 || done == text.size())
                break;
        }
        if (ok && done > static_cast<std::size_t>(st.st_size)) {
            why = "it changed while being read";
            ok = false;
        }
        text.resize(ok ? done : 0);
    }
    ::close(fd);
    return ok;
}

} // namespace rt::backend
