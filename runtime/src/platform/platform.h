// Where the operating systems differ: files, folders, starting programs,
// priority, the desktop's own requester and message box. posix/ serves
// Linux and macOS, win32/ Windows. Every path here is UTF-8 with '/' (or,
// on Windows, '\') between its parts; Windows gets it through the wide API.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace rt::platform {

// Standard error and output written byte for byte (no "\r\n" on Windows).
void use_binary_standard_streams();
// Standard input, output and error opened on the null device where they are closed.
void open_closed_standard_streams();

// The path as the standard library's path type, its UTF-8 read as such.
std::filesystem::path fs_path(const std::string& utf8);
// The standard library's path as UTF-8.
std::string utf8(const std::filesystem::path& path);

// std::fopen with a UTF-8 name; files are always opened in binary mode.
std::FILE* open_file(const std::string& path, const char* mode);
// A regular file opened for reading, its size in *size; null for a folder,
// pipe, device or missing name, with the reason in *why ("it is a folder",
// "it is not a regular file", or the system's words). Opening never blocks,
// whatever the name turns out to be.
std::FILE* open_regular_file(const std::string& path, std::uint64_t* size = nullptr, std::string* why = nullptr);
// A new, empty file under a hidden temporary name in path's folder, open for
// writing; its name goes to temp. Null with the reason in why on failure.
std::FILE* create_file_beside(const std::string& path, std::string& temp, std::string& why);
// Renames from to to, replacing a file there; false with the reason in why.
bool replace_file(const std::string& from, const std::string& to, std::string& why);
// Removes a file; false when it cannot.
bool remove_file(const std::string& path);
// Writes a flushed file's bytes to the disk itself; false when the system cannot.
bool sync_to_disk(std::FILE* file);

// The folder that holds each program's folder of saves: $XDG_DATA_HOME/atelier
// (the variable only when absolute), else ~/.local/share/atelier, on Linux;
// %APPDATA%/Atelier on Windows; ~/Library/Application Support/Atelier on
// macOS; in the browser a folder the page keeps in IndexedDB. "" when the
// system does not say where the user's data lives.
std::string saves_folder();
// In the browser, keeps what changed in saves_folder() in IndexedDB; elsewhere files are kept already.
void keep_saves();

// Whether the name exists (a link counts itself, whatever it points at).
bool exists(const std::string& path);
// Whether the path names a folder (links followed).
bool is_folder(const std::string& path);
// The names in a folder, without "." and "..", in the order the system gives
// them; "" is the current folder. False when it cannot be read.
bool list_folder(const std::string& path, std::vector<std::string>& names);
// Whether the path is absolute on this system ("/x", or "C:/x" and "//host/x" on Windows).
bool is_absolute(const std::string& path);
// The current folder; "" when it cannot be told.
std::string current_folder();
// The running program's own file; "" when the system does not say.
std::string executable_path();
// A new, empty folder under the system's temporary folder; "" on failure.
std::string make_temporary_folder(const std::string& stem);

// A program to run as a child process, its standard input empty.
struct Child {
    // arguments[0] is the program: a path, or a name searched on PATH.
    std::vector<std::string> arguments;
    std::string work_dir;                      // "" runs it in the current folder
    std::optional<std::vector<std::string>> environment; // NAME=value entries; none inherits ours
    int captured_stream = 1;                   // 1 standard output, 2 standard error
    std::chrono::milliseconds time_limit{0};   // killed once it runs longer; 0 for no limit
};
struct ChildResult {
    bool started = false;
    int exit_code = -1;  // 128 + signal for a POSIX child ended by a signal
    bool killed = false; // ran past its time limit
    std::string output;  // what it wrote on the captured stream
    std::string error;   // why it could not start
};
ChildResult run_child(const Child& child);
// This process's environment as NAME=value entries.
std::vector<std::string> environment();
// Whether a program of that name can be started from PATH.
bool on_path(const std::string& program);

// The processors this process may run on: those the system lets it use,
// which taskset, a job object or a container may hold below the machine's
// count; at least 1.
unsigned processor_count();

// Asks for the highest ordinary priority the process may take: the high
// priority class on Windows, the lowest nice value allowed elsewhere; never a
// real-time class. Whether it is granted does not matter.
void raise_priority();

// The system's own open-file requester, where the system has one: nullopt
// elsewhere; "" when the person cancels. Filters are (name, "*.a;*.b").
std::optional<std::string> system_open_dialog(const std::string& title, const std::string& start,
                                              const std::vector<std::pair<std::string, std::string>>& filters);
// The system's own message box; false where the system has none to offer.
bool system_message_box(const std::string& title, const std::string& text);

} // namespace rt::platform
