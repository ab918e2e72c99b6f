// The platform layer: UTF-8 names reach the disk and come back as written,
// files are read byte for byte, and child processes get their arguments,
// environment and folder exactly and give back their output and exit code;
// the processor count is what the process is allowed.
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#if defined(__linux__)
#include <sched.h>
#endif

namespace fs = std::filesystem;
namespace platform = rt::platform;

namespace {

// The folder is deleted and made again, so files left by an earlier run can't appear in a listing.
// A second call with the same name would wipe what the first caller wrote, so each test passes its
// own.
std::string scratch(const std::string& name)
{
    const std::string dir = std::string(ATELIER_TEST_OUTPUT_DIR) + "/platform/" + name;
    fs::remove_all(platform::fs_path(dir));
    fs::create_directories(platform::fs_path(dir));
    return dir;
}

// The NUL-ended strings of a probe's output.
std::vector<std::string> fields(const std::string& output)
{
    // "a\0\0b" gives "a", "" and "b": an empty string between two NULs is kept, and a last piece
    // without its NUL still counts. Empty output gives no fields at all.
    std::vector<std::string> out;
    for (std::size_t start = 0; start < output.size();) {
        // Without the min, a missing NUL would make end npos, and end + 1 would wrap to 0 and
        // start the loop over for ever.
        const std::size_t end = std::min(output.find('\0', start), output.size());
        out.push_back(output.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

// The tests below count on this program writing its arguments and then the value of PROBE_VALUE,
// or "<unset>", to standard output, each ended by NUL, and its working folder to standard error.
// PROBE_EXIT sets its exit code and PROBE_SLEEP_MS keeps it running.
const std::string PROBE = std::string(ATELIER_BIN_DIR) + "/probe_arguments";

TEST(PlatformNames, Utf8NamesAreWrittenListedAndReadBackAsGiven)
{
    const std::string dir = scratch("names");
    const std::string folder = dir + "/\xC3\x89t\xC3\xA9";   // Été
    const std::string file = folder + "/Fumig\xC3\xA8ne_A.txt"; // Fumigène_A.txt
    fs::create_directories(platform::fs_path(folder));
    // Bytes a text mode would change: CR LF, a lone LF, Ctrl+Z.
    const std::string bytes = "a\r\nb\n\x1A" "c";
    // The mode has no "b", yet the 7 bytes must reach the disk unchanged: open_file itself has to
    // keep text translation off.
    std::FILE* out = platform::open_file(file, "w");
    ASSERT_NE(out, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fclose(out);

    EXPECT_TRUE(platform::exists(file));
    EXPECT_TRUE(platform::is_folder(folder));
    EXPECT_FALSE(platform::is_folder(file));
    EXPECT_FALSE(platform::exists(folder + "/Fumigene_A.txt"));
    std::vector<std::string> names;
    ASSERT_TRUE(platform::list_folder(dir, names));
    EXPECT_EQ(names, std::vector<std::string>{"\xC3\x89t\xC3\xA9"});
    // Emptied so that the next comparison holds whether list_folder replaces the vector or adds to
    // it.
    names.clear();
    ASSERT_TRUE(platform::list_folder(folder, names));
    EXPECT_EQ(names, std::vector<std::string>{"Fumig\xC3\xA8ne_A.txt"});
    EXPECT_EQ(platform::utf8(platform::fs_path(file)), file);

    std::uint64_t size = 0;
    std::FILE* in = platform::open_regular_file(file, &size);
    ASSERT_NE(in, nullptr);
    EXPECT_EQ(size, bytes.size());
    // One byte more than was written, so a file that had grown would show: fread's count, 7 here,
    // becomes the string's length.
    std::string again(bytes.size() + 1, '\0');
    again.resize(std::fread(again.data(), 1, again.size(), in));
    std::fclose(in);
    EXPECT_EQ(again, bytes);
}

TEST(PlatformNames, WhatIsNotARegularFileIsNotOpened)
{
    const std::string dir = scratch("not-files");
    const struct {
        std::string path;
        bool folder;
    } cases[] = {{dir, true}, {dir + "/missing", false}, {"", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        std::string why;
        EXPECT_EQ(platform::open_regular_file(c.path, nullptr, &why), nullptr);
        if (c.folder)
            EXPECT_EQ(why, "it is a folder");
        else
            EXPECT_EQ(why, std::strerror(ENOENT));
    }
    std::vector<std::string> names;
    EXPECT_FALSE(platform::list_folder(dir + "/missing", names));
    EXPECT_TRUE(platform::list_folder(dir, names));
    // An empty listing also shows that trying to open "missing" did not create it.
    EXPECT_TRUE(names.empty());
}

TEST(PlatformNames, AFileBesideReplacesTheNameWhole)
{
    const std::string dir = scratch("beside");
    const std::string target = dir + "/frame-000001.png";
    std::FILE* old = platform::open_file(target, "w");
    ASSERT_NE(old, nullptr);
    std::fputs("old", old);
    std::fclose(old);

    std::string temp, why;
    std::FILE* file = platform::create_file_beside(target, temp, why);
    ASSERT_NE(file, nullptr) << why;
    EXPECT_EQ(platform::utf8(platform::fs_path(temp).parent_path()), platform::utf8(platform::fs_path(target).parent_path()));
    EXPECT_NE(temp, target);
    // The second temporary file is asked for while the first is still open and on disk, so the two
    // names have to differ.
    std::string other_temp;
    std::FILE* other = platform::create_file_beside(target, other_temp, why);
    ASSERT_NE(other, nullptr) << why;
    EXPECT_NE(other_temp, temp) << "each temporary name is new";
    std::fclose(other);
    EXPECT_TRUE(platform::remove_file(other_temp));
    EXPECT_FALSE(platform::exists(other_temp));

    std::fputs("new\n", file);
    // Closing comes before the replacement: it flushes the buffered text, and Windows may refuse
    // to rename a file that is still open.
    std::fclose(file);
    ASSERT_TRUE(platform::replace_file(temp, target, why)) << why;
    EXPECT_FALSE(platform::exists(temp));
    std::ifstream in(platform::fs_path(target), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "new\n");
    std::vector<std::string> names;
    ASSERT_TRUE(platform::list_folder(dir, names));
    // Only the target is left, so neither temporary file stays behind after being removed or moved
    // into place.
    EXPECT_EQ(names, std::vector<std::string>{"frame-000001.png"});
}

TEST(PlatformNames, TemporaryFoldersAreNewAndEmpty)
{
    const std::string a = platform::make_temporary_folder("atelier-platform");
    const std::string b = platform::make_temporary_folder("atelier-platform");
    ASSERT_FALSE(a.empty());
    ASSERT_FALSE(b.empty());
    EXPECT_NE(a, b);
    for (const std::string& dir : {a, b}) {
        std::vector<std::string> names;
        EXPECT_TRUE(platform::list_folder(dir, names));
        EXPECT_TRUE(names.empty());
        // No scratch() call clears these folders, so the test deletes them itself; the checks
        // above are EXPECTs, so a failed one doesn't skip this.
        fs::remove_all(platform::fs_path(dir));
    }
}

TEST(PlatformChild, ArgumentsArriveExactlyAsGiven)
{
    // What a command line could mangle: spaces, quotes, backslashes before
    // quotes and at the end, empty arguments, shell characters.
    const std::vector<std::string> arguments = {
        "plain", "two words", "", "say \"hi\"", "back\\slash", "trailing\\", "trailing space\\",
        "\\\"quoted backslash", "a\\\\\"b", "$(touch pwned); `x` | & > <", "tab\there",
    };
    platform::Child child;
    // The first argument is the program to run; the probe's own arguments follow it.
    child.arguments = {PROBE};
    child.arguments.insert(child.arguments.end(), arguments.begin(), arguments.end());
    const platform::ChildResult result = platform::run_child(child);
    ASSERT_TRUE(result.started) << result.error;
    EXPECT_EQ(result.exit_code, 0);
    std::vector<std::string> expected = arguments;
    // PROBE_VALUE isn't set here, so the probe ends with its "<unset>" mark. The child gets no
    // environment of its own in this test, so a PROBE_VALUE set around the test run would break
    // the match.
    expected.push_back("<unset>");
    EXPECT_EQ(fields(result.output), expected);
}

TEST(PlatformChild, EnvironmentFolderStreamAndExitCode)
{
    const std::string dir = scratch("child") + "/Caf\xC3\xA9";
    fs::create_directories(platform::fs_path(dir));
    // Starts from this process's variables and drops those beginning with PROBE_, so a value from
    // outside can't compete with the ones added below.
    std::vector<std::string> environment = platform::environment();
    environment.erase(std::remove_if(environment.begin(), environment.end(),
                                     [](const std::string& e) { return e.rfind("PROBE_", 0) == 0; }),
                      environment.end());
    // Only the first = separates name from value; the second belongs to the value and has to
    // arrive with it.
    environment.push_back("PROBE_VALUE=given=with equals");
    environment.push_back("PROBE_EXIT=3");

    platform::Child child;
    child.arguments = {PROBE};
    child.environment = environment;
    platform::ChildResult out = platform::run_child(child);
    ASSERT_TRUE(out.started) << out.error;
    EXPECT_EQ(out.exit_code, 3);
    EXPECT_EQ(fields(out.output), std::vector<std::string>{"given=with equals"});

    // The same child runs again with its environment unchanged; now the folder is set and stream
    // 2, standard error, is captured in place of standard output.
    child.work_dir = dir;
    child.captured_stream = 2;
    platform::ChildResult err = platform::run_child(child);
    ASSERT_TRUE(err.started) << err.error;
    ASSERT_EQ(fields(err.output).size(), 1u) << "standard error only";
    // Compared as folders, not as text, because a system may report the same folder under another
    // spelling, for example with symbolic links resolved.
    EXPECT_TRUE(fs::equivalent(platform::fs_path(fields(err.output)[0]), platform::fs_path(dir)))
        << fields(err.output)[0];
}

TEST(PlatformChild, TimeLimitAndMissingPrograms)
{
    platform::Child slow;
    slow.arguments = {PROBE};
    slow.environment = std::vector<std::string>{"PROBE_SLEEP_MS=60000"};
    // 300 ms against a sleep of 60000 ms: the probe can't finish by itself first, so the run has
    // to end by being killed.
    slow.time_limit = std::chrono::milliseconds(300);
    const platform::ChildResult killed = platform::run_child(slow);
    ASSERT_TRUE(killed.started) << killed.error;
    EXPECT_TRUE(killed.killed);
    EXPECT_NE(killed.exit_code, 0);

    platform::Child missing;
    missing.arguments = {std::string(ATELIER_BIN_DIR) + "/no-such-program"};
    const platform::ChildResult none = platform::run_child(missing);
    // Not started, or (as POSIX allows, and qemu's user mode does) started
    // and ended at once with exit code 127.
    EXPECT_TRUE(!none.started || none.exit_code == 127) << none.exit_code;
    EXPECT_FALSE(platform::on_path("atelier-no-such-program"));
}

// The count follows what the process may run on, not the machine: a process
// held to one core (taskset, a container) draws with one thread.
TEST(PlatformProcessors, CountIsWhatTheProcessMayRunOn)
{
    EXPECT_GE(platform::processor_count(), 1u);
#if defined(__linux__)
    cpu_set_t allowed;
    ASSERT_EQ(sched_getaffinity(0, sizeof allowed, &allowed), 0);
    EXPECT_EQ(platform::processor_count(), static_cast<unsigned>(CPU_COUNT(&allowed)));
    // The core is picked from the allowed set because core 0 may not be in it, and asking for a
    // forbidden core alone fails. With cores 2 and 3 allowed, first ends as 2. The loop ends
    // because a running thread has at least one allowed core.
    int first = 0;
    while (!CPU_ISSET(first, &allowed))
        ++first;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(first, &one);
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    // The count is kept and the old mask put back before it is checked, so a wrong count can't
    // leave later tests held to one core. A count remembered from the calls above would fail
    // wherever more than one core is allowed.
    const unsigned held = platform::processor_count();
    ASSERT_EQ(sched_setaffinity(0, sizeof allowed, &allowed), 0);
    EXPECT_EQ(held, 1u);
#endif
}

} // namespace
