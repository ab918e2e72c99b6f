/*
 * Writes a file under a temporary name beside its path and renames it over that path only once
 * flush and close have succeeded. An AtomicFile goes from open, through writes to its stream, to
 * commit or discard, and a non-null file_ marks a write in progress. write_file_atomically wraps
 * that sequence around a callback; when the callback fails, the destructor discards the temporary
 * file.
 */
#include "system/atomic_file.h"

#include "platform/platform.h"

#include <cerrno>
#include <cstring>

namespace rt::system {

bool AtomicFile::open(const std::string& path, std::string& why)
{
    discard();
    file_ = platform::create_file_beside(path, temp_, why);
    path_ = path;
    return file_ != nullptr;
}

bool AtomicFile::commit(bool durable, std::string& why)
{
    if (!file_) {
        why = "the file is not open";
        return false;
    }
    errno = 0;
    bool ok = std::fflush(file_) == 0 && !std::ferror(file_);
    // Kept now because the fclose below may change errno; the first failure is the one reported.
    int error = errno;
    if (ok && durable && !platform::sync_to_disk(file_)) {
        ok = false;
        error = errno;
    }
    if (std::fclose(file_) != 0 && ok) {
        ok = false;
        error = errno;
    }
    // Cleared before the rename, so a later discard cannot close the stream twice.
    file_ = nullptr;
    if (!ok)
        why = error ? std::strerror(error) : "the file could not be written whole";
    else if (!platform::replace_file(temp_, path_, why))
        ok = false;
    if (!ok)
        platform::remove_file(temp_);
    temp_.clear();
    return ok;
}

void AtomicFile::discard()
{
    if (!file_)
        return;
    std::fclose(file_);
    file_ = nullptr;
    platform::remove_file(temp_);
    temp_.clear();
}

bool write_file_atomically(const std::string& path, const std::function<bool(std::FILE*)>& write,
                           std::string& why)
{
    AtomicFile out;
    if (!out.open(path, why))
        return false;
    errno = 0;
    if (!write(out.file())) {
        const int error = errno;
        why = error ? std::strerror(error) : "the file could not be written whole";
        return false;
    }
    return out.commit(false, why);
}

} // namespace rt::system
