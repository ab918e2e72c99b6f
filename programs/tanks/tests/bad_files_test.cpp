// Tank folders that were not made with care: Info.Tank files holding NUL
// bytes, one enormous line, counts far outside their range; more folders than
// there are sprite numbers; a Data that is a file; folders and files where
// the other is expected. The catalogue is built by the line rules all the
// same, and the program runs on without a memory fault.
#include "fixture.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <set>
#include <vector>

namespace {

using namespace tanks_test;

// ---------------------------------------------------------------- small PNG files

// An 8-bit RGB PNG of one colour (0x00RRGGBB).
std::string plain_png(int w, int h, std::uint32_t colour)
{
    rt::testing::Picture picture;
    picture.width = w;
    picture.height = h;
    picture.pixels.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), colour);
    return rt::testing::png_bytes(picture);
}

// ---------------------------------------------------------------- Info.Tank text

// A description whose lines say which line they are: pair lines hold 999 and
// the lines after the final number hold 555, so a reader that takes a line
// too many or too few reads a wrong value.
struct Description {
    std::string first = "Tigre|12";
    std::string pair_count = "2";
    int pair_lines = 4;
    std::string speed = "6";
    std::string power = "1.5";
    std::string exhaust_count = "1";
    std::vector<std::string> exhaust_lines = {"30", "90"};
};

std::string text_of(const Description& d, const std::string& end = "\r\n")
{
    std::vector<std::string> lines = {d.first, "skip|x", "3", "4", "5", d.pair_count};
    for (int i = 0; i < d.pair_lines; ++i)
        lines.push_back("999");
    lines.insert(lines.end(), {d.speed, d.power, d.exhaust_count});
    lines.insert(lines.end(), d.exhaust_lines.begin(), d.exhaust_lines.end());
    lines.push_back("888");
    for (int i = 0; i < 4; ++i)
        lines.push_back("555");
    std::string text;
    for (const std::string& line : lines)
        text += line + end;
    return text;
}

struct Expected {
    std::string name;
    int rank;
    float max_speed;
    float power;
    int exhaust_count;
    std::vector<tanks::ExhaustPoint> points; // the first entries; the rest stay 0
};

void expect_type(const tanks::TankType& t, const Expected& e)
{
    EXPECT_EQ(t.name, e.name);
    EXPECT_EQ(t.rank, e.rank);
    EXPECT_EQ(t.max_speed, e.max_speed);
    EXPECT_FLOAT_EQ(t.power, e.power);
    EXPECT_EQ(t.exhaust_count, e.exhaust_count);
    for (std::size_t i = 0; i < 4; ++i) {
        const tanks::ExhaustPoint want = i < e.points.size() ? e.points[i] : tanks::ExhaustPoint{};
        EXPECT_EQ(t.exhausts[i].distance, want.distance) << "point " << i + 1;
        EXPECT_EQ(t.exhausts[i].angle, want.angle) << "point " << i + 1;
    }
}

// The working folder is the scratch folder, as the program runs in its data folder.
class TankBadFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder_ = scratch_folder();
        start_runtime(folder_);
        rt::image_use_png();
        previous_ = fs::current_path();
        fs::current_path(folder_);
    }
    void TearDown() override { fs::current_path(previous_); }

    // Data holding only the folder `name` with this Info.Tank; the catalogue built from it.
    const tanks::TankType& only_type(const std::string& info, const std::string& name = "Char")
    {
        fs::remove_all(folder_ / "Data");
        write_file(folder_ / "Data" / name / "Info.Tank", info);
        tanks::load_catalogue();
        EXPECT_EQ(tanks::catalogue.size(), 1u);
        static const tanks::TankType none{};
        return tanks::catalogue.empty() ? none : tanks::catalogue[0];
    }

    fs::path folder_;
    fs::path previous_;
};

const Expected WRITTEN = {"Tigre", 12, 6, 1.5f, 1, {{90, 30}}};

// A NUL byte ends a line like CR or LF, wherever it stands.
TEST_F(TankBadFiles, NulBytesEndLines)
{
    const std::string nul(1, '\0');
    Description in_name;
    in_name.first = "Tig" + nul + "re|12";
    Description in_speed;
    in_speed.speed = "6" + nul + "7";
    const struct {
        const char* what;
        std::string bytes;
        Expected expected;
    } cases[] = {
        {"every line ended by NUL", text_of(Description{}, nul), WRITTEN},
        // An empty line after each: P reads the empty line 6 (one pair), the
        // speed "5", the power "", E "2" with points from "" and "999".
        {"every line ended by CR LF and a NUL", text_of(Description{}, "\r\n" + nul),
         {"Tigre", 12, 5, 0, 2, {{999, 0}, {999, 0}}}},
        // "re|12" becomes line 2 and every later line moves down one: P reads
        // 5 (four pairs), the speed 30, the power 90, E 888 with its points
        // from the lines of 555 and then nothing.
        {"NUL inside the name", text_of(in_name), {"Tig", 0, 30, 90, 888, {{555, 555}, {555, 555}}}},
        // "7" becomes the power, 1.5 the exhaust count, then 1 and 30 the point.
        {"NUL inside the speed", text_of(in_speed), {"Tigre", 12, 6, 7, 1, {{30, 1}}}},
        {"nothing but NUL bytes", std::string(4096, '\0'), {"", 0, 0, 0, 0, {}}},
        // An empty first line: every written line moves down one, as above.
        {"NUL first", nul + text_of(Description{}), {"", 0, 30, 90, 888, {{555, 555}, {555, 555}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        expect_type(only_type(c.bytes), c.expected);
    }
}

// A line of 8 MiB is read as one line, cut to what the runtime keeps of it;
// the lines after its end mark are read as written.
TEST_F(TankBadFiles, AnEnormousLineIsOneLine)
{
    const std::string enormous = "Géant|7|" + std::string(8u << 20, 'x');
    Description rest;
    rest.first = enormous;

    expect_type(only_type(enormous), {"Géant", 7, 0, 0, 0, {}});
    expect_type(only_type(text_of(rest)), {"Géant", 7, 6, 1.5f, 1, {{90, 30}}});

    // Eight MiB of digits as the speed: the largest integer there is.
    Description digits;
    digits.speed = std::string(8u << 20, '9');
    expect_type(only_type(text_of(digits)),
                {"Tigre", 12, static_cast<float>(INT_MAX), 1.5f, 1, {{90, 30}}});
}

// Counts at and beyond the ends of the 32-bit range: the pair count still
// reads between one and four pairs, the exhaust count between none and four
// points, and the count itself is kept.
TEST_F(TankBadFiles, NegativeAndHugeCounts)
{
    const struct {
        const char* text;
        int value;  // as the count reads
        int pairs;  // pair lines read, in pairs
        int points; // exhaust points read
    } counts[] = {
        {"2147483647", INT_MAX, 4, 4},
        {"-2147483648", INT_MIN, 1, 0},
        {"99999999999999999999", INT_MAX, 4, 4},
        {"-99999999999999999999", INT_MIN, 1, 0},
        {"4294967297", INT_MAX, 4, 4}, // 2^32 + 1 must not wrap to 1
        {"-4294967295", INT_MIN, 1, 0},
    };
    const std::vector<std::string> point_lines = {"11", "91", "12", "92", "13", "93", "14", "94"};
    const std::vector<tanks::ExhaustPoint> points = {{91, 11}, {92, 12}, {93, 13}, {94, 14}};
    for (const auto& c : counts) {
        SCOPED_TRACE(c.text);
        Description p;
        p.pair_count = c.text;
        p.pair_lines = 2 * c.pairs;
        expect_type(only_type(text_of(p)), WRITTEN);

        Description e;
        e.exhaust_count = c.text;
        e.exhaust_lines.assign(point_lines.begin(), point_lines.begin() + 2 * c.points);
        expect_type(only_type(text_of(e)),
                    {"Tigre", 12, 6, 1.5f, c.value, std::vector<tanks::ExhaustPoint>(points.begin(), points.begin() + c.points)});
    }
}

// Ranks at the ends of the range sort as signed numbers; equal ranks keep
// their listing order.
TEST_F(TankBadFiles, ExtremeRanksSortAsSignedNumbers)
{
    const std::pair<const char*, const char*> folders[] = {
        {"A", "2147483647"}, {"B", "-2147483648"}, {"C", "0"}, {"D", "99999999999999999999"},
        {"E", "-99999999999999999999"}, {"F", "-1"},
    };
    for (const auto& [name, rank] : folders) {
        Description d;
        d.first = std::string(name) + "|" + rank;
        write_file(folder_ / "Data" / name / "Info.Tank", text_of(d));
    }
    tanks::load_catalogue();
    std::string order;
    for (const tanks::TankType& t : tanks::catalogue)
        order += t.name;
    EXPECT_EQ(order, "ADCFBE");
    ASSERT_EQ(tanks::catalogue.size(), 6u);
    EXPECT_EQ(tanks::catalogue[0].rank, INT_MAX);
    EXPECT_EQ(tanks::catalogue[5].rank, INT_MIN);
}

// 300 tank folders: the first 256 that the listing yields are taken, sprite k
// and k + 256 hold folder k's pictures, and the smoke and grass sprites
// 513..520 loaded before are left as they were.
TEST_F(TankBadFiles, ThreeHundredFoldersTakeTheFirst256InListingOrder)
{
    constexpr int FOLDERS = 300;
    // Made in another order than they are listed in.
    for (int i = FOLDERS - 1; i >= 0; --i) {
        const std::string name = "T" + std::to_string(i * 7919 % 1000);
        Description d;
        d.first = name + "|" + std::to_string(i % 5);
        write_file(folder_ / "Data" / name / "Info.Tank", text_of(d));
        // Each folder's pictures have sizes of their own: hull (w, h), turret (h, w + 20).
        const int w = 1 + i % 20;
        const int h = 1 + i / 20;
        write_file(folder_ / "Data" / name / "Chassis.png", plain_png(w, h, 0x336699));
        write_file(folder_ / "Data" / name / "Tourelle.png", plain_png(h, w + 20, 0x996633));
    }
    std::vector<std::pair<int, int>> size_of_folder(1000);
    for (int i = 0; i < FOLDERS; ++i)
        size_of_folder[static_cast<std::size_t>(i * 7919 % 1000)] = {1 + i % 20, 1 + i / 20};

    // The pictures start-up loads before the catalogue, each of its own size.
    for (int n = tanks::SMOKE_SPRITE; n <= tanks::GRASS_SPRITE; ++n) {
        const std::string file = "pic" + std::to_string(n) + ".png";
        write_file(folder_ / file, plain_png(n - 500, 3, 0x00FF00));
        ASSERT_NE(rt::sprite_load(n, file, rt::SPRITE_TEXTURE), 0);
        rt::quad_create(n, n);
    }

    // The order the runtime lists the folders in.
    std::vector<std::string> listed;
    ASSERT_NE(rt::dir_examine(1, "Data\\", "*.*"), 0);
    while (rt::dir_next(1))
        if (rt::dir_entry_type(1) == 2 && rt::dir_entry_name(1) != "." && rt::dir_entry_name(1) != "..")
            listed.push_back(rt::dir_entry_name(1));
    rt::dir_close(1);
    ASSERT_EQ(listed.size(), static_cast<std::size_t>(FOLDERS));

    tanks::load_catalogue();

    ASSERT_EQ(tanks::catalogue.size(), 256u);
    std::set<int> hulls;
    for (const tanks::TankType& t : tanks::catalogue) {
        SCOPED_TRACE(t.name);
        ASSERT_GE(t.hull_sprite, 1);
        ASSERT_LE(t.hull_sprite, 256);
        EXPECT_EQ(t.turret_sprite, t.hull_sprite + 256);
        hulls.insert(t.hull_sprite);
        EXPECT_EQ(t.name, listed[static_cast<std::size_t>(t.hull_sprite - 1)]) << "hull k is the k-th listed folder";
        const auto [w, h] = size_of_folder[static_cast<std::size_t>(std::stoi(t.name.substr(1)))];
        EXPECT_EQ(rt::sprite_width(t.hull_sprite), w);
        EXPECT_EQ(rt::sprite_height(t.hull_sprite), h);
        EXPECT_EQ(rt::sprite_width(t.turret_sprite), h);
        EXPECT_EQ(rt::sprite_height(t.turret_sprite), w + 20);
    }
    EXPECT_EQ(hulls.size(), 256u);
    for (int n = tanks::SMOKE_SPRITE; n <= tanks::GRASS_SPRITE; ++n) {
        EXPECT_EQ(rt::sprite_width(n), n - 500) << "sprite " << n;
        EXPECT_EQ(rt::sprite_height(n), 3) << "sprite " << n;
    }
    EXPECT_EQ(rt::sprite_width(521), 0);
    EXPECT_EQ(rt::sprite_width(600), 0);
    // Sorted by rank, largest first.
    EXPECT_TRUE(std::is_sorted(tanks::catalogue.begin(), tanks::catalogue.end(),
                               [](const tanks::TankType& a, const tanks::TankType& b) { return a.rank > b.rank; }));
}

TEST_F(TankBadFiles, DataThatIsAFileGivesAnEmptyCatalogue)
{
    for (const char* name : {"Data", "data", "DATA"}) {
        SCOPED_TRACE(name);
        fs::remove_all(folder_ / "Data");
        fs::remove_all(folder_ / "data");
        fs::remove_all(folder_ / "DATA");
        write_file(folder_ / name, text_of(Description{}));
        tanks::catalogue.push_back(tanks::TankType{}); // cleared by the load
        tanks::load_catalogue();
        EXPECT_TRUE(tanks::catalogue.empty());
    }
}

// Folders where files are expected, and the other way round.
TEST_F(TankBadFiles, FoldersWhereFilesAreExpected)
{
    fs::create_directories(folder_ / "Data" / "Creux" / "Info.Tank");
    fs::create_directories(folder_ / "Data" / "Creux" / "Chassis.png");
    fs::create_directories(folder_ / "Data" / "Creux" / "Tourelle.png");
    write_file(folder_ / "Data" / "Creux" / "Info.Tank" / "Info.Tank", text_of(Description{}));
    // A file named like the pictures' folder, in a folder of its own.
    write_file(folder_ / "Data" / "Plein" / "Info.Tank", text_of(Description{}));
    write_file(folder_ / "Data" / "Plein" / "Chassis.png", "pas une image");
    write_file(folder_ / "Data" / "Plein" / "Tourelle.png", "");
    tanks::load_catalogue();

    ASSERT_EQ(tanks::catalogue.size(), 2u);
    expect_type(tanks::catalogue[0], WRITTEN);                 // Plein, rank 12
    expect_type(tanks::catalogue[1], {"", 0, 0, 0, 0, {}});   // Creux: nothing readable
    for (const tanks::TankType& t : tanks::catalogue) {
        EXPECT_EQ(rt::sprite_width(t.hull_sprite), 0);
        EXPECT_EQ(rt::sprite_width(t.turret_sprite), 0);
    }
}

// The whole program, headless, on a tank whose description is extreme in
// every number: the largest speed, a power beyond any float, exhausts a
// quarter of the range away; driven forward, both ways at once and braked,
// with the turret turned. It runs to its frame limit and ends with 0.
TEST(TankBadFilesProgram, ExtremeNumbersRunToTheEnd)
{
    const fs::path assets = fs::path(ATELIER_ASSETS_DIR) / "tanks";
    if (!fs::exists(assets / "Gfx") || !fs::exists(assets / "Data"))
        GTEST_SKIP() << "no tank data in " << assets;
    const fs::path folder = scratch_folder();
    fs::copy(assets / "Gfx", folder / "Gfx", fs::copy_options::recursive);
    fs::path pictures;
    for (const auto& entry : fs::directory_iterator(assets / "Data"))
        if (fs::exists(entry.path() / "Chassis.png"))
            pictures = entry.path();
    ASSERT_FALSE(pictures.empty());
    for (const char* name : {"Extreme", "Zero"}) {
        fs::create_directories(folder / "Data" / name);
        fs::copy_file(pictures / "Chassis.png", folder / "Data" / name / "Chassis.png");
        fs::copy_file(pictures / "Tourelle.png", folder / "Data" / name / "Tourelle.png");
    }
    Description extreme;
    extreme.first = "Extrême|2147483647";
    extreme.pair_count = "99999999999999999999";
    extreme.pair_lines = 8;
    extreme.speed = "2147483647";
    extreme.power = std::string(60, '9');
    extreme.exhaust_count = "2147483647";
    extreme.exhaust_lines = {"536870911", "2147483647", "-536870912", "-2147483648",
                             "536870911", "99999999999999999999", "0", "1"};
    write_file(folder / "Data" / "Extreme" / "Info.Tank", text_of(extreme));
    write_file(folder / "Data" / "Zero" / "Info.Tank", std::string(64, '\0'));

    const std::string script =
        "1 key 200 down\n5 move 40 0\n10 key 205 down\n20 key 203 down\n30 move -40 3\n"
        "40 key 200 up\n40 key 208 down\n60 key 205 up\n60 key 203 up\n70 tap 209\n80 tap 201\n90 move 7 0\n";
    const rt::testing::Run run = rt::testing::run_program(
        std::string(ATELIER_BIN_DIR) + "/tanks", folder.string(), script, {{"ATELIER_FRAMES", "120"}});
    EXPECT_EQ(run.exit_code, 0) << run.stderr_text;
    EXPECT_EQ(run.stderr_text.find("runtime error"), std::string::npos) << run.stderr_text;
    rt::testing::Picture last;
    ASSERT_TRUE(run.frame(120, last));
    EXPECT_EQ(last.width, tanks::SCREEN_WIDTH);
    EXPECT_EQ(last.height, tanks::SCREEN_HEIGHT);
}

} // namespace
