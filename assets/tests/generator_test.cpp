// The generator writes the same bytes on every run.
#include "picture_files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

namespace fs = std::filesystem;
using namespace assets_test;

namespace {

std::map<std::string, std::string> contents(const fs::path& root)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file()) files[fs::relative(entry.path(), root).string()] = read_bytes(entry.path().string());
    return files;
}

fs::path generate(const fs::path& where)
{
    fs::remove_all(where);
    // The system's own separators: Windows' command interpreter reads '/' as an option.
    const std::string generator = fs::path(ASSET_GENERATOR).make_preferred().string();
    std::string command = std::string("\"") + generator + "\" \"" + where.string() + "\"";
#if defined(_WIN32)
    command = "\"" + command + "\""; // the interpreter drops the outer pair of quotes
#endif
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return where;
}

} // namespace

TEST(Generator, TwoRunsWriteIdenticalFiles)
{
    const fs::path scratch = fs::path(ATELIER_TEST_OUTPUT_DIR) / "assets_generator";
    const auto first = contents(generate(scratch / "first"));
    const auto second = contents(generate(scratch / "second"));
    ASSERT_GT(first.size(), 50u);
    ASSERT_EQ(first.size(), second.size());
    for (const auto& [name, bytes] : first) {
        const auto other = second.find(name);
        ASSERT_NE(other, second.end()) << name << " is missing from the second run";
        EXPECT_TRUE(bytes == other->second) << name << " differs between runs";
    }
    // The build's own copy comes from the same generator.
    for (const auto& [name, bytes] : first)
        EXPECT_TRUE(read_bytes(std::string(ATELIER_ASSETS_DIR) + "/" + name) == bytes) << name << " differs from the build's";
}

// The examples start in their own folders, beside copies of their pictures:
// each copy is what the generator makes.
TEST(Generator, TheExamplesCopiesAreTheGeneratorsPictures)
{
    for (const char* name : {"sprites/walk.bmp", "breakout/breakout.bmp"})
        EXPECT_TRUE(read_bytes(std::string(ATELIER_SOURCE_DIR) + "/examples/" + name) ==
                    read_bytes(std::string(ATELIER_ASSETS_DIR) + "/" + name))
            << "examples/" << name << " differs from the generator's: copy it from the build's assets folder";
}
