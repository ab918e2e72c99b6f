// The open-file requester of the sdl backend: the system's own Open dialog on
// Windows; elsewhere the desktop's own (zenity, then kdialog), started with an
// argument vector and never through a shell, or a prompt on the terminal where
// neither is installed.
#pragma once

#include <string>
#include <vector>

namespace rt::backend {

// A named filter of the pattern list "Name|*.bmp|Name2|*.png;*.jpg".
struct FileFilter {
    std::string name;
    std::vector<std::string> patterns;
};

// The filters of a pattern list, the selected one (counted from 0) first.
std::vector<FileFilter> parse_filters(const std::string& patterns, int selected);
// A glob matching the pattern in any letter case: "*.bmp" gives "*.[bB][mM][pP]".
std::string any_case_glob(const std::string& pattern);
// The argument vectors for zenity and kdialog; start is the folder and default name.
std::vector<std::string> zenity_arguments(const std::string& title, const std::string& start,
                                          const std::vector<FileFilter>& filters);
std::vector<std::string> kdialog_arguments(const std::string& title, const std::string& start,
                                           const std::vector<FileFilter>& filters);

// Asks for a file; "" when cancelled or when the requester fails.
std::string ask_for_file(const std::string& title, const std::string& file, const std::string& patterns,
                         int selected);

} // namespace rt::backend
