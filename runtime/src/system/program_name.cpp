// The running program's name: the file name of its executable, which is the
// title of a window or screen opened without one.
#include "system/system.h"

#include <filesystem>
#include <system_error>

namespace rt::system {

std::string program_name()
{
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || exe.filename().empty())
        return "Atelier";
    return exe.stem().string();
}

std::string title_or_program_name(const std::string& title) { return title.empty() ? program_name() : title; }

} // namespace rt::system
