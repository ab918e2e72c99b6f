/*
 * Asks the user for a file and gives its path, or an empty string. A pattern list becomes filters,
 * which are then rewritten for whichever requester answers first: the platform's own dialog, then
 * zenity or kdialog as a child process, then a prompt on the terminal. The filters are parsed once
 * and shared by all of these, so the order set by the selected filter holds everywhere. Once a
 * desktop tool is found on the path, its result is final.
 */
#include "backend/sdl/file_requester.h"
#include "common/paths.h"
#include "platform/platform.h"

#include <cctype>
#include <cstdio>
#include <iostream>

namespace rt::backend {
namespace {

// Empty pieces are kept, so "a||b" gives three parts and an empty text gives one empty part.
// Callers that pair parts by position depend on this.
std::vector<std::string> split(const std::string& text, char sep)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        std::size_t at = text.find(sep, start);
        parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos)
            return parts;
        start = at + 1;
    }
}

// Runs the tool with the arguments and gives its standard output; false when
// it could not be started or did not end with exit code 0.
bool run_tool(const std::vector<std::string>& arguments, std::string& output)
{
    platform::Child child;
    child.arguments = arguments;
    platform::ChildResult result = platform::run_child(child);
    output = std::move(result.output);
    return result.started && result.exit_code == 0;
}

// The tools end the path they print with a newline, which would otherwise become part of the file
// name. Spaces stay, since a name may end in one.
std::string strip_line_end(std::string text)
{
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text;
}

// Goes through unsigned char because toupper and tolower are undefined for negative values, which
// the bytes of UTF-8 text can be where char is signed.
std::string with_cases(const std::string& pattern, bool upper)
{
    std::string out = pattern;
    for (char& c : out)
        c = static_cast<char>(upper ? std::toupper(static_cast<unsigned char>(c))
                                    : std::tolower(static_cast<unsigned char>(c)));
    return out;
}

} // namespace

std::vector<FileFilter> parse_filters(const std::string& patterns, int selected)
{
    std::vector<FileFilter> filters;
    if (patterns.empty())
        return filters;
    std::vector<std::string> parts = split(patterns, '|');
    // Names and pattern lists alternate, so the step is two. A last name without a list serves as
    // its own pattern: "*.bmp" alone gives a filter both named and matching "*.bmp".
    for (std::size_t i = 0; i < parts.size(); i += 2) {
        FileFilter f;
        f.name = parts[i];
        std::string list = i + 1 < parts.size() ? parts[i + 1] : parts[i];
        for (const std::string& p : split(list, ';'))
            if (!p.empty())
                f.patterns.push_back(p);
        // A filter left without patterns, as from "Name|;", is dropped.
        if (!f.patterns.empty())
            filters.push_back(std::move(f));
    }
    // Zero needs no move, and a negative or too large number leaves the order as it is. With three
    // filters and selected 2, the order 0, 1, 2 becomes 2, 0, 1.
    if (selected > 0 && static_cast<std::size_t>(selected) < filters.size()) {
        FileFilter chosen = filters[static_cast<std::size_t>(selected)];
        filters.erase(filters.begin() + selected);
        filters.insert(filters.begin(), std::move(chosen));
    }
    return filters;
}

std::string any_case_glob(const std::string& pattern)
{
    std::string out;
    for (char c : pattern) {
        auto u = static_cast<unsigned char>(c);
        if (std::isalpha(u)) {
            out += '[';
            out += static_cast<char>(std::tolower(u));
            out += static_cast<char>(std::toupper(u));
            out += ']';
        } else {
            out += c;
        }
    }
    return out;
}

std::vector<std::string> zenity_arguments(const std::string& title, const std::string& start,
                                          const std::vector<FileFilter>& filters)
{
    std::vector<std::string> args = {"zenity", "--file-selection", "--title=" + title, "--filename=" + start};
    for (const FileFilter& f : filters) {
        // Builds zenity's form "name | pattern pattern": the patterns "*.png;*.jpg" of Name2 end
        // as "Name2 | *.[pP][nN][gG] *.[jJ][pP][gG]".
        std::string filter = "--file-filter=" + f.name + " |";
        for (const std::string& p : f.patterns) {
            filter += ' ';
            filter += any_case_glob(p);
        }
        args.push_back(filter);
    }
    return args;
}

std::vector<std::string> kdialog_arguments(const std::string& title, const std::string& start,
                                           const std::vector<FileFilter>& filters)
{
    // One argument holds all the filters, a line each, in the form "Name (*.bmp *.BMP)". Letter
    // case is covered by listing variants of a pattern instead of bracket sets.
    std::string filter;
    for (const FileFilter& f : filters) {
        if (!filter.empty())
            filter += "\n";
        std::string list;
        for (const std::string& p : f.patterns) {
            for (const std::string& variant : {p, with_cases(p, false), with_cases(p, true)})
                if (list.find(variant) == std::string::npos)
                    list += (list.empty() ? "" : " ") + variant;
        }
        filter += f.name + " (" + list + ")";
    }
    std::vector<std::string> args = {"kdialog", "--title", title, "--getopenfilename", start};
    if (!filter.empty())
        args.push_back(filter);
    return args;
}

std::string ask_for_file(const std::string& title, const std::string& file, const std::string& patterns,
                         int selected)
{
    std::vector<FileFilter> filters = parse_filters(patterns, selected);
    // A lone backslash (or nothing) is no file name: the requester opens on the current folder.
    std::string name = file == "\\" ? std::string() : common::resolve_path(file);
    // With no name this ends in a slash, which names the folder itself rather than a file in it.
    std::string start = platform::is_absolute(name) ? name : platform::current_folder() + "/" + name;

    std::vector<std::pair<std::string, std::string>> listed;
    for (const FileFilter& f : filters) {
        std::string list;
        for (const std::string& p : f.patterns)
            list += (list.empty() ? "" : ";") + p;
        listed.emplace_back(f.name, list);
    }
    // An empty optional means that the platform has no dialog to offer, and the search goes on. A
    // dialog that was shown ends it here, even with an empty string as its answer.
    if (std::optional<std::string> chosen = platform::system_open_dialog(title, start, listed))
        return *chosen;

    for (const char* tool : {"zenity", "kdialog"}) {
        if (!platform::on_path(tool))
            continue;
        std::vector<std::string> args = std::string(tool) == "zenity" ? zenity_arguments(title, start, filters)
                                                                      : kdialog_arguments(title, start, filters);
        std::string output;
        // Cancelling makes the tool end with a nonzero exit code, so it arrives here as a failure.
        // Going on to the next tool would ask the user a second time.
        if (!run_tool(args, output))
            return {};
        return strip_line_end(output);
    }

    // Neither requester: ask on the terminal.
    std::string wanted;
    for (const FileFilter& f : filters) {
        for (const std::string& p : f.patterns)
            wanted += (wanted.empty() ? "" : " ") + p;
    }
    // The prompt goes to standard error, which keeps it out of the program's own standard output.
    std::fprintf(stderr, "%s%s%s%s: ", title.c_str(), wanted.empty() ? "" : " (", wanted.c_str(),
                 wanted.empty() ? "" : ")");
    std::fflush(stderr);
    std::string line;
    if (!std::getline(std::cin, line))
        return {};
    return strip_line_end(line);
}

} // namespace rt::backend
