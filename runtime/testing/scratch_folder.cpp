// Scratch folders for tests and fuzz targets, so that no run leaves files behind.
#include "runtime/testing.h"
#include "platform/platform.h"

#include <filesystem>
#include <system_error>

namespace rt::testing {

ScratchFolder::ScratchFolder(const std::string& stem) : path_(platform::make_temporary_folder(stem)) {}

ScratchFolder::~ScratchFolder()
{
    if (path_.empty())
        return;
    namespace fs = std::filesystem;
    const fs::path root = platform::fs_path(path_);
    std::error_code failed;
    fs::remove_all(root, failed);
    if (!failed)
        return;
    // Windows keeps a read-only file, and POSIX the entries of a read-only
    // folder: make everything writable and try again.
    std::error_code ignored;
    fs::permissions(root, fs::perms::owner_all, fs::perm_options::add, ignored);
    std::error_code walk;
    for (fs::recursive_directory_iterator it(root, walk), end; !walk && it != end; it.increment(walk)) {
        const bool folder = it->is_directory(ignored);
        fs::permissions(it->path(), folder ? fs::perms::owner_all : fs::perms::owner_write, fs::perm_options::add,
                        ignored);
    }
    fs::remove_all(root, ignored);
}

} // namespace rt::testing
