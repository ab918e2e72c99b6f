// The platform layer on Linux and macOS: file names are bytes, so UTF-8
// passes through unchanged.
#include "platform/platform.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#if defined(__APPLE__)
#include <mach-o/dyld.h>
#endif
#if defined(__linux__)
#include <sched.h>
#endif
#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

#include <cerrno>
#include <cstdlib>
#include <cstring>

// Serves the platform calls with POSIX descriptors, processes and environment variables, and asks
// the web page first for its saves folder in the browser build. Files are opened or created as
// descriptors, checked or adjusted there, and only then handed to a C stream, which owns the
// descriptor from that moment. A file is replaced in steps: create_file_beside gives a temporary
// file, the caller writes and flushes it, sync_to_disk pushes it out and replace_file renames it
// over the old one. System failures come back as return values, with the system's words where the
// call has room for them.
extern char** environ;

namespace rt::platform {
namespace {

// A regular file opened read-only; -1 for anything else. Opening without
// blocking and then looking at what was opened leaves no gap for the name to
// change meaning, and a pipe or device named like a file cannot hang the open.
int open_regular_fd(const std::string& path, struct stat& st, std::string* why)
{
    // Fills in the reason only when the caller asked for one, and gives the -1 that every failing
    // path returns.
    auto fail = [why](const std::string& reason) {
        if (why)
            *why = reason;
        return -1;
    };
    // O_NONBLOCK lets the open of a pipe without a writer return at once; O_CLOEXEC keeps the
    // descriptor out of programs that run_child starts.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return fail(std::strerror(errno));
    // The words are copied here before the descriptor is closed, since close may change errno.
    std::string reason;
    // The checks ask the descriptor, not the name. The last one sets the status flags anew without
    // O_NONBLOCK, so reads on a file that passes behave in the ordinary way.
    if (::fstat(fd, &st) != 0)
        reason = std::strerror(errno);
    else if (S_ISDIR(st.st_mode))
        reason = "it is a folder";
    else if (!S_ISREG(st.st_mode))
        reason = "it is not a regular file";
    else if (::fcntl(fd, F_SETFL, O_RDONLY) != 0)
        reason = std::strerror(errno);
    if (reason.empty())
        return fd;
    ::close(fd);
    return fail(reason);
}

} // namespace

void use_binary_standard_streams() {}

void open_closed_standard_streams()
{
    // Going upwards matters: open gives the lowest free number, so once 0 and 1 are open a closed
    // 2 is the next one taken. A number left closed could later go to an ordinary file, which
    // would then receive what is printed.
    for (int fd = 0; fd <= 2; ++fd) {
        // Only EBADF means the stream is closed; after any other failure it is left as it is.
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        // The lowest free number is taken, which is this one: those below are open.
        const int opened = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        if (opened >= 0 && opened != fd) {
            ::dup2(opened, fd);
            ::close(opened);
        }
    }
}

std::filesystem::path fs_path(const std::string& utf8) { return std::filesystem::path(utf8); }

std::string utf8(const std::filesystem::path& path) { return path.string(); }

// POSIX streams have no text mode, so the mode needs no added 'b' here.
std::FILE* open_file(const std::string& path, const char* mode) { return std::fopen(path.c_str(), mode); }

std::FILE* open_regular_file(const std::string& path, std::uint64_t* size, std::string* why)
{
    struct stat st {};
    const int fd = open_regular_fd(path, st, why);
    if (fd < 0)
        return nullptr;
    // From here the stream owns the descriptor and fclose closes both; when fdopen fails it is
    // still ours to close.
    std::FILE* file = ::fdopen(fd, "rb");
    if (!file) {
        if (why)
            *why = std::strerror(errno);
        ::close(fd);
        return nullptr;
    }
    // The size was read from the descriptor now open, so it belongs to this file even if the name
    // has since been given to another.
    if (size)
        *size = static_cast<std::uint64_t>(st.st_size);
    return file;
}

std::FILE* create_file_beside(const std::string& path, std::string& temp, std::string& why)
{
    // A hidden name in the same folder, so the rename stays on one file system.
    const std::size_t slash = path.rfind('/');
    const std::size_t name_at = slash == std::string::npos ? 0 : slash + 1;
    // For "a/b.txt" name_at is 2 and the pattern is "a/.b.txt.XXXXXX"; a bare "b.txt" gives
    // ".b.txt.XXXXXX" in the current folder.
    std::string pattern = path.substr(0, name_at) + "." + path.substr(name_at) + ".XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    // mkstemp writes the chosen letters over the X's, hence the writable copy ended by a NUL, and
    // it creates the file itself, so an existing file is not taken over.
    const int fd = ::mkstemp(buffer.data());
    if (fd < 0) {
        why = std::strerror(errno);
        return nullptr;
    }
    // The mask can be read only by setting it, so the calls below set 0 and at once put the old
    // mask back; a mask of 022 then leaves the file with 0644.
    temp = buffer.data();
    // mkstemp makes the file private; the finished file has the usual permissions.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
    std::FILE* file = ::fdopen(fd, "wb");
    if (!file) {
        // The reason is read before close and unlink can change errno; the empty file is removed
        // so that a failure leaves nothing behind.
        why = std::strerror(errno);
        ::close(fd);
        ::unlink(temp.c_str());
    }
    return file;
}

bool replace_file(const std::string& from, const std::string& to, std::string& why)
{
    // Within one file system rename swaps the name in one step, so a reader finds either the old
    // file or the new one; across file systems it fails.
    if (::rename(from.c_str(), to.c_str()) == 0)
        return true;
    why = std::strerror(errno);
    return false;
}

bool remove_file(const std::string& path) { return ::unlink(path.c_str()) == 0; }

// fsync sees only what has reached the descriptor, so bytes still in the stream's buffer must be
// flushed by the caller first.
bool sync_to_disk(std::FILE* file) { return ::fsync(::fileno(file)) == 0; }

#if defined(__EMSCRIPTEN__)
// The page's folder in IndexedDB (web/runtime/saves.js); none under node.
EM_JS(int, web_saves_folder, (char* out, int size), {
    if (typeof Module.atelierSaves !== 'object')
        return 0;
    stringToUTF8(Module.atelierSaves.folder, out, size);
    return 1;
});
EM_JS(void, web_keep_saves, (), {
    if (typeof Module.atelierSaves === 'object')
        Module.atelierSaves.keep();
});
#endif

std::string saves_folder()
{
#if defined(__EMSCRIPTEN__)
    char page[256];
    // Without a folder from the page this gives 0, and the environment variables below decide.
    if (web_saves_folder(page, sizeof page))
        return page;
#endif
    const char* home = std::getenv("HOME");
    // An unset, empty or relative HOME counts as none, so saves don't end up under whatever the
    // current folder happens to be.
    const bool has_home = home != nullptr && home[0] == '/';
#if defined(__APPLE__)
    return has_home ? std::string(home) + "/Library/Application Support/Atelier" : std::string();
#else
    // "/d" gives "/d/atelier"; a relative "d" is passed over and HOME is used instead.
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data != nullptr && data[0] == '/')
        return std::string(data) + "/atelier";
    return has_home ? std::string(home) + "/.local/share/atelier" : std::string();
#endif
}

void keep_saves()
{
#if defined(__EMSCRIPTEN__)
    web_keep_saves();
#endif
}

bool exists(const std::string& path)
{
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

bool is_folder(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool list_folder(const std::string& path, std::vector<std::string>& names)
{
    // opendir refuses an empty name, so the current folder is spelled out. Names are added after
    // those already in the list.
    DIR* dir = ::opendir(path.empty() ? "." : path.c_str());
    if (!dir)
        return false;
    while (dirent* e = ::readdir(dir)) {
        std::string name = e->d_name;
        if (name != "." && name != "..")
            names.push_back(std::move(name));
    }
    ::closedir(dir);
    return true;
}

bool is_absolute(const std::string& path) { return !path.empty() && path.front() == '/'; }

std::string current_folder()
{
    // With an error code the call reports failure instead of throwing.
    std::error_code ec;
    std::filesystem::path here = std::filesystem::current_path(ec);
    return ec ? std::string() : here.string();
}

std::string executable_path()
{
#if defined(__APPLE__)
    std::uint32_t size = 0;
    // With no room given, this call only stores the size needed, its closing NUL included; the
    // resize below cuts the name at that NUL.
    _NSGetExecutablePath(nullptr, &size);
    std::string name(size, '\0');
    if (_NSGetExecutablePath(name.data(), &size) != 0)
        return {};
    name.resize(std::strlen(name.c_str()));
    return name;
#else
    std::error_code ec;
    // The link points at the running program's file; where it cannot be read the result is "".
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.string();
#endif
}

std::string make_temporary_folder(const std::string& stem)
{
    std::error_code ec;
    std::string pattern = (std::filesystem::temp_directory_path(ec) / (stem + "-XXXXXX")).string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    // A missing temporary folder is caught first, so mkdtemp isn't tried on a half-built name. It
    // fills in the X's in place and makes the folder for this user alone.
    if (ec || !::mkdtemp(buffer.data()))
        return {};
    return buffer.data();
}

std::vector<std::string> environment()
{
    std::vector<std::string> entries;
    // environ itself may be null, as after clearenv, so it is tested before its entries.
    for (char** e = environ; e && *e; ++e)
        entries.emplace_back(*e);
    return entries;
}

bool on_path(const std::string& program)
{
    const char* path = std::getenv("PATH");
    if (!path)
        return false;
    const std::string list = path;
    // "<=" lets an empty last entry count. "/bin:" has size 5: the first entry ends at 4, start
    // becomes 5, and the empty entry there is searched as ".", the current folder.
    for (std::size_t start = 0; start <= list.size();) {
        std::size_t end = list.find(':', start);
        if (end == std::string::npos)
            end = list.size();
        const std::string dir = end > start ? list.substr(start, end - start) : ".";
        if (::access((dir + "/" + program).c_str(), X_OK) == 0)
            return true;
        start = end + 1;
    }
    return false;
}

// Starts the child, reads its captured stream until the end, then collects its exit status. The
// reading loop also keeps the time: poll returns after at most 200 ms, so a child that writes
// nothing is still measured against its limit.
ChildResult run_child(const Child& child)
{
    ChildResult result;
    if (child.arguments.empty()) {
        result.error = "nothing to run";
        return result;
    }
    int out_pipe[2];
    if (::pipe(out_pipe) != 0) {
        result.error = "cannot make a pipe";
        return result;
    }
    const int captured = child.captured_stream == 2 ? 2 : 1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child carries these out in the order they are added: the write end must be copied onto
    // the captured stream before the originals are closed.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out_pipe[1], captured);
    posix_spawn_file_actions_addclose(&actions, out_pipe[0]);
    posix_spawn_file_actions_addclose(&actions, out_pipe[1]);
    if (!child.work_dir.empty())
        posix_spawn_file_actions_addchdir_np(&actions, child.work_dir.c_str());

    // argv and envp hold bare pointers into these strings, so the copies must stay alive and
    // unchanged until the spawn returns.
    std::vector<std::string> arguments = child.arguments;
    std::vector<char*> argv;
    for (std::string& a : arguments)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> entries = child.environment ? *child.environment : environment();
    std::vector<char*> envp;
    for (std::string& e : entries)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    pid_t pid = 0;
    const int spawned = ::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    // Our own copy of the write end is closed next; while it stayed open, the reads below would
    // never reach the end of the stream.
    posix_spawn_file_actions_destroy(&actions);
    ::close(out_pipe[1]);
    // posix_spawnp returns the error number itself, so the words come from its result and not from
    // errno.
    if (spawned != 0) {
        ::close(out_pipe[0]);
        result.error = std::strerror(spawned);
        return result;
    }
    result.started = true;

    const bool limited = child.time_limit.count() > 0;
    const auto deadline = std::chrono::steady_clock::now() + child.time_limit;
    char buffer[4096];
    for (;;) {
        pollfd p{out_pipe[0], POLLIN, 0};
        const int ready = ::poll(&p, 1, 200);
        // An interrupted wait is no failure: it skips the read and goes on to the deadline check.
        if (ready < 0 && errno != EINTR)
            break;
        if (ready > 0) {
            const ssize_t got = ::read(out_pipe[0], buffer, sizeof buffer);
            if (got < 0 && errno == EINTR)
                continue;
            // Zero is the end of the stream, which comes once no process holds the write end.
            if (got <= 0)
                break;
            result.output.append(buffer, static_cast<std::size_t>(got));
        }
        // The flag makes the signal go out once; the loop then goes on reading what is still in
        // the pipe.
        if (limited && !result.killed && std::chrono::steady_clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            result.killed = true;
        }
    }
    ::close(out_pipe[0]);
    int status = 0;
    // Waiting collects the child, which would otherwise stay behind as a zombie; a signal arriving
    // meanwhile only repeats the wait.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A child killed at its limit by SIGKILL, signal 9, gives 128 + 9 = 137.
    if (WIFEXITED(status))
        result.exit_code = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        result.exit_code = 128 + WTERMSIG(status);
    return result;
}

unsigned processor_count()
{
#if defined(__linux__)
    cpu_set_t allowed;
    // The call fails when the kernel's mask is larger than cpu_set_t; the count of online
    // processors then serves.
    if (::sched_getaffinity(0, sizeof allowed, &allowed) == 0 && CPU_COUNT(&allowed) > 0)
        return static_cast<unsigned>(CPU_COUNT(&allowed));
#endif
    const long online = ::sysconf(_SC_NPROCESSORS_ONLN);
    return online > 0 ? static_cast<unsigned>(online) : 1u;
}

void raise_priority()
{
    // Tries run from the strongest value to the weakest and stop at the first one granted. An
    // ordinary process at nice 0 is usually refused down to -1 and keeps 0; if all are refused,
    // its priority stays as it was.
    for (int nice = -20; nice <= 0; ++nice)
        if (::setpriority(PRIO_PROCESS, 0, nice) == 0)
            break;
}

std::optional<std::string> system_open_dialog(const std::string&, const std::string&,
                                              const std::vector<std::pair<std::string, std::string>>&)
{
    // Not "", which would say that the person had cancelled.
    return std::nullopt;
}

bool system_message_box(const std::string&, const std::string&) { return false; }

} // namespace rt::platform
