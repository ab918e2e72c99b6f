// A shared game (./run --package) starts in its data folder wherever it was
// unpacked and whatever the current folder: beside its executable lies
// atelier-package.txt, whose first line names that folder relative to the
// executable's own ("data" on Linux, "." on Windows, where the data lies
// beside the program). Without that file nothing changes.
#include "platform/platform.h"
#include "system/system.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace rt::system {

void enter_package_folder()
{
    const std::filesystem::path exe = platform::fs_path(platform::executable_path());
    if (exe.empty())
        return;
    const std::filesystem::path home = exe.parent_path();
    std::FILE* marker = platform::open_regular_file(platform::utf8(home / "atelier-package.txt"));
    if (!marker)
        return;
    char line[1024] = {};
    const bool read = std::fgets(line, sizeof line, marker) != nullptr;
    std::fclose(marker);
    std::string folder = read ? line : "";
    while (!folder.empty() && (folder.back() == '\n' || folder.back() == '\r'))
        folder.pop_back();
    std::error_code ec;
    std::filesystem::current_path(home / platform::fs_path(folder.empty() ? "." : folder), ec);
    if (ec)
        std::fprintf(stderr, "%s: cannot enter its data folder %s: %s\n", program_name().c_str(),
                     platform::utf8(home / platform::fs_path(folder)).c_str(), ec.message().c_str());
}

} // namespace rt::system
