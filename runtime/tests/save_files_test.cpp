// Saved files: written whole under their name by file_close or not at all,
// whether the program ends, is killed or fills the disk first, and the save
// folder's place on each system.
#include "runtime/runtime.h"
#include "runtime/testing.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#if !defined(_WIN32)
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#endif

namespace {

namespace fs = std::filesystem;

// Drives the runtime's numbered files and its save folder, then judges them by what is really on
// the disk. The fixture gives a test its own empty folder; the test opens a file, writes lines,
// closes it or leaves it open, and compares the bytes and the folder's names with what a whole
// save would leave. Endings that would take the test program down with them run in a separate
// probe program, told what to write through environment variables. The save folder tests change
// environment variables for one scope and restore them on leaving it.
std::string bytes_of(const fs::path& path)
{
    // Binary mode keeps line ends as they are on the disk, so the byte and size checks mean the
    // same on Windows. A file that cannot be opened reads as "".
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The names in a folder; a save leaves only its own file behind.
std::vector<std::string> names_in(const fs::path& dir)
{
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    // A directory iterator gives names in no set order; sorting lets the tests compare whole
    // lists.
    std::sort(names.begin(), names.end());
    return names;
}

// Sets an environment variable for a test and puts it back afterwards.
class ScopedVariable {
public:
    ScopedVariable(const char* name, std::optional<std::string> value) : name_(name)
    {
        // The old value is copied before set() runs, since changing the environment can invalidate
        // the pointer getenv returned. A variable that was unset leaves old_ empty, so the
        // destructor unsets it again.
        if (const char* was = std::getenv(name))
            old_ = was;
        set(value);
    }
    ~ScopedVariable() { set(old_); }

private:
    void set(const std::optional<std::string>& value)
    {
#if defined(_WIN32)
        // On Windows an empty value removes the variable, so "" and unset are the same there;
        // elsewhere they stay distinct, and a test case relies on that.
        _putenv_s(name_, value ? value->c_str() : "");
#else
        if (value)
            setenv(name_, value->c_str(), 1);
        else
            unsetenv(name_);
#endif
    }
    // Kept as a pointer, not copied: the name must outlive the object, as the string literals
    // passed here do.
    const char* name_;
    std::optional<std::string> old_;
};

// save_folder answers with backslashes on Linux as on Windows, so expected paths written with '/'
// go through this before they are compared.
std::string program_form(std::string path)
{
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

// Each test works in a folder named after itself. SetUp empties it first, so a file left by an
// earlier run cannot satisfy or spoil a check on the folder's names.
class SaveFiles : public ::testing::Test {
protected:
    fs::path dir = fs::path(ATELIER_TEST_OUTPUT_DIR) / "save_files" /
                   ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::string old_save = "old 1\nold 2\nold 3\n";
    void SetUp() override
    {
        fs::remove_all(dir);
        fs::create_directories(dir);
        rt::testing::reset({{"ATELIER_LOG", "1"}});
    }
    std::string saved() const { return dir.generic_string() + "/scores.txt"; }
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before the test goes on.
    void write_old_save() const { std::ofstream(dir / "scores.txt", std::ios::binary) << old_save; }
};

// Follows one path through a save, a read back and an empty save, reusing number 1 after its
// close.
TEST_F(SaveFiles, FileCloseSavesTheLinesWholeAndReplacesTheOldFile)
{
    write_old_save();
    ASSERT_EQ(rt::file_open_write(1, saved()), 1);
    rt::file_write_line(1, "Ada 120");
    rt::file_write_line(1, "");
    rt::file_write_line(1, "Bob 90");
    EXPECT_EQ(bytes_of(dir / "scores.txt"), old_save) << "nothing shows before file_close";
    // A number open for writing has nothing to read: it gives "" and reports the end at once.
    EXPECT_EQ(rt::file_read_line(1), "");
    EXPECT_EQ(rt::file_eof(1), 1);
    rt::file_close(1);
    EXPECT_EQ(bytes_of(dir / "scores.txt"), "Ada 120\n\nBob 90\n");
    EXPECT_EQ(names_in(dir), std::vector<std::string>{"scores.txt"});
    // And it reads back line by line; the number is free again.
    ASSERT_EQ(rt::file_open_read(1, saved()), 1);
    EXPECT_EQ(rt::file_read_line(1), "Ada 120");
    // An empty line and a read past the end both give "", so file_eof is what tells them apart.
    EXPECT_EQ(rt::file_read_line(1), "");
    EXPECT_EQ(rt::file_read_line(1), "Bob 90");
    EXPECT_EQ(rt::file_eof(1), 1);
    // Writing to a number open for reading is ignored; the bytes compared after the close prove
    // it.
    rt::file_write_line(1, "not written: a file read");
    rt::file_close(1);
    EXPECT_EQ(bytes_of(dir / "scores.txt"), "Ada 120\n\nBob 90\n");
    // A file never written but closed is an empty save.
    ASSERT_EQ(rt::file_open_write(2, saved()), 1);
    rt::file_close(2);
    EXPECT_EQ(bytes_of(dir / "scores.txt"), "");
}

// Drops two unfinished saves in two ways: the first when its number is opened again, the second by
// the reset. Neither other.txt nor a temporary file may remain.
TEST_F(SaveFiles, AFileNotClosedIsNotSaved)
{
    write_old_save();
    ASSERT_EQ(rt::file_open_write(1, saved()), 1);
    rt::file_write_line(1, "half a save");
    ASSERT_EQ(rt::file_open_write(1, (dir / "other.txt").generic_string()), 1); // replaces it
    rt::file_write_line(1, "another");
    rt::testing::reset(); // as at the process's end
    EXPECT_EQ(bytes_of(dir / "scores.txt"), old_save);
    EXPECT_EQ(names_in(dir), std::vector<std::string>{"scores.txt"});
}

TEST_F(SaveFiles, AnOpenThatCannotSaveFailsAndSaysWhy)
{
    fs::create_directories(dir / "folder.txt");
    struct Case {
        std::string path;
        const char* reason_has;
    };
    // The reasons are matched in part: "o such file" leaves out the first letter, so its case does
    // not matter. The three paths have a missing parent, a folder in the file's place, and no file
    // name after the last slash.
    const Case cases[] = {
        {(dir / "no-such-folder" / "scores.txt").generic_string(), "o such file"},
        {(dir / "folder.txt").generic_string(), "a folder"},
        {dir.generic_string() + "/", "names no file"},
    };
    for (const Case& c : cases) {
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(rt::file_open_write(3, c.path), 0) << c.path;
        const std::string said = ::testing::internal::GetCapturedStderr();
        // rfind with position 0 matches only at the start, so the message must be the first thing
        // printed.
        EXPECT_EQ(said.rfind("atelier: file_open_write \"" + c.path + "\"", 0), 0u) << said;
        EXPECT_NE(said.find(c.reason_has), std::string::npos) << said;
        // After a failed open the number stays unused: the write and the close must do nothing,
        // and the folder's names show that no file came of them.
        rt::file_write_line(3, "nowhere");
        rt::file_close(3);
    }
    EXPECT_EQ(names_in(dir), std::vector<std::string>{"folder.txt"});
}

std::string probe() { return std::string(ATELIER_BIN_DIR) + "/probe_save"; }

// A program that ends at any point of its save leaves the old file whole
// and no part of the new one under any name but a hidden temporary one.
TEST_F(SaveFiles, AProgramThatEndsOrIsKilledBeforeFileCloseLeavesTheOldFileWhole)
{
    struct Case {
        const char* end;
        bool saved;
    };
    for (const Case& c : {Case{"kill", false}, Case{"exit", false}, Case{"close", true}}) {
        SCOPED_TRACE(c.end);
        // The kill case may leave a temporary file behind, so the folder is made afresh before the
        // next ending is tried.
        fs::remove_all(dir);
        fs::create_directories(dir);
        write_old_save();
        // Large enough that the file has been written to the disk in part.
        const rt::testing::Run run = rt::testing::run_program(
            probe(), dir.string(), "",
            {{"PROBE_PATH", "scores.txt"}, {"PROBE_LINES", "20000"}, {"PROBE_WIDTH", "60"}, {"PROBE_END", c.end}});
        if (c.saved) {
            EXPECT_EQ(run.exit_code, 0) << run.stderr_text;
            const std::string whole = bytes_of(dir / "scores.txt");
            // A line is 60 characters and its newline, so 20000 lines make 1,220,000 bytes.
            EXPECT_EQ(whole.size(), 20000u * 61u);
            EXPECT_EQ(whole.substr(whole.size() - 61), "line 20000" + std::string(50, '.') + "\n");
            EXPECT_EQ(names_in(dir), std::vector<std::string>{"scores.txt"});
            continue;
        }
        EXPECT_EQ(bytes_of(dir / "scores.txt"), old_save);
        // A killed process cannot clean up, so a name starting ".scores.txt." is allowed here; the
        // exit case is held to the stricter check below.
        for (const std::string& name : names_in(dir))
            EXPECT_TRUE(name == "scores.txt" || name.rfind(".scores.txt.", 0) == 0) << name;
        if (std::string(c.end) == "exit")
            EXPECT_EQ(names_in(dir), std::vector<std::string>{"scores.txt"}) << "a normal end removes the temporary file";
    }
}

#if !defined(_WIN32)
// A full disk, as the file size limit makes one for a process: the save
// fails, says why, and leaves the old file whole and nothing else.
TEST_F(SaveFiles, AFullDiskLeavesTheOldFileWholeAndSaysWhy)
{
    // With its newline a line takes 1001 bytes: 5 lines make 5005, just over the 4096 allowed,
    // while 2000 lines pass the limit long before the close.
    for (int lines : {5, 2000}) {
        SCOPED_TRACE(std::to_string(lines) + " lines");
        write_old_save();
        // The log lies beside the test's folder, not in it, so it does not count among the names
        // checked below.
        const std::string log = (dir.parent_path() / "full-disk.log").string();
        // The limit is set in a child because it would otherwise bind the test program too; both
        // it and the ignored signal carry over through execl.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // At most 4 KiB a file: the lines fit the stream's buffer, so the
            // first case fails only when file_close writes them.
            const rlimit limit{4096, 4096};
            setrlimit(RLIMIT_FSIZE, &limit);
            // By default SIGXFSZ kills a process that writes past the limit. Ignored, it lets the
            // write fail with an error, as on a full disk.
            signal(SIGXFSZ, SIG_IGN);
            const int err = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(err, 2);
            // _exit skips the exit handlers and buffered output the child copied from the test
            // program. The codes 126 and 127 tell a failed chdir from a failed execl.
            if (chdir(dir.c_str()) != 0)
                _exit(126);
            setenv("ATELIER_BACKEND", "headless", 1);
            setenv("ATELIER_LOG", "1", 1);
            setenv("PROBE_PATH", "scores.txt", 1);
            setenv("PROBE_LINES", std::to_string(lines).c_str(), 1);
            setenv("PROBE_WIDTH", "1000", 1);
            setenv("PROBE_END", "close", 1);
            execl(probe().c_str(), probe().c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status)) << status;
        // A failed save does not end the program: the probe still exits with 0, and only the
        // message tells of the loss.
        EXPECT_EQ(WEXITSTATUS(status), 0);
        EXPECT_EQ(bytes_of(dir / "scores.txt"), old_save);
        EXPECT_EQ(names_in(dir), std::vector<std::string>{"scores.txt"});
        const std::string said = bytes_of(log);
        EXPECT_EQ(said.rfind("atelier: file_close \"scores.txt\"", 0), 0u) << said;
        EXPECT_NE(said.find("not saved"), std::string::npos) << said;
        EXPECT_NE(said.find("File too large"), std::string::npos) << said;
    }
}
#endif

TEST(SaveFolder, ItsPlaceFollowsTheSystemsRuleAndIsMade)
{
    rt::testing::reset();
    const fs::path root = fs::path(ATELIER_TEST_OUTPUT_DIR) / "save_folder";
    // Starting with no folder at all means the is_directory checks prove that save_folder made the
    // place itself.
    fs::remove_all(root);
    fs::create_directories(root);
    const std::string r = root.generic_string();
#if defined(_WIN32)
    {
        ScopedVariable appdata("APPDATA", r + "/Roaming");
        EXPECT_EQ(rt::save_folder(), program_form(r + "/Roaming/Atelier/runtime_tests"));
        EXPECT_TRUE(fs::is_directory(root / "Roaming" / "Atelier" / "runtime_tests"));
    }
    // Wine's own, or the system's.
    const char* appdata = std::getenv("APPDATA");
    ASSERT_NE(appdata, nullptr);
    EXPECT_EQ(rt::save_folder(), std::string(appdata) + "\\Atelier\\runtime_tests");
#else
    struct Case {
        std::optional<std::string> xdg, home;
        std::string expected; // "" for none
    };
    // An absolute XDG_DATA_HOME wins, even with no HOME. Unset, empty or relative, it gives way to
    // .local/share under HOME; with neither variable the answer is "". The fallback cases use
    // different homes, so a folder made by one cannot pass for another's.
    const Case cases[] = {
        {r + "/data", r + "/home", r + "/data/atelier/runtime_tests"},
        {std::nullopt, r + "/home", r + "/home/.local/share/atelier/runtime_tests"},
        {"", r + "/home2", r + "/home2/.local/share/atelier/runtime_tests"},
        {"relative/data", r + "/home3", r + "/home3/.local/share/atelier/runtime_tests"},
        {r + "/data", std::nullopt, r + "/data/atelier/runtime_tests"},
        {std::nullopt, std::nullopt, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xdg.value_or("(unset)") + " " + c.home.value_or("(unset)"));
        ScopedVariable xdg("XDG_DATA_HOME", c.xdg), home("HOME", c.home);
        EXPECT_EQ(rt::save_folder(), program_form(c.expected));
        if (!c.expected.empty())
            EXPECT_TRUE(fs::is_directory(c.expected));
    }
    // A folder that cannot be made gives "".
    std::ofstream(root / "file") << "x";
    // The variable names a regular file, under which no folder can be made. The result is "" with
    // no fallback to HOME.
    ScopedVariable xdg("XDG_DATA_HOME", r + "/file");
    EXPECT_EQ(rt::save_folder(), "");
#endif
}

TEST(SaveFolder, ASaveInItReadsBack)
{
    const fs::path root = fs::path(ATELIER_TEST_OUTPUT_DIR) / "save_folder_round";
    fs::remove_all(root);
    fs::create_directories(root);
#if defined(_WIN32)
    ScopedVariable place("APPDATA", root.generic_string());
#else
    ScopedVariable place("XDG_DATA_HOME", root.generic_string());
#endif
    rt::testing::reset();
    const std::string folder = rt::save_folder();
    ASSERT_FALSE(folder.empty());
    // The backslash must act as a separator on each system, since save_folder's own answer uses
    // it.
    ASSERT_EQ(rt::file_open_write(1, folder + "\\Best.txt"), 1);
    rt::file_write_line(1, "4200");
    rt::file_close(1);
    ASSERT_EQ(rt::file_open_read(1, folder + "\\best.txt"), 1) << "found without regard to case";
    EXPECT_EQ(rt::file_read_line(1), "4200");
    rt::file_close(1);
}

} // namespace
