// Program paths to host paths, shared by every part of the runtime.
#pragma once

#include <string>

namespace rt::common {

// Maps a program path (backslashes, any letter case) to an existing host path;
// where nothing matches, the path with host separators.
std::string resolve_path(const std::string& program_path);

} // namespace rt::common
