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
    std::error_code ignored;
    std::filesystem::remove_all(platform::fs_path(path_), ignored);
}

} // namespace rt::testing
