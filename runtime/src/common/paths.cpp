// Program paths: backslash separators, and letter case that need not match
// the host's names. Where the exact name is missing, each component is
// matched without regard to case (ASCII, and the Latin-1 letters written in
// UTF-8); among several matches the first in byte order wins.
#include "common/paths.h"
#include "platform/platform.h"

#include <algorithm>
#include <string>
#include <vector>

namespace rt::common {
namespace {

bool exists(const std::string& path) { return platform::exists(path); }

// Folds a name for comparison: A-Z to a-z, and U+00C0..U+00DE (but U+00D7)
// in UTF-8 to their small letters.
std::string fold(const std::string& name)
{
    std::string out = name;
    for (std::size_t i = 0; i < out.size(); ++i) {
        auto c = static_cast<unsigned char>(out[i]);
        if (c >= 'A' && c <= 'Z') {
            out[i] = static_cast<char>(c + 32);
        } else if (c == 0xC3 && i + 1 < out.size()) {
            auto next = static_cast<unsigned char>(out[i + 1]);
            if (next >= 0x80 && next <= 0x9E && next != 0x97)
                out[i + 1] = static_cast<char>(next + 0x20);
            ++i;
        }
    }
    return out;
}

// The name in folder dir that equals wanted without regard to case, "" when none.
std::string find_folded(const std::string& dir, const std::string& wanted)
{
    std::vector<std::string> names;
    if (!platform::list_folder(dir, names))
        return {};
    const std::string key = fold(wanted);
    std::vector<std::string> matches;
    for (std::string& name : names)
        if (fold(name) == key)
            matches.push_back(std::move(name));
    if (matches.empty())
        return {};
    return *std::min_element(matches.begin(), matches.end());
}

} // namespace

std::string resolve_path(const std::string& program_path)
{
    std::string path = program_path;
    std::replace(path.begin(), path.end(), '\\', '/');
    if (path.empty() || exists(path))
        return path;

    const bool absolute = path.front() == '/';
    const bool folder = path.back() == '/';
    std::vector<std::string> parts;
    for (std::size_t start = 0; start < path.size();) {
        std::size_t slash = path.find('/', start);
        if (slash == std::string::npos)
            slash = path.size();
        if (slash > start)
            parts.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }

    std::string resolved = absolute ? "/" : "";
    bool matching = true; // false once a component is missing: the rest is kept as given
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const std::string& part = parts[i];
        std::string joined = resolved + part;
        if (matching && part != "." && part != ".." && !exists(joined)) {
            std::string found = find_folded(resolved, part);
            if (found.empty())
                matching = false;
            else
                joined = resolved + found;
        }
        resolved = joined;
        if (i + 1 < parts.size() || folder)
            resolved += '/';
    }
    return resolved;
}

} // namespace rt::common
