// The running program's name: the file name of its executable, which is the
// title of a window or screen opened without one.
#include "platform/platform.h"
#include "system/system.h"

#include <filesystem>

namespace rt::system {

std::string program_name()
{
    const std::filesystem::path exe = platform::fs_path(platform::executable_path());
    if (exe.filename().empty())
        return "Atelier";
    return platform::utf8(exe.stem());
}

std::string title_or_program_name(const std::string& title) { return title.empty() ? program_name() : title; }

} // namespace rt::system
