// Reading Info.Tank and building the catalogue from the folders of Data.
#include "fixture.h"

#include <unistd.h>

#include <vector>

namespace {

using namespace tanks_test;

// The lines of one Info.Tank. Pair lines hold 999 and exhaust lines are given
// whole, so a reader that takes the wrong number of lines reads wrong values.
struct InfoFile {
    // The defaults make a complete, valid file, so a case in read_cases changes only the lines it
    // is about and expects "Leopard", 3, 5 and 1.5 for the rest.
    std::string first = "Leopard|3";
    std::string pair_count = "1";
    // Lines really written, two per pair. It is separate from pair_count because the reader limits
    // the count: "6" is written with 8 lines, as only four pairs are read.
    int pair_lines = 2;
    std::string speed = "5";
    std::string power = "1.5";
    std::string exhaust_count = "0";
    std::vector<std::string> exhaust_lines;
    std::string end = "\r\n";
};

// Lays the lines out in the order the reader takes them: name and rank, four lines it passes over,
// the pair count, the pairs, speed, power, the exhaust count and the exhaust lines. The defaults
// give 12 lines with the speed on the ninth, so a miscount of one pair shifts every later value.
std::string info_text(const InfoFile& f)
{
    std::vector<std::string> lines = {f.first, "skipped|x", "3|unused", "4|unused", "5|unused", f.pair_count};
    for (int i = 0; i < f.pair_lines; ++i)
        lines.push_back("999|pair");
    lines.push_back(f.speed);
    lines.push_back(f.power);
    lines.push_back(f.exhaust_count);
    lines.insert(lines.end(), f.exhaust_lines.begin(), f.exhaust_lines.end());
    // A number after the last wanted line: a reader that goes one line too far picks up 888
    // instead of a zero that would look like the end of the file.
    lines.push_back("888");
    std::string text;
    for (const std::string& line : lines)
        text += line + f.end;
    return text;
}

// Runs with the scratch folder as the working folder, as the program runs in its data folder.
class CatalogueTest : public ::testing::Test {
protected:
    // The old working folder has to be noted before it is changed. Both read_file and
    // load_catalogue use relative paths, so they see nothing but what the test puts in its scratch
    // folder.
    void SetUp() override
    {
        folder_ = scratch_folder();
        start_runtime(folder_);
        previous_ = fs::current_path();
        fs::current_path(folder_);
    }
    // The working folder belongs to the whole process, so it is put back for the tests that run
    // next.
    void TearDown() override { fs::current_path(previous_); }

    // write_file creates the missing parent folders, so this one call also makes Data and the
    // tank's own folder.
    void add_tank_folder(const std::string& name, const std::string& info)
    {
        write_file(folder_ / "Data" / name / "Info.Tank", info);
    }

    // Reads one description through file number 0, without the folder search of load_catalogue.
    // The opening is checked with EXPECT because ASSERT cannot be used in a function that returns
    // a value. The file is closed before returning, since the table of cases calls this repeatedly
    // with the same number.
    tanks::TankType read_file(const std::string& bytes)
    {
        write_file(folder_ / "one.tank", bytes);
        EXPECT_NE(rt::file_open_read(0, "one.tank"), 0);
        tanks::TankType type;
        tanks::read_tank_info(type);
        rt::file_close(0);
        return type;
    }

    fs::path folder_;
    fs::path previous_;
};

struct ReadCase {
    const char* what;
    InfoFile file;
    const char* name;
    int rank;
    float max_speed;
    float power;
    int exhaust_count;
    std::vector<tanks::ExhaustPoint> points; // the four entries
};

std::vector<ReadCase> read_cases()
{
    // Cases without exhausts still compare all four entries, so a point written by mistake is
    // noticed.
    const std::vector<tanks::ExhaustPoint> none(4);
    std::vector<ReadCase> cases;
    // Each case starts from a fresh InfoFile and applies its own change, so no case inherits lines
    // from the one before.
    auto add = [&](const char* what, auto change, const char* name, int rank, float speed, float power, int count,
                   std::vector<tanks::ExhaustPoint> points) {
        InfoFile f;
        change(f);
        cases.push_back({what, f, name, rank, speed, power, count, points});
    };
    add("name and rank", [](InfoFile&) {}, "Leopard", 3, 5, 1.5f, 0, none);
    add("rank 12 after the separator", [](InfoFile& f) { f.first = "Tigre|12|extra"; }, "Tigre", 12, 5, 1.5f, 0, none);
    add("no separator: all name, rank 0", [](InfoFile& f) { f.first = "Char sans rang"; }, "Char sans rang", 0, 5,
        1.5f, 0, none);
    add("separator first: empty name", [](InfoFile& f) { f.first = "|7"; }, "", 7, 5, 1.5f, 0, none);
    add("negative rank", [](InfoFile& f) { f.first = "Bas|-4"; }, "Bas", -4, 5, 1.5f, 0, none);
    // max_speed is a float, but the text is read as a whole number; the power below keeps its
    // fraction.
    add("speed 7.9 is cut to 7", [](InfoFile& f) { f.speed = "7.9"; }, "Leopard", 3, 7, 1.5f, 0, none);
    add("power 1.25", [](InfoFile& f) { f.power = "1.25|puissance"; }, "Leopard", 3, 5, 1.25f, 0, none);
    // The number ends at the comma, so the decimals are dropped rather than the whole value being
    // refused.
    add("power 1,25 reads 1", [](InfoFile& f) { f.power = "1,25"; }, "Leopard", 3, 5, 1.0f, 0, none);
    // The pair count is held between 1 and 4. With "0" two lines are still consumed; if none were,
    // the speed would come out as 999.
    add("P = 0 reads one pair", [](InfoFile& f) { f.pair_count = "0"; f.pair_lines = 2; }, "Leopard", 3, 5, 1.5f,
        0, none);
    add("P = 2 reads two pairs", [](InfoFile& f) { f.pair_count = "2|paires"; f.pair_lines = 4; }, "Leopard", 3, 5,
        1.5f, 0, none);
    add("P = 3 reads three pairs", [](InfoFile& f) { f.pair_count = "3"; f.pair_lines = 6; }, "Leopard", 3, 5, 1.5f,
        0, none);
    add("P = 6 reads four pairs", [](InfoFile& f) { f.pair_count = "6"; f.pair_lines = 8; }, "Leopard", 3, 5, 1.5f,
        0, none);
    add("P = -3 reads one pair", [](InfoFile& f) { f.pair_count = "-3"; f.pair_lines = 2; }, "Leopard", 3, 5, 1.5f,
        0, none);
    // The file gives the distance before the angle, while ExhaustPoint lists the angle first: the
    // lines "30" and "160.8" become {160, 30}.
    add("E = 2: distance first, then the angle, cut",
        [](InfoFile& f) {
            f.pair_count = "2";
            f.pair_lines = 4;
            f.exhaust_count = "2";
            f.exhaust_lines = {"30|distance", "160.8|angle", "28", "200"};
        },
        "Leopard", 3, 5, 1.5f, 2, {{160, 30}, {200, 28}, {0, 0}, {0, 0}});
    // The stored count may exceed the four points held, so code that walks the points has to stop
    // at four by itself.
    add("E = 6 reads four points and keeps the count",
        [](InfoFile& f) {
            f.exhaust_count = "6";
            f.exhaust_lines = {"10", "90", "11", "91", "12", "92", "13", "93"};
        },
        "Leopard", 3, 5, 1.5f, 6, {{90, 10}, {91, 11}, {92, 12}, {93, 13}});
    add("negative E reads no point", [](InfoFile& f) { f.exhaust_count = "-2"; }, "Leopard", 3, 5, 1.5f, -2, none);
    add("lines ended by CR alone",
        [](InfoFile& f) {
            f.end = "\r";
            f.exhaust_count = "1";
            f.exhaust_lines = {"40", "180"};
        },
        "Leopard", 3, 5, 1.5f, 1, {{180, 40}, {0, 0}, {0, 0}, {0, 0}});
    add("lines ended by LF alone", [](InfoFile& f) { f.end = "\n"; f.speed = "9"; }, "Leopard", 3, 9, 1.5f, 0, none);
    return cases;
}

TEST_F(CatalogueTest, ReadsEveryFieldByTheLineRules)
{
    for (const ReadCase& c : read_cases()) {
        SCOPED_TRACE(c.what);
        const tanks::TankType type = read_file(info_text(c.file));
        EXPECT_EQ(type.name, c.name);
        EXPECT_EQ(type.rank, c.rank);
        EXPECT_EQ(type.max_speed, c.max_speed);
        EXPECT_FLOAT_EQ(type.power, c.power);
        EXPECT_EQ(type.exhaust_count, c.exhaust_count);
        // Entries past the count are compared too: they must still be zero.
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(type.exhausts[i].distance, c.points[i].distance) << "point " << i + 1;
            EXPECT_EQ(type.exhausts[i].angle, c.points[i].angle) << "point " << i + 1;
        }
    }
}

// Lines past the end of the file read as empty text or zero, while the values read before the end
// are kept.
TEST_F(CatalogueTest, AShortOrMissingFileGivesZeros)
{
    const tanks::TankType short_file = read_file("Panzer|2\r\nskip\r\n");
    EXPECT_EQ(short_file.name, "Panzer");
    EXPECT_EQ(short_file.rank, 2);
    EXPECT_EQ(short_file.max_speed, 0);
    EXPECT_EQ(short_file.power, 0);
    EXPECT_EQ(short_file.exhaust_count, 0);

    // Writing the file and then removing it leaves a folder without a description. Such a folder
    // still gets a catalogue entry and its sprite numbers.
    add_tank_folder("Vide", "");
    fs::remove(folder_ / "Data" / "Vide" / "Info.Tank");
    tanks::load_catalogue();
    ASSERT_EQ(tanks::catalogue.size(), 1u);
    EXPECT_EQ(tanks::catalogue[0].name, "");
    EXPECT_EQ(tanks::catalogue[0].power, 0);
    EXPECT_EQ(tanks::catalogue[0].hull_sprite, 1);
    EXPECT_EQ(tanks::catalogue[0].turret_sprite, 257);
}

// Sprite numbers are given as folders are found, before the sort by falling rank. B is found
// second, so it keeps hull 2 and turret 2 + 256 = 258 although it ends up first.
TEST_F(CatalogueTest, SortsByRankAndKeepsTheSpriteNumbersOfDiscovery)
{
    InfoFile a, b, c;
    a.first = "A|3";
    b.first = "B|9";
    c.first = "C|5";
    add_tank_folder("A", info_text(a));
    add_tank_folder("B", info_text(b));
    add_tank_folder("C", info_text(c));
    tanks::load_catalogue();

    ASSERT_EQ(tanks::catalogue.size(), 3u);
    const struct {
        const char* name;
        int hull;
        int turret;
    } expected[] = {{"B", 2, 258}, {"C", 3, 259}, {"A", 1, 257}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(tanks::catalogue[i].name, expected[i].name) << "position " << i;
        EXPECT_EQ(tanks::catalogue[i].hull_sprite, expected[i].hull) << "position " << i;
        EXPECT_EQ(tanks::catalogue[i].turret_sprite, expected[i].turret) << "position " << i;
    }
}

TEST_F(CatalogueTest, EqualRanksKeepTheirDiscoveryOrder)
{
    for (const char* name : {"D", "E", "F"}) {
        InfoFile f;
        f.first = std::string(name) + "|4";
        add_tank_folder(name, info_text(f));
    }
    // G is found last but ranks highest, so it must pass the three others without disturbing their
    // order.
    InfoFile top;
    top.first = "G|8";
    add_tank_folder("G", info_text(top));
    tanks::load_catalogue();
    ASSERT_EQ(tanks::catalogue.size(), 4u);
    EXPECT_EQ(tanks::catalogue[0].name, "G");
    EXPECT_EQ(tanks::catalogue[1].name, "D");
    EXPECT_EQ(tanks::catalogue[2].name, "E");
    EXPECT_EQ(tanks::catalogue[3].name, "F");
}

TEST_F(CatalogueTest, TakesDottedFoldersAndPassesOverFilesAndUnsafeNames)
{
#if defined(_WIN32)
    GTEST_SKIP() << "Windows drops a name's trailing dots: no folder can be called \"...\"";
#endif
    InfoFile dots, hidden, plain;
    dots.first = "Points|1";
    hidden.first = "Cache|2";
    // Rank 50 would put this entry at the front if the loose file or the backslash folder were
    // taken.
    plain.first = "Fichier|50";
    add_tank_folder("...", info_text(dots));
    add_tank_folder(".cache", info_text(hidden));
    // A description lying directly in Data, and a folder whose name holds a backslash.
    write_file(folder_ / "Data" / "Info.Tank", info_text(plain));
#if !defined(_WIN32) // a Windows name cannot hold a backslash
    add_tank_folder("a\\..\\b", info_text(plain));
#endif
    tanks::load_catalogue();

    ASSERT_EQ(tanks::catalogue.size(), 2u);
    EXPECT_EQ(tanks::catalogue[0].name, "Cache");
    EXPECT_EQ(tanks::catalogue[1].name, "Points");
    for (const tanks::TankType& type : tanks::catalogue)
        EXPECT_EQ(type.turret_sprite, type.hull_sprite + 256);
}

TEST_F(CatalogueTest, NoTankFolderGivesAnEmptyCatalogue)
{
    tanks::load_catalogue();
    EXPECT_TRUE(tanks::catalogue.empty()) << "no Data folder";

    write_file(folder_ / "Data" / "readme.txt", "rien");
    tanks::load_catalogue();
    EXPECT_TRUE(tanks::catalogue.empty()) << "Data with a file only";
}

TEST_F(CatalogueTest, TakesTheFirst256FoldersOnly)
{
    // The three-digit names make name order and number order agree, so T256 and T257 come last.
    // These folders hold no description and still use up places.
    for (int i = 0; i < 258; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "T%03d", i);
        fs::create_directories(folder_ / "Data" / name);
    }
    // The last two found would sort first if they were taken.
    InfoFile extra;
    extra.first = "En trop|100";
    add_tank_folder("T256", info_text(extra));
    add_tank_folder("T257", info_text(extra));
    tanks::load_catalogue();

    ASSERT_EQ(tanks::catalogue.size(), 256u);
    // One element more than the limit, so that sprite 256 is a valid index; element 0 stays
    // unused.
    std::vector<bool> seen(257, false);
    for (const tanks::TankType& type : tanks::catalogue) {
        // The range is checked with ASSERT because the number is used as an index just below.
        // Hulls at 1 to 256 leave 257 to 512 to the turrets, so the two ranges never meet.
        ASSERT_GE(type.hull_sprite, 1);
        ASSERT_LE(type.hull_sprite, 256);
        EXPECT_FALSE(seen[type.hull_sprite]);
        seen[type.hull_sprite] = true;
        EXPECT_EQ(type.turret_sprite, type.hull_sprite + 256);
        EXPECT_NE(type.name, "En trop");
    }
}

} // namespace
