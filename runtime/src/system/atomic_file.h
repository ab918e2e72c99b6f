// Writing a file so that its name only ever shows a whole file: the bytes go
// to a temporary file beside it, which is renamed over the name once written.
#pragma once

#include <cstdio>
#include <functional>
#include <string>

namespace rt::system {

// A file being written under a temporary name beside its path; commit puts
// it under the path, and a file never committed leaves nothing behind.
class AtomicFile {
public:
    AtomicFile() = default;
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;
    ~AtomicFile() { discard(); }

    // Starts writing path; false with the reason in why.
    bool open(const std::string& path, std::string& why);
    // The temporary file, null when none is open.
    std::FILE* file() const { return file_; }
    // Flushes and closes the file, on the disk itself first where durable,
    // and renames it over the path; false, with nothing left behind and the
    // reason in why, when any of that fails.
    bool commit(bool durable, std::string& why);
    // Closes and removes the temporary file; the path keeps what it had.
    void discard();

private:
    std::FILE* file_ = nullptr;
    std::string path_, temp_;
};

// Calls write with the open temporary file; false from write, or a failed
// write, flush, close or rename, leaves nothing behind and gives the reason.
bool write_file_atomically(const std::string& path, const std::function<bool(std::FILE*)>& write,
                           std::string& why);

} // namespace rt::system
