// Text files read line by line: every end mark, the end of the file, files
// that cannot be opened and lines too long to keep.
#include "runtime/runtime.h"
#include "runtime/testing.h"

#include <gtest/gtest.h>
#if !defined(_WIN32)
#include <sys/stat.h>
#endif

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// Makes the folder but not the file, and clears nothing: files of earlier runs stay, so a test
// that needs a name to be absent has to use one that no test creates.
fs::path scratch(const std::string& name)
{
    fs::path dir = fs::path(ATELIER_TEST_OUTPUT_DIR) / "files";
    fs::create_directories(dir);
    return dir / name;
}

// Reads through file number 3 until the end is reported. The end has to show as soon as the last
// line is taken: "one\ntwo\n" gives two lines, and an end noticed one read later would add an
// empty third. A failed open gives a marker line, which keeps it distinct from an empty file,
// which gives no lines.
std::vector<std::string> read_all(const std::string& path)
{
    std::vector<std::string> lines;
    if (!rt::file_open_read(3, path))
        return {"<cannot open>"};
    while (!rt::file_eof(3))
        lines.push_back(rt::file_read_line(3));
    EXPECT_EQ(rt::file_read_line(3), "") << "past the end";
    rt::file_close(3);
    return lines;
}

TEST(Files, LinesEndAtCrLfCrLfOrNul)
{
    rt::testing::reset();
    struct Case {
        std::string bytes;
        std::vector<std::string> lines;
    };
    // Rows holding a NUL pass their length, since a plain literal would stop at that byte. CR
    // followed by NUL counts as two ends, so "x\r\0y" has an empty line in the middle; only CR LF
    // is joined into one.
    const Case cases[] = {
        {"one\ntwo\n", {"one", "two"}},
        {"one\r\ntwo\r\n", {"one", "two"}},
        {"one\rtwo\r", {"one", "two"}},
        {std::string("one\0two\0", 8), {"one", "two"}},
        {"no end mark", {"no end mark"}},
        {"a\n\nb", {"a", "", "b"}},
        {"a\r\rb", {"a", "", "b"}},
        {"a\n\rb", {"a", "", "b"}},  // LF then CR is two ends
        {"a\r\n\nb", {"a", "", "b"}}, // CR LF is one end
        {std::string("x\r\0y", 4), {"x", "", "y"}},
        {"Tiger|12\r\n  7.9 \r\n", {"Tiger|12", "  7.9 "}},
        {"", {}},
    };
    int i = 0;
    for (const Case& c : cases) {
        fs::path path = scratch("ends-" + std::to_string(i++) + ".txt");
        // Binary mode keeps the bytes as written; text mode on Windows would turn each LF into CR
        // LF and change the case being tested.
        std::ofstream(path, std::ios::binary) << c.bytes;
        EXPECT_EQ(read_all(path.string()), c.lines) << "case " << i - 1;
    }
}

TEST(Files, FoldersAndMissingFilesDoNotOpen)
{
    rt::testing::reset();
    fs::path folder = scratch("a-folder");
    fs::create_directories(folder);
    EXPECT_EQ(rt::file_open_read(0, folder.string()), 0);
    EXPECT_EQ(rt::file_open_read(0, scratch("missing.txt").string()), 0);
    EXPECT_EQ(rt::file_open_read(0, ""), 0);
    // Not regular files: they could block or never end.
#if defined(_WIN32)
    EXPECT_EQ(rt::file_open_read(0, "NUL"), 0);
    EXPECT_EQ(rt::file_open_read(0, "CON"), 0);
#else
    EXPECT_EQ(rt::file_open_read(0, "/dev/zero"), 0);
    fs::path pipe = scratch("a-pipe");
    // A pipe left by an earlier run would make mkfifo fail.
    fs::remove(pipe);
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    EXPECT_EQ(rt::file_open_read(0, pipe.string()), 0);
#endif
    // An absent file reads as empty and is at its end.
    EXPECT_EQ(rt::file_read_line(0), "");
    // Reporting the end here lets a loop that reads until the end stop at once when the open
    // failed. Reading number -5 and closing number 77, neither of them opened, must do no harm
    // either.
    EXPECT_NE(rt::file_eof(0), 0);
    EXPECT_EQ(rt::file_read_line(-5), "");
    rt::file_close(77);
}

// The second open comes while "more" is still unread in the first file. The next read has to start
// at the beginning of the new file, with nothing carried over from the old one.
TEST(Files, ReopeningANumberReplacesTheFile)
{
    rt::testing::reset();
    fs::path a = scratch("first.txt"), b = scratch("second.txt");
    std::ofstream(a) << "first\nmore\n";
    std::ofstream(b) << "second\n";
    ASSERT_NE(rt::file_open_read(1, a.string()), 0);
    EXPECT_EQ(rt::file_read_line(1), "first");
    ASSERT_NE(rt::file_open_read(1, b.string()), 0);
    EXPECT_EQ(rt::file_read_line(1), "second");
    EXPECT_NE(rt::file_eof(1), 0);
    // A failed open leaves the number without a file.
    EXPECT_EQ(rt::file_open_read(1, scratch("missing").string()), 0);
    EXPECT_EQ(rt::file_read_line(1), "");
}

TEST(Files, AnEnormousLineIsCutWithoutExhaustingMemory)
{
    rt::testing::reset();
    fs::path path = scratch("enormous.txt");
    {
        // The inner block closes the stream, so everything is on disk before the file is opened
        // for reading.
        std::ofstream out(path, std::ios::binary);
        std::string block(1 << 16, 'z');
        for (int i = 0; i < 64; ++i) // 4 MiB without an end mark
            out << block;
        out << "\nafter\n";
    }
    ASSERT_NE(rt::file_open_read(0, path.string()), 0);
    std::string line = rt::file_read_line(0);
    // The line has 64 * 65536 = 4194304 characters, exactly the upper bound below. The reader may
    // cut it anywhere from 1 MiB up, but must then skip the rest of it, so that the next read
    // gives "after" and not more of the same line.
    EXPECT_GE(line.size(), 1u << 20);
    EXPECT_LE(line.size(), 4u << 20);
    EXPECT_EQ(line.find_first_not_of('z'), std::string::npos);
    EXPECT_EQ(rt::file_read_line(0), "after");
    EXPECT_NE(rt::file_eof(0), 0);
}

TEST(Files, ProgramPathsFindFilesInAnyLetterCase)
{
    rt::testing::reset();
    fs::path dir = scratch("Data") / "Tiger";
    fs::create_directories(dir);
    std::ofstream(dir / "Info.Tank") << "Tiger|9\n";
    // Both folder names and the file name differ in case from what was created, and the last
    // separator is a backslash, so each part of the path has to be matched on its own.
    std::string program_path = (scratch("DATA") / "tiger").string() + "\\INFO.TANK";
    ASSERT_NE(rt::file_open_read(0, program_path), 0);
    EXPECT_EQ(rt::file_read_line(0), "Tiger|9");
}

} // namespace
