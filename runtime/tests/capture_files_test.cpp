// The files around captures and screenshots: a screenshot's name is never one
// already taken, however many there are; the temporary files of a write
// killed half-way are swept at the next start, those of a write that may
// still be going on are not; a capture folder that cannot be made says why.
#include "runtime/testing.h"
#include "system/system.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

fs::path fresh_folder(const std::string& name)
{
    fs::path dir = fs::path(ATELIER_TEST_OUTPUT_DIR) / "capture-files" / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

TEST(ScreenshotNames, TakenNamesAreSkippedWithoutEnd)
{
    const fs::path dir = fresh_folder("names");
    EXPECT_EQ(rt::system::screenshot_path(dir, 5), dir / "screenshot-000005.png");
    std::ofstream(dir / "screenshot-000005.png") << "x";
    EXPECT_EQ(rt::system::screenshot_path(dir, 5), dir / "screenshot-000005-2.png");
    for (int n = 2; n <= 1000; ++n)
        std::ofstream(dir / ("screenshot-000005-" + std::to_string(n) + ".png")) << "x";
    EXPECT_EQ(rt::system::screenshot_path(dir, 5), dir / "screenshot-000005-1001.png");
    EXPECT_EQ(rt::system::screenshot_path(dir, 6), dir / "screenshot-000006.png");
}

TEST(CaptureTemporaries, StaleOnesAreSweptAtStartAndNothingElse)
{
    const fs::path dir = fresh_folder("sweep");
    const auto old = fs::file_time_type::clock::now() - std::chrono::minutes(5);
    struct Case {
        const char* name;
        bool old;
        bool swept;
    };
    const Case cases[] = {
        {".frame-000012.png.Ab3xYz", true, true},
        {".screenshot-000040-3.png.1234-7", true, true}, // the Windows form of the temporary part
        {".frame-000013.png.Qw8rTy", false, false},      // another run may be writing it now
        {"frame-000012.png", true, false},
        {".frame-notes.txt", true, false},
        {".frame-000012.png.", true, false},
        {".other-000012.png.Ab3xYz", true, false},
    };
    for (const Case& c : cases) {
        std::ofstream(dir / c.name) << "x";
        if (c.old)
            fs::last_write_time(dir / c.name, old);
    }
    rt::testing::reset({{"ATELIER_CAPTURE", dir.string()}});
    for (const Case& c : cases)
        EXPECT_EQ(fs::exists(dir / c.name), !c.swept) << c.name;
    rt::testing::reset();
}

TEST(CaptureFolder, OneThatCannotBeMadeSaysWhy)
{
    const fs::path dir = fresh_folder("unmakeable");
    std::ofstream(dir / "file") << "x";
    const fs::path wanted = dir / "file" / "captures";
    rt::testing::Run run = rt::testing::run_program(std::string(ATELIER_BIN_DIR) + "/probe_frames", "", "",
                                                    {{"ATELIER_CAPTURE", wanted.string()}, {"ATELIER_FRAMES", "2"}});
    EXPECT_EQ(run.exit_code, 1);
    const std::size_t said = run.stderr_text.find("atelier: cannot write the capture " +
                                                  (wanted / "frame-000002.png").string() + ": ");
    ASSERT_NE(said, std::string::npos) << run.stderr_text;
#if !defined(_WIN32)
    // Not the "No such file or directory" of writing into a folder that is not there.
    const std::string why = run.stderr_text.substr(said, run.stderr_text.find('\n', said) - said);
    EXPECT_NE(why.find("Not a directory"), std::string::npos) << why;
#endif
}

} // namespace
