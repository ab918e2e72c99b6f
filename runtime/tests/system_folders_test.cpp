// Folder listings: dots first, then names in byte order, DOS patterns, types.
#include "runtime/runtime.h"
#include "runtime/testing.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// Builds a fresh folder tree for each test and lists it through the runtime.
class Folders : public ::testing::Test {
protected:
    void SetUp() override
    {
        rt::testing::reset();
        // The test's name keeps the trees apart. The last part, "Data", is what
        // FolderPathsInAnyLetterCase asks for in capitals.
        root = fs::path(ATELIER_TEST_OUTPUT_DIR) / "folders" /
               ::testing::UnitTest::GetInstance()->current_test_info()->name() / "Data";
        // Creating a link fails when its name already exists, so the tree of an earlier run is
        // removed first.
        fs::remove_all(root);
        fs::create_directories(root / "sub");
        fs::create_directories(root / "...");
        fs::create_directories(root / ".hidden");
        for (const char* f : {"b.txt", "A.png", "c.PNG", "noext", "Info.Tank"})
            std::ofstream(root / f) << "x";
#if defined(_WIN32)
        // Windows makes links only with a privilege: entries of the same types stand in.
        fs::create_directories(root / "link-to-sub");
        std::ofstream(root / "link-to-file") << "x";
#else
        // A link is listed with the type of what it points to: link-to-sub as a folder (2),
        // link-to-file as a file (1).
        fs::create_directory_symlink(root / "sub", root / "link-to-sub");
        fs::create_symlink(root / "b.txt", root / "link-to-file");
#endif
    }
    // The names and types that listing 0 gives.
    std::vector<std::pair<std::string, int>> list(const std::string& path, const std::string& pattern)
    {
        std::vector<std::pair<std::string, int>> out;
        // The marker tells a refused listing from one that opened but matched nothing, which
        // returns an empty list.
        if (!rt::dir_examine(0, path, pattern))
            return {{"<not listable>", 0}};
        // dir_next has to come before the name and type are read, as it moves to the entry they
        // describe; 0 means there are no more.
        while (rt::dir_next(0))
            out.emplace_back(rt::dir_entry_name(0), rt::dir_entry_type(0));
        EXPECT_EQ(rt::dir_next(0), 0) << "stays at the end";
        EXPECT_EQ(rt::dir_entry_name(0), "");
        rt::dir_close(0);
        return out;
    }
    fs::path root;
};

TEST_F(Folders, EveryNameSortedByBytesAfterTheDots)
{
#if defined(_WIN32)
    GTEST_SKIP() << "Windows drops a name's trailing dots: no folder can be called \"...\"";
#endif
    // Byte order puts the dot before letters and capitals before small letters, so Info.Tank comes
    // ahead of b.txt. The folder named "..." is an ordinary entry that follows the two dots.
    const std::vector<std::pair<std::string, int>> all = {
        {".", 2},       {"..", 2},       {"...", 2},          {".hidden", 2},      {"A.png", 1}, {"Info.Tank", 1},
        {"b.txt", 1},   {"c.PNG", 1},    {"link-to-file", 1}, {"link-to-sub", 2}, {"noext", 1}, {"sub", 2},
    };
    // "*.*" also matches names without a dot, such as noext and sub, and an empty pattern selects
    // everything. A backslash at the end of the path makes no difference.
    EXPECT_EQ(list(root.string() + "\\", "*.*"), all);
    EXPECT_EQ(list(root.string(), "*"), all);
    EXPECT_EQ(list(root.string(), ""), all);
}

TEST_F(Folders, PatternsMatchWithoutRegardToCase)
{
    using List = std::vector<std::pair<std::string, int>>;
    // The entries "." and ".." are subject to the pattern like the others and are absent here.
    EXPECT_EQ(list(root.string(), "*.png"), (List{{"A.png", 1}, {"c.PNG", 1}}));
    EXPECT_EQ(list(root.string(), "?.TXT"), (List{{"b.txt", 1}}));
    EXPECT_EQ(list(root.string(), "*sub"), (List{{"link-to-sub", 2}, {"sub", 2}}));
    // A pattern without matches still opens a listing, since a refusal would return the marker
    // instead.
    EXPECT_EQ(list(root.string(), "*.zip"), List{});
}

TEST_F(Folders, FolderPathsInAnyLetterCase)
{
#if defined(_WIN32)
    GTEST_SKIP() << "Windows drops a name's trailing dots: no folder can be called \"...\"";
#endif
    fs::path upper = root.parent_path() / "DATA";
    auto entries = list(upper.string() + "\\", "*.*");
    // The same 12 entries as in the full listing above: four names that begin with a dot, then
    // A.png at index 4.
    ASSERT_EQ(entries.size(), 12u);
    EXPECT_EQ(entries[4].first, "A.png");
}

TEST_F(Folders, WhatCannotBeListed)
{
    EXPECT_EQ(rt::dir_examine(1, (root / "missing").string(), "*.*"), 0);
    EXPECT_EQ(rt::dir_examine(1, (root / "b.txt").string(), "*.*"), 0);
    // After both refusals number 1 has no listing, and asking it for entries gives 0 or an empty
    // name.
    EXPECT_EQ(rt::dir_next(1), 0);
    EXPECT_EQ(rt::dir_entry_type(1), 0);
    EXPECT_EQ(rt::dir_entry_name(1), "");
    // Before the first dir_next there is no current entry.
    ASSERT_NE(rt::dir_examine(2, root.string(), "*.*"), 0);
    EXPECT_EQ(rt::dir_entry_name(2), "");
    EXPECT_EQ(rt::dir_entry_type(2), 0);
}

} // namespace
