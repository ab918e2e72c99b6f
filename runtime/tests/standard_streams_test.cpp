// A program started with standard input, output or error closed: the runtime
// puts /dev/null there before it opens anything, so no later file or display
// connection can take those numbers.
#include <gtest/gtest.h>

// POSIX descriptors: a Windows process gets its standard handles from its
// parent instead, and there this test has no counterpart.
#if !defined(_WIN32)
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

TEST(StandardStreams, ClosedOnesAreOpenedOnDevNullAtStart)
{
    const std::string probe = std::string(ATELIER_BIN_DIR) + "/probe_streams";
    const std::string report = std::string(ATELIER_TEST_OUTPUT_DIR) + "/standard-streams.txt";
    const std::vector<std::vector<int>> closed_sets = {{0}, {1}, {2}, {0, 2}, {0, 1, 2}};
    for (const std::vector<int>& closed : closed_sets) {
        std::string which;
        for (int fd : closed)
            which += std::to_string(fd) + " ";
        SCOPED_TRACE("closed: " + which);
        std::filesystem::remove(report);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            setenv("ATELIER_BACKEND", "headless", 1);
            for (int fd : closed)
                ::close(fd);
            execl(probe.c_str(), probe.c_str(), report.c_str(), static_cast<char*>(nullptr));
            std::_Exit(127);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
        std::string line;
        std::getline(std::ifstream(report), line);
        EXPECT_EQ(line, "open 1 1 1 file above 2");
    }
}

} // namespace
#endif
