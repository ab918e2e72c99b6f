#include "backend/script_file.h"

#include "platform/platform.h"

#include <cerrno>
#include <cstring>

namespace rt::backend {

bool read_script_file(const std::string& path, std::string& text, std::string& why)
{
    // A regular file only: opening a pipe with no writer would otherwise wait for one.
    std::uint64_t size = 0;
    std::FILE* file = platform::open_regular_file(path, &size, &why);
    if (!file)
        return false;
    bool ok = size <= MAX_SCRIPT_BYTES;
    if (!ok)
        why = "it is larger than " + std::to_string(MAX_SCRIPT_BYTES >> 20) + " MiB";
    if (ok) {
        // One byte of room past the size seen, to notice a file that grew.
        text.resize(static_cast<std::size_t>(size) + 1);
        errno = 0;
        const std::size_t done = std::fread(text.data(), 1, text.size(), file);
        if (std::ferror(file)) {
            why = errno ? std::strerror(errno) : "it could not be read";
            ok = false;
        } else if (done > size) {
            why = "it changed while being read";
            ok = false;
        }
        text.resize(ok ? done : 0);
    }
    std::fclose(file);
    return ok;
}

} // namespace rt::backend
