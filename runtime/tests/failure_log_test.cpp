// What ATELIER_LOG says about a failure: one line, and a reason that names
// the trap (a decoder not enabled, a folder, a missing file).
#include "common/failure_log.h"
#include "runtime/runtime.h"
#include "runtime/testing.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using rt::common::why_picture_failed;

// Checks the wording of failure messages at three levels: the function that finds a reason for a
// picture, the one that writes the log line, and the runtime calls that lead to both. The fixture
// gives every test an emptied folder that holds a directory named folder.png, and file() adds
// small broken or plain files to it. Tests of the log capture stderr around the calls and compare
// the whole text, so a missing, extra or reordered line fails.
class FailureLog : public ::testing::Test {
protected:
    // A folder of each test's own, as the tests may run at the same time.
    fs::path dir = fs::path(ATELIER_TEST_OUTPUT_DIR) / "failure_log" /
                   ::testing::UnitTest::GetInstance()->current_test_info()->name();
    void SetUp() override
    {
        // Removes what an earlier run left behind, so that missing.png really is missing.
        fs::remove_all(dir);
        // Creates dir as well, being the parent. The picture's extension on a folder is the trap
        // under test.
        fs::create_directories(dir / "folder.png");
    }
    // Paths are given with '/', so that the program's path is the host's on
    // Windows too and no line adds the host's spelling.
    std::string file(const char* name, std::string_view bytes)
    {
        // Binary keeps Windows from turning \n into \r\n, which would break the PNG signature. The
        // temporary stream closes at the end of the statement, so the bytes are written before the
        // path is used.
        std::ofstream(dir / name, std::ios::binary) << bytes;
        return (dir / name).generic_string();
    }
};

TEST_F(FailureLog, PictureReasonsNameTheTrap)
{
    // The length is given because the bytes contain zeros; without it the view would end after the
    // 8 signature bytes.
    const std::string png = file("cut.png", std::string_view("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16));
    const std::string bmp = file("cut.bmp", "BM\x10\0");
    const std::string tga = file("pic.TGA", std::string_view("\0\0\x02\0", 4));
    // Named .bmp, but the content is not a BMP: the reason expected below goes by the bytes, not
    // the name.
    const std::string text = file("notes.bmp", "hello");
    struct Case {
        std::string path;
        bool png_on, tga_on;
        const char* reason_has;
    };
    // The same cut PNG gives two reasons: with its decoder off the missing call is named, with it
    // on the broken content.
    const Case cases[] = {
        {(dir / "missing.png").generic_string(), true, true, "no such file"},
        {(dir / "folder.png").generic_string(), true, true, "a folder"},
        {png, false, false, "image_use_png() has not been called"},
        {png, true, false, "a PNG file that does not decode whole"},
        {bmp, false, false, "a BMP file that does not decode whole"},
        {tga, true, false, "image_use_tga() has not been called"},
        {tga, true, true, "not a whole picture of a known kind"},
        {text, true, true, "not a whole picture of a known kind"},
    };
    for (const Case& c : cases)
        EXPECT_NE(why_picture_failed(c.path, c.png_on, c.tga_on).find(c.reason_has), std::string::npos)
            << c.path << " png " << c.png_on << " tga " << c.tga_on << ": "
            << why_picture_failed(c.path, c.png_on, c.tga_on);
    // A file that can be opened gives an empty reason, even though it is no picture.
    EXPECT_EQ(rt::common::why_not_readable(text), "");
}

TEST_F(FailureLog, SaysOneLineWithControlCharactersShown)
{
    ::testing::internal::CaptureStderr();
    // The two paths differ, so the second follows in brackets; in the next call they are equal and
    // the path is said once.
    rt::common::log_failure("sprite_load", "Gfx\\Tile.png", "gfx/Tile.png", "no such file or folder");
    // The newline must come out as \x0A, or one failure would take two lines.
    rt::common::log_failure("file_open_read", "a\nb", "a\nb", "no such file or folder");
    rt::common::log_failure("quad_init", "ATELIER_FAIL names quad");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "atelier: sprite_load \"Gfx\\Tile.png\" (gfx/Tile.png): no such file or folder\n"
              "atelier: file_open_read \"a\\x0Ab\": no such file or folder\n"
              "atelier: quad_init: ATELIER_FAIL names quad\n");
}

TEST_F(FailureLog, EachFailedLoadOpenAndStartIsSaidWithItsPathAndWhy)
{
    const std::string png = file("tile.png", std::string_view("\x89PNG\r\n\x1A\n", 8));
    const std::string text = file("notes.txt", "a line\n");
    // Turns the log on and makes the start of mouse and quad fail, while the keyboard still
    // starts.
    rt::testing::reset({{"ATELIER_LOG", "1"}, {"ATELIER_FAIL", "mouse,quad"}});
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(rt::sprite_load(1, (dir / "missing.bmp").generic_string()), 0);
    EXPECT_EQ(rt::sprite_load(2, png), 0);
    EXPECT_EQ(rt::image_load(3, (dir / "folder.png").generic_string()), 0);
    EXPECT_EQ(rt::sprite_create(4, 0, 10), 0);
    // Sprite 4 was not created either, but the reason given is the missing quad_init.
    EXPECT_EQ(rt::quad_create(5, 4), 0);
    EXPECT_EQ(rt::quad_init(), 0);
    EXPECT_EQ(rt::mouse_init(), 0);
    // This call and the opening of text below succeed and must add no line, so 12 calls give 10
    // lines.
    EXPECT_EQ(rt::keyboard_init(), 1);
    EXPECT_EQ(rt::file_open_read(6, (dir / "folder.png").generic_string()), 0);
    EXPECT_EQ(rt::file_open_read(7, text), 1);
    EXPECT_EQ(rt::dir_examine(8, text, "*.*"), 0);
    EXPECT_EQ(rt::screen_open_windowed(rt::window_handle(9), 0, 0, 64, 48, 1, 0, 0), 0);
    // Also ends the capture, so that a new one can begin further down.
    const std::string said = ::testing::internal::GetCapturedStderr();

    const std::string lines[] = {
        "atelier: sprite_load \"" + (dir / "missing.bmp").generic_string() + "\": no such file or folder\n",
        "atelier: sprite_load \"" + png + "\": a PNG file, and image_use_png() has not been called\n",
        "atelier: image_load \"" + (dir / "folder.png").generic_string() + "\": a folder, not a file\n",
        "atelier: sprite_create: 4 of 0 x 10: each side must be 1 to 16384\n",
        "atelier: quad_create: 5 of sprite 4: quad_init has not been called, or failed\n",
        "atelier: quad_init: ATELIER_FAIL names quad\n",
        "atelier: mouse_init: ATELIER_FAIL names mouse\n",
        "atelier: file_open_read \"" + (dir / "folder.png").generic_string() + "\": a folder, not a file\n",
        "atelier: dir_examine \"" + text + "\": not a folder\n",
        "atelier: screen_open_windowed: 64 x 48: the handle names no open window\n",
    };
    std::string expected;
    for (const std::string& line : lines)
        expected += line;
    EXPECT_EQ(said, expected);

    rt::testing::reset({{"ATELIER_LOG", ""}}); // empty is unset
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(rt::sprite_load(1, (dir / "missing.bmp").generic_string()), 0);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << "silent without ATELIER_LOG";
}

} // namespace
