// Captures never show a cut picture under their names: on a full disk the
// run says so once and ends with a nonzero code, and a run killed while it
// writes leaves only whole pictures behind.
#include "runtime/testing.h"

#include <gtest/gtest.h>

// Linux's: the full disk is a small tmpfs mounted for the test, and the run is
// stopped by a signal.
#if !defined(_WIN32)
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

namespace fs = std::filesystem;

namespace {

std::string probe() { return std::string(ATELIER_BIN_DIR) + "/probe_noise"; }

// The capture files of a folder; each must read back as a whole picture.
std::vector<std::string> captures_read_whole(const std::string& dir)
{
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        if (name.rfind("frame-", 0) != 0)
            continue;
        names.push_back(name);
        rt::testing::Picture picture;
        EXPECT_TRUE(rt::testing::read_png(e.path().string(), picture)) << name << " is not a whole PNG";
        EXPECT_EQ(picture.width, 512) << name;
    }
    return names;
}

int lines_of(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

// A small file system of its own, so that a full disk can be had without filling a real one.
class FullDisk : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = std::string(ATELIER_TEST_OUTPUT_DIR) + "/full-disk-" + std::to_string(getpid());
        fs::create_directories(dir_);
        if (::mount("tmpfs", dir_.c_str(), "tmpfs", 0, "size=2m") != 0)
            GTEST_SKIP() << "cannot mount a small tmpfs here (" << std::strerror(errno)
                         << "); the full-disk checks need root and mount permission";
        mounted_ = true;
    }
    void TearDown() override
    {
        if (mounted_)
            ::umount2(dir_.c_str(), MNT_DETACH);
        fs::remove_all(dir_);
    }
    // Fills the file system but for about `room` bytes.
    void fill_leaving(unsigned long long room)
    {
        struct statvfs st {};
        ASSERT_EQ(::statvfs(dir_.c_str(), &st), 0);
        const unsigned long long free_bytes = static_cast<unsigned long long>(st.f_bavail) * st.f_frsize;
        const unsigned long long fill = free_bytes > room ? free_bytes - room : 0;
        std::ofstream(dir_ + "/filler", std::ios::binary) << std::string(fill, '\0');
    }
    std::string dir_;
    bool mounted_ = false;
};

TEST_F(FullDisk, CaptureThatCannotBeWrittenFailsTheRunAndLeavesNoCutFile)
{
    struct Case {
        const char* frames;       // ATELIER_CAPTURE_FRAMES
        unsigned long long room;  // bytes left free before the run
        std::size_t whole;        // captures that fit
    };
    // A capture takes about 590 KB: none fits in the first case, one in the second.
    const Case cases[] = {{"", 100000, 0}, {"all", 900000, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("ATELIER_CAPTURE_FRAMES=") + c.frames);
        for (const auto& e : fs::directory_iterator(dir_))
            fs::remove(e.path());
        fill_leaving(c.room);
        rt::testing::Run run = rt::testing::run_program(
            probe(), "", "", {{"ATELIER_CAPTURE", dir_}, {"ATELIER_CAPTURE_FRAMES", c.frames}, {"ATELIER_FRAMES", "4"}});
        EXPECT_NE(run.exit_code, 0);
        EXPECT_EQ(lines_of(run.stderr_text), 1) << run.stderr_text;
        EXPECT_NE(run.stderr_text.find("cannot write the capture"), std::string::npos) << run.stderr_text;
        EXPECT_NE(run.stderr_text.find("No space left on device"), std::string::npos) << run.stderr_text;
        EXPECT_EQ(captures_read_whole(dir_).size(), c.whole);
        // Nothing half-written is left under any name.
        for (const auto& e : fs::directory_iterator(dir_))
            EXPECT_TRUE(e.path().filename() == "filler" || e.path().filename().string().rfind("frame-", 0) == 0)
                << e.path();
    }
}

TEST(CaptureKilled, TerminatedWhileWritingLeavesOnlyWholeCaptures)
{
    const std::string root = std::string(ATELIER_TEST_OUTPUT_DIR) + "/capture-killed";
    fs::remove_all(root);
    // Several runs, each stopped at some point of its writing.
    for (int attempt = 0; attempt < 5; ++attempt) {
        SCOPED_TRACE("run " + std::to_string(attempt));
        const std::string dir = root + "/" + std::to_string(attempt);
        fs::create_directories(dir);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            setenv("ATELIER_BACKEND", "headless", 1);
            setenv("ATELIER_FRAMES", "0", 1);
            setenv("ATELIER_CAPTURE", dir.c_str(), 1);
            setenv("ATELIER_CAPTURE_FRAMES", "all", 1);
            unsetenv("ATELIER_SCRIPT");
            execl(probe().c_str(), probe().c_str(), static_cast<char*>(nullptr));
            std::_Exit(127);
        }
        const auto wanted = static_cast<std::size_t>(2 + attempt);
        for (int wait = 0; wait < 600; ++wait) {
            std::size_t n = 0;
            for (const auto& e : fs::directory_iterator(dir))
                n += e.path().filename().string().rfind("frame-", 0) == 0;
            if (n >= wanted)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(5 + attempt * 3));
        }
        ::kill(child, SIGTERM);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status)) << "the probe ended by itself";
        EXPECT_GE(captures_read_whole(dir).size(), wanted);
    }
}

} // namespace
#endif
