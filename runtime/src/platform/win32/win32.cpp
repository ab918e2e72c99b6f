// The platform layer on Windows: every name goes through the wide API as
// UTF-16, so UTF-8 names from programs reach the disk as they were written.
#include "platform/platform.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <commdlg.h>
#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <bit>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <cwctype>
#include <thread>

namespace rt::platform {
namespace {

// Serves the platform calls through Win32 and the C runtime, with this function and narrow at the
// border: UTF-8 comes in, UTF-16 goes to the system, and names travel back the same way. Both ask
// for the length first, then fill the string, and set empty text apart because the conversion
// calls fail on length zero. A file passes from HANDLE to descriptor to C stream, and each step
// takes over the duty to close it. run_child joins the helpers for quoting, environment and handle
// ownership. The only state kept between calls is two atomic counters for temporary names.
std::wstring widen(const std::string& text)
{
    if (text.empty())
        return {};
    const int n = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(n), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n);
    return out;
}

// The reverse of widen. The last two arguments must be null for UTF-8, which has no default
// character.
std::string narrow(const std::wstring& text)
{
    if (text.empty())
        return {};
    const int n = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr,
                                        nullptr);
    std::string out(static_cast<std::size_t>(n), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n, nullptr, nullptr);
    return out;
}

// Owns one Win32 handle and closes it when it goes out of scope. Null and INVALID_HANDLE_VALUE
// both count as empty, because system calls differ in which one they use for failure. Copying is
// barred, since two owners would close the same handle twice.
struct Handle {
    HANDLE h = INVALID_HANDLE_VALUE;
    Handle() = default;
    explicit Handle(HANDLE value) : h(value) {}
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle() { reset(); }
    // May be called early and more than once: the handle is marked empty after closing, so the
    // destructor doesn't close it again. run_child needs this for its pipe.
    void reset()
    {
        if (h && h != INVALID_HANDLE_VALUE)
            ::CloseHandle(h);
        h = INVALID_HANDLE_VALUE;
    }
    HANDLE release()
    {
        HANDLE value = h;
        h = INVALID_HANDLE_VALUE;
        return value;
    }
    bool valid() const { return h && h != INVALID_HANDLE_VALUE; }
};

// The C library's words for the last error, as POSIX systems give them.
std::string last_error_words()
{
    // The value belongs to the thread and later system calls may overwrite it, so this is meant to
    // run directly after the failure. Several codes share one wording: a missing folder and a
    // malformed name both read as ENOENT.
    switch (::GetLastError()) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
        return std::strerror(ENOENT);
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return std::strerror(EACCES);
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return std::strerror(ENOSPC);
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return std::strerror(EEXIST);
    default:
        return "Windows error " + std::to_string(::GetLastError());
    }
}

bool folder_at(const std::wstring& path)
{
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    // INVALID_FILE_ATTRIBUTES has every bit set, the folder bit too, so without the first test a
    // missing name would pass for a folder.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// A file on disk opened for reading: a folder, pipe, console or device name
// gives an invalid handle. Opening a pipe's name does not wait for its writer.
HANDLE open_regular_handle(const std::string& path, std::string* why)
{
    const std::wstring name = widen(path);
    // With all three kinds of sharing allowed, other programs can go on reading, writing, renaming
    // or deleting the file while it is open here.
    HANDLE h = ::CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                             nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        // Opened this way a folder is refused with a plain "access denied", so the name is looked
        // at again to give the clearer reason.
        if (why)
            *why = folder_at(name) ? "it is a folder" : last_error_words();
        return h;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    // The type is asked first, so for a pipe or console info stays zeroed and the reason below
    // becomes "it is not a regular file".
    if (::GetFileType(h) != FILE_TYPE_DISK || !::GetFileInformationByHandle(h, &info) ||
        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        if (why)
            *why = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? "it is a folder" : "it is not a regular file";
        ::CloseHandle(h);
        return INVALID_HANDLE_VALUE;
    }
    return h;
}

// A handle as a C stream; the stream owns it from then on, or it is closed.
std::FILE* stream_of(HANDLE h, int flags, const char* mode)
{
    // On success the descriptor owns the handle. That is why a failure here closes the handle,
    // while a failure of _fdopen closes only the descriptor, which takes the handle with it.
    const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(h), flags | _O_BINARY);
    if (fd < 0) {
        ::CloseHandle(h);
        return nullptr;
    }
    std::FILE* file = ::_fdopen(fd, mode);
    if (!file)
        ::_close(fd);
    return file;
}

// One argument as the C runtime's command-line parser reads it back.
std::wstring quoted(const std::wstring& argument)
{
    // An argument without blanks or quotes goes as it is, backslashes included. An empty one must
    // be quoted, or it would vanish from the command line.
    if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos)
        return argument;
    std::wstring out = L"\"";
    std::size_t backslashes = 0;
    // Backslashes are held back until the next character is known, because they are special only
    // before a quote. In a\b the one stays single; before a quote, one backslash becomes three,
    // two for itself and one for the quote.
    for (wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        out.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        out.push_back(c);
    }
    out.append(backslashes * 2, L'\\');
    out.push_back(L'"');
    return out;
}

// The environment block CreateProcessW takes: sorted by name, each entry
// ended by a NUL, the whole by another.
std::wstring environment_block(const std::vector<std::string>& entries)
{
    std::vector<std::wstring> wide;
    for (const std::string& e : entries)
        wide.push_back(widen(e));
    // The search for '=' starts at 1 because Windows keeps entries such as "=C:=C:\work", whose
    // name "=C:" begins with that sign. Upper case makes the order ignore case, as Windows names
    // do.
    auto name_of = [](const std::wstring& e) {
        std::wstring name = e.substr(0, e.find(L'=', 1));
        for (wchar_t& c : name)
            c = static_cast<wchar_t>(std::towupper(c));
        return name;
    };
    // Entries with equal names keep the order in which the caller gave them.
    std::stable_sort(wide.begin(), wide.end(),
                     [&](const std::wstring& a, const std::wstring& b) { return name_of(a) < name_of(b); });
    std::wstring block;
    // "B=2" and "A=1" become A=1, NUL, B=2, NUL, and one more NUL to end the block.
    for (const std::wstring& e : wide) {
        block += e;
        block.push_back(L'\0');
    }
    block.push_back(L'\0');
    return block;
}

} // namespace

void use_binary_standard_streams()
{
    ::_setmode(::_fileno(stdout), _O_BINARY);
    ::_setmode(::_fileno(stderr), _O_BINARY);
}

void open_closed_standard_streams()
{
    // A program of the GUI subsystem has no standard streams; started from a
    // console, it writes to that console as a console program would.
    bool tried_console = false, console = false;
    for (int fd = 0; fd <= 2; ++fd) {
        // Streams that already lead somewhere, such as a redirected output, are left alone.
        const intptr_t handle = ::_get_osfhandle(fd);
        if (handle != -1 && handle != -2) // -2: a GUI program's stream with no handle behind it
            continue;
        // The parent's console is sought once, and only when some stream is missing; the answer
        // then serves the remaining streams.
        if (!tried_console) {
            tried_console = true;
            console = ::AttachConsole(ATTACH_PARENT_PROCESS) != 0;
        }
        std::FILE* stream = fd == 0 ? stdin : fd == 1 ? stdout : stderr;
        // Reopening the C stream itself lets printf and its kin reach the console. If there is no
        // console or this fails, the null device below takes its place.
        if (console && std::freopen(fd == 0 ? "CONIN$" : "CONOUT$", fd == 0 ? "r" : "w", stream)) {
            // Unbuffered, so that error messages appear at once.
            if (fd == 2)
                std::setvbuf(stderr, nullptr, _IONBF, 0);
            continue;
        }
        const int opened = ::_open("NUL", fd == 0 ? _O_RDONLY : _O_WRONLY);
        // The null device may open under another number; it is then copied onto fd and the spare
        // closed.
        if (opened >= 0 && opened != fd) {
            ::_dup2(opened, fd);
            ::_close(opened);
        }
    }
}

// UTF-16 is the path type's own form on Windows, so no narrow code page takes part.
std::filesystem::path fs_path(const std::string& utf8) { return std::filesystem::path(widen(utf8)); }

std::string utf8(const std::filesystem::path& path) { return narrow(path.wstring()); }

std::FILE* open_file(const std::string& path, const char* mode)
{
    std::string m = mode;
    // "r" becomes "rb" while "rb" stays. Text mode would change line ends and take a Ctrl-Z byte
    // as the end of the file.
    if (m.find('b') == std::string::npos)
        m += 'b';
    return ::_wfopen(widen(path).c_str(), widen(m).c_str());
}

std::FILE* open_regular_file(const std::string& path, std::uint64_t* size, std::string* why)
{
    HANDLE h = open_regular_handle(path, why);
    if (h == INVALID_HANDLE_VALUE)
        return nullptr;
    LARGE_INTEGER bytes{};
    // The size comes from the open handle, not from a second look at the name. Until stream_of
    // takes the handle, failing here means closing it here.
    if (!::GetFileSizeEx(h, &bytes)) {
        if (why)
            *why = last_error_words();
        ::CloseHandle(h);
        return nullptr;
    }
    // The handle must not be touched after this call, whatever it returns: stream_of has either
    // passed it on or closed it.
    std::FILE* file = stream_of(h, _O_RDONLY, "rb");
    if (!file && why)
        *why = std::strerror(errno);
    if (file && size)
        *size = static_cast<std::uint64_t>(bytes.QuadPart);
    return file;
}

std::FILE* create_file_beside(const std::string& path, std::string& temp, std::string& why)
{
    // A hidden name in the same folder, so the rename stays on one volume.
    const std::size_t slash = path.find_last_of("/\\");
    const std::size_t name_at = slash == std::string::npos ? 0 : slash + 1;
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        // For "d/a.txt" in process 42 the first name is "d/.a.txt.42-0". The process number keeps
        // programs apart, the counter keeps the threads and calls of this one apart.
        temp = path.substr(0, name_at) + "." + path.substr(name_at) + "." + std::to_string(::GetCurrentProcessId()) +
               "-" + std::to_string(counter++);
        // CREATE_NEW fails when the name is taken, so an existing file is not overwritten. No
        // sharing is allowed, so others cannot open the file before it is closed. The attribute
        // does the hiding, since a leading dot means nothing to Windows.
        HANDLE h = ::CreateFileW(widen(temp).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                 FILE_ATTRIBUTE_HIDDEN, nullptr);
        if (h != INVALID_HANDLE_VALUE) {
            std::FILE* file = stream_of(h, _O_WRONLY, "wb");
            if (!file) {
                // stream_of has already closed the handle, so the unshared file can be deleted by
                // name.
                why = std::strerror(errno);
                ::DeleteFileW(widen(temp).c_str());
            }
            return file;
        }
        // Only a name already taken is worth another try; any other failure, such as a missing
        // folder, would come back each time.
        if (::GetLastError() != ERROR_FILE_EXISTS) {
            why = last_error_words();
            return nullptr;
        }
    }
    why = std::strerror(EEXIST);
    return nullptr;
}

bool replace_file(const std::string& from, const std::string& to, std::string& why)
{
    const std::wstring target = widen(to);
    // A file from create_file_beside must be closed before this: it was opened without sharing and
    // cannot be renamed while open. Without a flag that allows copying, a move to another volume
    // fails.
    if (::MoveFileExW(widen(from).c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING)) {
        // The temporary file was hidden; the finished one is not.
        ::SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_NORMAL);
        return true;
    }
    why = last_error_words();
    return false;
}

bool remove_file(const std::string& path) { return ::DeleteFileW(widen(path).c_str()) != 0; }

// Like fsync, _commit knows nothing of the stream's own buffer, so the caller flushes first.
bool sync_to_disk(std::FILE* file) { return ::_commit(::_fileno(file)) == 0; }

std::string saves_folder()
{
    const wchar_t* data = ::_wgetenv(L"APPDATA");
    if (data == nullptr || data[0] == L'\0')
        return {};
    std::string folder = narrow(data);
    // back() is valid because an empty APPDATA has already returned. The separator is added only
    // when missing, so "C:\data" and "C:\data\" both give "C:\data\Atelier".
    if (folder.back() != '\\' && folder.back() != '/')
        folder += '\\';
    return folder + "Atelier";
}

void keep_saves() {}

bool exists(const std::string& path) { return ::GetFileAttributesW(widen(path).c_str()) != INVALID_FILE_ATTRIBUTES; }

bool is_folder(const std::string& path) { return folder_at(widen(path)); }

bool list_folder(const std::string& path, std::vector<std::string>& names)
{
    std::string pattern = path.empty() ? std::string(".") : path;
    if (pattern.back() != '/' && pattern.back() != '\\')
        pattern += '/';
    pattern += '*';
    WIN32_FIND_DATAW found;
    HANDLE search = ::FindFirstFileW(widen(pattern).c_str(), &found);
    // The root of an empty drive has not even a "." entry, so nothing found still counts as
    // success when the folder itself is there.
    if (search == INVALID_HANDLE_VALUE)
        return ::GetLastError() == ERROR_FILE_NOT_FOUND && is_folder(path.empty() ? "." : path);
    // The first name came with the opening of the search, so it is handled before the next is
    // asked for.
    do {
        std::string name = narrow(found.cFileName);
        if (name != "." && name != "..")
            names.push_back(std::move(name));
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
    return true;
}

bool is_absolute(const std::string& path)
{
    auto separator = [](char c) { return c == '/' || c == '\\'; };
    if (!path.empty() && separator(path[0]))
        return true;
    // "C:x" is not absolute: it depends on the current folder of drive C, so a separator must
    // follow the colon. The cast matters because isalpha is undefined for negative values, which
    // the bytes of a UTF-8 name can be.
    return path.size() >= 3 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':' &&
           separator(path[2]);
}

std::string current_folder()
{
    // Without a buffer the call returns the room needed with the closing NUL; the second call
    // returns the length without it, and the resize drops the spare character.
    const DWORD n = ::GetCurrentDirectoryW(0, nullptr);
    if (n == 0)
        return {};
    std::wstring here(n, L'\0');
    const DWORD got = ::GetCurrentDirectoryW(n, here.data());
    here.resize(got);
    return narrow(here);
}

std::string executable_path()
{
    std::wstring name(MAX_PATH, L'\0');
    for (;;) {
        const DWORD got = ::GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
        if (got == 0)
            return {};
        // A result that fills the whole buffer means the name was cut short. The buffer starts at
        // 260 characters and goes to 520, 1040 and so on until the name fits.
        if (got < name.size()) {
            name.resize(got);
            return narrow(name);
        }
        name.resize(name.size() * 2); // cut short: try a longer buffer
    }
}

std::string make_temporary_folder(const std::string& stem)
{
    wchar_t base[MAX_PATH + 1];
    const DWORD n = ::GetTempPathW(MAX_PATH + 1, base);
    // A result above the buffer's size is the room that would have been needed, not a length
    // written.
    if (n == 0 || n > MAX_PATH)
        return {};
    static std::atomic<unsigned> counter{0};
    const std::string root = narrow(std::wstring(base, n));
    for (int attempt = 0; attempt < 1000; ++attempt) {
        // The temporary path already ends in a backslash, so the stem follows it directly.
        const std::string folder = root + stem + "-" + std::to_string(::GetCurrentProcessId()) + "-" +
                                   std::to_string(counter++) + "-" + std::to_string(::GetTickCount64() % 100000);
        // Creating the folder is also the test that the name was free, so two processes cannot
        // both get the same one. Only a name already taken leads to another try.
        if (::CreateDirectoryW(widen(folder).c_str(), nullptr))
            return folder;
        if (::GetLastError() != ERROR_ALREADY_EXISTS)
            return {};
    }
    return {};
}

std::vector<std::string> environment()
{
    std::vector<std::string> entries;
    wchar_t* block = ::GetEnvironmentStringsW();
    if (!block)
        return entries;
    // The block is a run of NUL-ended strings closed by an empty one; each step passes the text
    // and its NUL.
    for (const wchar_t* e = block; *e; e += std::wcslen(e) + 1)
        entries.push_back(narrow(e));
    ::FreeEnvironmentStringsW(block);
    return entries;
}

bool on_path(const std::string& program)
{
    wchar_t found[MAX_PATH];
    // ".exe" is added only to a name without an extension. A path too long for the buffer still
    // gives a nonzero length, so the program counts as found.
    return ::SearchPathW(nullptr, widen(program).c_str(), L".exe", MAX_PATH, found, nullptr) != 0;
}

// Starts the child with one stream tied to a pipe, which a second thread empties while this one
// waits for the process and its time limit. Reading only after the wait could hang, because a
// child that fills the pipe stops until somebody reads.
ChildResult run_child(const Child& child)
{
    ChildResult result;
    if (child.arguments.empty()) {
        result.error = "nothing to run";
        return result;
    }
    // TRUE makes the handles inheritable, which the child's streams must be. The pipe's read end
    // gets it too and loses it again below, so the child doesn't hold our end.
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE read_end = nullptr, write_end = nullptr;
    if (!::CreatePipe(&read_end, &write_end, &inherit, 0)) {
        result.error = "cannot make a pipe";
        return result;
    }
    Handle reader(read_end), writer(write_end);
    ::SetHandleInformation(reader.h, HANDLE_FLAG_INHERIT, 0);
    // The child's standard input: reading from NUL gives the end of the file at once.
    Handle nothing(::CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL, nullptr));

    STARTUPINFOW start{};
    start.cb = sizeof start;
    // Without this flag the three handles below are ignored. The stream that isn't captured goes
    // where ours goes.
    start.dwFlags = STARTF_USESTDHANDLES;
    start.hStdInput = nothing.h;
    start.hStdOutput = child.captured_stream == 2 ? ::GetStdHandle(STD_OUTPUT_HANDLE) : writer.h;
    start.hStdError = child.captured_stream == 2 ? writer.h : ::GetStdHandle(STD_ERROR_HANDLE);

    // Windows passes one command line, not a list. CreateProcessW may write into it, so it must be
    // a string of our own and not a constant.
    std::wstring command;
    for (const std::string& a : child.arguments)
        command += (command.empty() ? L"" : L" ") + quoted(widen(a));
    std::wstring block;
    if (child.environment)
        block = environment_block(*child.environment);
    const std::wstring folder = widen(child.work_dir);

    PROCESS_INFORMATION process{};
    // With no separate program name, the first word of the command is the program and is searched
    // for. The Unicode flag must go with the block, which is UTF-16; null lets the child inherit
    // our environment.
    const BOOL made = ::CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, CREATE_UNICODE_ENVIRONMENT,
                                       child.environment ? block.data() : nullptr,
                                       folder.empty() ? nullptr : folder.c_str(), &start, &process);
    // Our copy of the write end has to go before the draining starts, or ReadFile would wait for
    // ever after the child has ended.
    writer.reset();
    if (!made) {
        result.error = "CreateProcessW failed with error " + std::to_string(::GetLastError());
        return result;
    }
    result.started = true;
    Handle process_handle(process.hProcess);
    ::CloseHandle(process.hThread);

    // The pipe is drained on its own thread so that the wait below can keep the time limit.
    std::thread drain([&] {
        char buffer[4096];
        DWORD got = 0;
        // A failed read is the normal end here, as the pipe breaks once its last writer is gone.
        // Until the join, only this thread touches the output.
        while (::ReadFile(reader.h, buffer, sizeof buffer, &got, nullptr) && got > 0)
            result.output.append(buffer, got);
    });
    const DWORD limit = child.time_limit.count() > 0 ? static_cast<DWORD>(child.time_limit.count()) : INFINITE;
    // The exit code 137 is what a POSIX child killed by SIGKILL gives, 128 + 9. Termination is
    // only begun by the call above the flag, so the second wait makes sure the process is gone
    // before its code is read.
    if (::WaitForSingleObject(process_handle.h, limit) == WAIT_TIMEOUT) {
        ::TerminateProcess(process_handle.h, 137);
        result.killed = true;
        ::WaitForSingleObject(process_handle.h, INFINITE);
    }
    // The thread uses result and reader by reference, so it must be finished before either goes
    // away.
    drain.join();
    DWORD code = 0;
    ::GetExitCodeProcess(process_handle.h, &code);
    result.exit_code = static_cast<int>(code);
    return result;
}

unsigned processor_count()
{
    DWORD_PTR process = 0, system = 0;
    // Each set bit is one processor the process may use: a mask of binary 1011 gives 3.
    if (::GetProcessAffinityMask(::GetCurrentProcess(), &process, &system) && process != 0)
        return static_cast<unsigned>(std::popcount(static_cast<unsigned long long>(process)));
    // The library may answer 0 when it cannot tell, hence the floor of 1.
    const unsigned reported = std::thread::hardware_concurrency();
    return reported > 0 ? reported : 1u;
}

void raise_priority() { ::SetPriorityClass(::GetCurrentProcess(), HIGH_PRIORITY_CLASS); }

std::optional<std::string> system_open_dialog(const std::string& title, const std::string& start,
                                              const std::vector<std::pair<std::string, std::string>>& filters)
{
    // The dialog wants pairs of NUL-ended strings and one more NUL at the end: ("Images", "*.png")
    // becomes Images, NUL, *.png, NUL, NUL.
    std::wstring filter;
    for (const auto& [name, patterns] : filters) {
        filter += widen(name);
        filter.push_back(L'\0');
        filter += widen(patterns);
        filter.push_back(L'\0');
    }
    filter.push_back(L'\0');

    // The start is a folder and a default name: the folder opens, the name is offered.
    std::wstring wide_start = widen(start);
    std::replace(wide_start.begin(), wide_start.end(), L'/', L'\\');
    // "C:/a/b.txt" opens C:\a and offers b.txt; a bare "b.txt" sets no folder; "C:/a/" opens C:\a
    // and offers no name.
    const std::size_t cut = wide_start.find_last_of(L'\\');
    const std::wstring folder = cut == std::wstring::npos ? std::wstring() : wide_start.substr(0, cut);
    const std::wstring name = cut == std::wstring::npos ? wide_start : wide_start.substr(cut + 1);
    // This buffer works both ways: it brings the offered name in and takes the chosen path out. It
    // starts zeroed and the copy stops one short of its end, so the name is always ended by a NUL.
    std::vector<wchar_t> file(32768, L'\0');
    std::copy_n(name.begin(), std::min(name.size(), file.size() - 1), file.begin());
    const std::wstring wide_title = widen(title);

    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = ::GetActiveWindow();
    dialog.lpstrFilter = filters.empty() ? nullptr : filter.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = file.data();
    dialog.nMaxFile = static_cast<DWORD>(file.size());
    dialog.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
    dialog.lpstrTitle = wide_title.c_str();
    // OFN_NOCHANGEDIR matters to the rest of the program: browsing would otherwise move the
    // current folder and change what relative paths mean.
    dialog.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | OFN_HIDEREADONLY;
    // Zero stands for a cancel and also for a dialog that could not be shown; both give "".
    if (!::GetOpenFileNameW(&dialog))
        return std::string();
    return narrow(file.data());
}

bool system_message_box(const std::string& title, const std::string& text)
{
    // The call returns only after the box is closed. Zero means that it could not be shown, and
    // the caller learns this as false.
    return ::MessageBoxW(::GetActiveWindow(), widen(text).c_str(), widen(title).c_str(),
                         MB_OK | MB_ICONINFORMATION) != 0;
}

} // namespace rt::platform
