// The committed tile table is what its script writes: nobody edited it by hand.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string read_file(const std::filesystem::path& path)
{
    // Binary mode keeps line endings as they are, so the comparison is byte for byte. A file that
    // cannot be opened reads as an empty string.
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(TileScript, WritesTheCommittedTable)
{
    if (std::system("python3 -c pass >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "python3 is not installed";
    const std::filesystem::path source = ATELIER_PROGRAM_DIR;
    const std::filesystem::path dir = std::filesystem::path(ATELIER_TEST_OUTPUT_DIR) / "isomap_tile_script";
    std::filesystem::create_directories(dir);
    // The script writes to the test output directory, leaving the committed table untouched.
    const std::filesystem::path out = dir / "tile_data.cpp";
    const std::string command = "python3 '" + (source / "tools" / "make_tile_data.py").string() + "' '" +
                                out.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing both files in full.
    EXPECT_TRUE(read_file(out) == read_file(source / "tile_data.cpp"))
        << "programs/isomap/tile_data.cpp differs from what tools/make_tile_data.py writes";
}

} // namespace
