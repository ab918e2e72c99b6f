// The files example run headless, in its own folder and in a small one made
// here: bars as long as the file says, and the listing in its order.
#include "runtime/testing.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>

namespace {

using rt::testing::Picture;

constexpr std::uint32_t BAR = 0x50AAFF;
constexpr std::uint32_t FOLDER_INK = 0xFFC850, FILE_INK = 0xFFFFFF, TITLE_INK = 0x96E696;

Picture first_frame(const std::string& folder)
{
    const auto result = rt::testing::run_program(ATELIER_PROGRAM_BIN, folder, "1 key 1 down\n");
    EXPECT_EQ(result.exit_code, 0) << result.stderr_text;
    Picture pic;
    EXPECT_TRUE(result.frame(1, pic));
    return pic;
}

// The length of the bar of score row i (bars start at x = 100).
int bar_length(const Picture& pic, int row)
{
    int x = 100;
    while (x < pic.width && pic.at(x, 90 + row * 20 + 5) == BAR)
        ++x;
    return x - 100;
}

// True when the 13-pixel text row at y holds ink of this colour between x = 360 and 560.
bool ink_in_row(const Picture& pic, int y, std::uint32_t ink)
{
    for (int j = y; j < y + 13; ++j)
        for (int i = 360; i < 560; ++i)
            if (pic.at(i, j) == ink)
                return true;
    return false;
}

TEST(FilesExample, BarsFollowTheScoresFileOfItsOwnFolder)
{
    const Picture pic = first_frame(ATELIER_PROGRAM_DIR);
    const int tenths[] = {120, 95, 143, 61, 88}; // scores.txt: points / 10
    for (int row = 0; row < 5; ++row)
        EXPECT_EQ(bar_length(pic, row), tenths[row]) << "row " << row;
    EXPECT_EQ(bar_length(pic, 5), 0);
}

TEST(FilesExample, ReadsCrLfLinesSkipsBlankOnesAndListsDotsFoldersThenFilesByName)
{
    const std::filesystem::path dir = std::filesystem::path(ATELIER_TEST_OUTPUT_DIR) / "files_example";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "levels" / "A");
    std::ofstream(dir / "scores.txt", std::ios::binary) << "Zed;500\r\n\r\nYan;1000"; // no end mark on the last
    std::ofstream(dir / "levels" / "b.txt", std::ios::binary) << "Level B\r\n";
    const Picture pic = first_frame(dir.string());

    EXPECT_EQ(bar_length(pic, 0), 50);
    EXPECT_EQ(bar_length(pic, 1), 100);
    EXPECT_EQ(bar_length(pic, 2), 0);
    // ".", "..", "A", "b.txt" with its title under it, 18 pixels a row.
    EXPECT_TRUE(ink_in_row(pic, 90, FOLDER_INK));
    EXPECT_TRUE(ink_in_row(pic, 108, FOLDER_INK));
    EXPECT_TRUE(ink_in_row(pic, 126, FOLDER_INK));
    EXPECT_TRUE(ink_in_row(pic, 144, FILE_INK));
    EXPECT_FALSE(ink_in_row(pic, 144, FOLDER_INK));
    EXPECT_TRUE(ink_in_row(pic, 158, TITLE_INK));
    EXPECT_FALSE(ink_in_row(pic, 176, FILE_INK)) << "nothing after b.txt";
}

// Where the example's best score lies: in a folder of the test's own through
// XDG_DATA_HOME on Linux; on Windows in the one APPDATA names, which the
// system (and Wine) gives each process it starts whatever its parent says.
std::filesystem::path saves_root()
{
#if defined(_WIN32)
    const char* appdata = std::getenv("APPDATA");
    return std::filesystem::path(appdata ? appdata : ".") / "Atelier";
#else
    return std::filesystem::path(ATELIER_TEST_OUTPUT_DIR) / "files_example_saves" / "atelier";
#endif
}

std::string best_saved()
{
    std::ifstream in(saves_root() / "files" / "best.txt", std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(FilesExample, TheBestScoreIsSavedAndOnlyAHigherOneReplacesIt)
{
    std::filesystem::remove(saves_root() / "files" / "best.txt");
    struct Round {
        int taps;
        const char* best_after;
    };
    for (const Round& r : {Round{3, "30\n"}, Round{1, "30\n"}, Round{5, "50\n"}}) {
        std::string script;
        for (int i = 0; i < r.taps; ++i)
            script += std::to_string(1 + 2 * i) + " tap 57\n";
        script += std::to_string(2 + 2 * r.taps) + " key 1 down\n";
        const auto run = rt::testing::run_program(ATELIER_PROGRAM_BIN, ATELIER_PROGRAM_DIR, script,
                                                  {{"XDG_DATA_HOME", saves_root().parent_path().string()}});
        EXPECT_EQ(run.exit_code, 0) << run.stderr_text;
        EXPECT_EQ(best_saved(), r.best_after) << r.taps << " taps";
    }
}

} // namespace
