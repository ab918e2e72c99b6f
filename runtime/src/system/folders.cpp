// Folder listings: "." and ".." first, then the names that match the pattern
// sorted by their bytes, so every machine lists a folder the same way.
// Patterns follow DOS: "*" and "*.*" match every name; otherwise * and ?
// are wildcards and letters match in either case.
#include "common/failure_log.h"
#include "common/paths.h"
#include "platform/platform.h"
#include "system/system.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace rt {
namespace {

using system::Listing;
using Entry = Listing::Entry;

common::Registry<Listing>& listings() { return system::state().listings; }

bool wildcard_match(const char* pattern, const char* name)
{
    // Iterative match with one point of return for the last star.
    const char* star = nullptr;
    const char* resume = nullptr;
    while (*name) {
        if (*pattern == '*') {
            star = pattern++;
            resume = name;
        } else if (*pattern == '?' ||
                   (*pattern && std::tolower(static_cast<unsigned char>(*pattern)) ==
                                    std::tolower(static_cast<unsigned char>(*name)))) {
            ++pattern;
            ++name;
        } else if (star) {
            pattern = star + 1;
            name = ++resume;
        } else {
            return false;
        }
    }
    while (*pattern == '*')
        ++pattern;
    return *pattern == '\0';
}

bool matches(const std::string& pattern, const std::string& name)
{
    if (pattern.empty() || pattern == "*" || pattern == "*.*")
        return true;
    return wildcard_match(pattern.c_str(), name.c_str());
}

} // namespace

int dir_examine(int d, const std::string& path, const std::string& pattern)
{
    listings().erase(d);
    // Entries are named relative to the folder; "" is the current folder.
    std::string prefix = common::resolve_path(path);
    std::vector<std::string> names;
    if (!platform::list_folder(prefix, names)) {
        if (system::state().settings.log)
            common::log_failure("dir_examine", path, prefix, common::why_not_listable(prefix.empty() ? "." : prefix));
        return 0;
    }
    if (!prefix.empty() && prefix.back() != '/')
        prefix.push_back('/');
    std::vector<Entry> found;
    for (std::string& name : names) {
        if (!matches(pattern, name))
            continue;
        const int type = platform::is_folder(prefix + name) ? 2 : 1;
        found.push_back({std::move(name), type});
    }
    std::sort(found.begin(), found.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });

    Listing* listing = listings().make(d);
    if (!listing)
        return 0;
    for (const char* dots : {".", ".."})
        if (matches(pattern, dots))
            listing->entries.push_back({dots, 2});
    for (Entry& e : found)
        listing->entries.push_back(std::move(e));
    return 1;
}

int dir_next(int d)
{
    Listing* listing = listings().get(d);
    if (!listing)
        return 0;
    if (listing->next >= listing->entries.size()) {
        listing->has_current = false;
        return 0;
    }
    ++listing->next;
    listing->has_current = true;
    return 1;
}

int dir_entry_type(int d)
{
    Listing* listing = listings().get(d);
    if (!listing || !listing->has_current)
        return 0;
    return listing->entries[listing->next - 1].type;
}

std::string dir_entry_name(int d)
{
    Listing* listing = listings().get(d);
    if (!listing || !listing->has_current)
        return {};
    return listing->entries[listing->next - 1].name;
}

void dir_close(int d) { listings().erase(d); }

} // namespace rt
