// The sdl backend's open-file requester: the argument vectors given to zenity
// and kdialog (never a shell), their answers, and the terminal prompt used
// where neither is installed.
#include "backend/sdl/file_requester.h"

#include <gtest/gtest.h>
#if !defined(_WIN32)
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;
using rt::backend::ask_for_file;

namespace {

TEST(RequesterFilters, PatternListBecomesFiltersWithTheSelectedFirst)
{
    // The selected index counts from 0, so 1 picks Pictures. It moves to the front and the others
    // keep their order.
    auto filters = rt::backend::parse_filters("Bitmaps|*.bmp|Pictures|*.png;*.JPG|All|*.*", 1);
    ASSERT_EQ(filters.size(), 3u);
    EXPECT_EQ(filters[0].name, "Pictures");
    EXPECT_EQ(filters[0].patterns, (std::vector<std::string>{"*.png", "*.JPG"}));
    EXPECT_EQ(filters[1].name, "Bitmaps");
    EXPECT_EQ(filters[2].name, "All");
    // An index past the end of the list leaves the order as given.
    EXPECT_EQ(rt::backend::parse_filters("Bitmaps|*.bmp", 5)[0].name, "Bitmaps");
    EXPECT_TRUE(rt::backend::parse_filters("", 0).empty());
    // Each letter becomes a bracket of its two cases, while wildcards, digits and punctuation stay
    // as they are.
    EXPECT_EQ(rt::backend::any_case_glob("*.bmp"), "*.[bB][mM][pP]");
    EXPECT_EQ(rt::backend::any_case_glob("map?_1.*"), "[mM][aA][pP]?_1.*");
}

// The desktop's requesters and the terminal prompt. Windows asks through the
// system's Open dialog instead, which needs a person to answer it.
#if !defined(_WIN32)
class Requester : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each test gets a folder named after it, emptied first, so arguments recorded by an
        // earlier run cannot be read as this one's.
        dir = fs::path(ATELIER_TEST_OUTPUT_DIR) / "requester" /
              ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(dir);
        fs::create_directories(dir / "tools");
        fs::create_directories(dir / "work");
        // The current folder and PATH belong to the whole process and are not put back afterwards.
        // With PATH naming just the tools folder, a requester installed on the machine is not
        // found, and a test without fake_tool has none.
        ASSERT_EQ(::chdir((dir / "work").c_str()), 0);
        ::setenv("PATH", (dir / "tools").c_str(), 1);
    }
    // A stand-in requester that records its arguments, one a line, and answers.
    void fake_tool(const std::string& name, const std::string& answer, int exit_code)
    {
        // The answer is pasted between single quotes in the script, so it must not contain one
        // itself. The stream is a temporary that closes at the end of the statement, which leaves
        // the script complete before it is made executable.
        fs::path tool = dir / "tools" / name;
        std::ofstream(tool) << "#!/bin/sh\n"
                            << "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << (dir / "args").string()
                            << "'\n"
                            << "printf '%s\\n' '" << answer << "'\n"
                            << "exit " << exit_code << "\n";
        fs::permissions(tool, fs::perms::owner_all);
    }
    // Reads back one argument per line, so an argument holding a line break would come back as
    // two. If no tool ran there is no file and the list is empty.
    std::vector<std::string> recorded_arguments()
    {
        std::ifstream in(dir / "args");
        std::vector<std::string> args;
        for (std::string line; std::getline(in, line);)
            args.push_back(line);
        return args;
    }
    fs::path dir;
};

TEST_F(Requester, ZenityGetsOneArgumentPerItemAndItsAnswerIsTheChosenPath)
{
    fake_tool("zenity", "/maps/chosen file.bmp", 0);
    // Both tools are present, so getting zenity's answer shows that it is preferred.
    fake_tool("kdialog", "/wrong", 0);
    // Spaces, a star and both kinds of quote must arrive unchanged as one argument. A title split
    // or expanded on the way would not match the recorded list.
    const std::string title = "Ouvrir un *.bmp $(touch pwned); 'quoted' \"x\"";
    EXPECT_EQ(ask_for_file(title, "\\", "Fichiers bitmap|*.bmp", 0), "/maps/chosen file.bmp");
    const std::string here = fs::current_path().string();
    EXPECT_EQ(recorded_arguments(), (std::vector<std::string>{"--file-selection", "--title=" + title,
                                                              "--filename=" + here + "/",
                                                              "--file-filter=Fichiers bitmap | *.[bB][mM][pP]"}));
    EXPECT_FALSE(fs::exists(dir / "work" / "pwned"));
    EXPECT_EQ(fs::current_path(), dir / "work") << "the current folder is left unchanged";
}

TEST_F(Requester, DefaultFileNameIsOfferedInTheCurrentFolder)
{
    fake_tool("zenity", "x", 0);
    ask_for_file("T", "start.bmp", "Fichiers bitmap|*.bmp", 0);
    auto args = recorded_arguments();
    // Stops the test before args[2] is read from a list that is too short.
    ASSERT_GE(args.size(), 3u);
    EXPECT_EQ(args[2], "--filename=" + fs::current_path().string() + "/start.bmp");
}

TEST_F(Requester, CancelledOrFailedRequesterGivesEmpty)
{
    // The tool prints a path but exits with 1: the exit code decides, and the printed path is
    // dropped.
    fake_tool("zenity", "/ignored.bmp", 1);
    EXPECT_EQ(ask_for_file("T", "\\", "Fichiers bitmap|*.bmp", 0), "");
}

TEST_F(Requester, KdialogIsUsedWhenZenityIsMissing)
{
    fake_tool("kdialog", "/from/kdialog.bmp", 0);
    EXPECT_EQ(ask_for_file("Ouvrir", "\\", "Fichiers bitmap|*.bmp", 0), "/from/kdialog.bmp");
    const std::string here = fs::current_path().string();
    // kdialog takes the title as a separate argument and its filter as a name with the patterns in
    // brackets, each in lower and upper case instead of zenity's letter pairs.
    EXPECT_EQ(recorded_arguments(), (std::vector<std::string>{"--title", "Ouvrir", "--getopenfilename", here + "/",
                                                              "Fichiers bitmap (*.bmp *.BMP)"}));
}

TEST_F(Requester, WithoutARequesterTheTerminalIsAsked)
{
    fs::path answers = dir / "answers";
    // The space inside the path must survive, while the carriage return and line feed at its end
    // must not.
    std::ofstream(answers) << "images/height map.bmp\r\n";
    // Replaces standard input for the rest of the process. The second request below reads on from
    // the same file, which has no line left.
    ASSERT_NE(std::freopen(answers.c_str(), "r", stdin), nullptr);
    ::testing::internal::CaptureStderr();
    std::string chosen = ask_for_file("Ouvrir un *.bmp", "\\", "Fichiers bitmap|*.bmp", 0);
    std::string prompt = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(chosen, "images/height map.bmp");
    EXPECT_NE(prompt.find("Ouvrir un *.bmp"), std::string::npos) << prompt;
    // At the end of the input the request counts as cancelled.
    EXPECT_EQ(ask_for_file("Ouvrir un *.bmp", "\\", "Fichiers bitmap|*.bmp", 0), "");
}

#endif

} // namespace
