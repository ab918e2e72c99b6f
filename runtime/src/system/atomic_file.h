// Writing a file so that its name only ever shows a whole file: the bytes go
// to a temporary file beside it, which is renamed over the name once written.
#pragma once

#include <cstdio>
#include <functional>
#include <string>

namespace rt::system {

// Calls write with the open temporary file; false from write, or a failed
// write, flush, close or rename, leaves nothing behind and gives the reason.
bool write_file_atomically(const std::string& path, const std::function<bool(std::FILE*)>& write,
                           std::string& why);

} // namespace rt::system
