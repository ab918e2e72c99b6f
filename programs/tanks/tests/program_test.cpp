// The whole program, run headless in its data folder with an input script.
#include "fixture.h"

#include <cmath>
#include <cstdlib>

namespace {

using namespace tanks_test;

// Runs the built program as a child process with scripted keys and compares its captured frames
// with what this process works out for itself. ProgramTest first loads the catalogue from the same
// data folder; a test then goes from run to frame to shows_status, which redraws the expected text
// and compares pixels. drive_straight predicts where a driven tank, and so the camera, ends up.
// The runtime inside this process is shared and is reset by the helpers, so nothing drawn in it
// survives a call to shows_text. The last test calls start_up here instead of launching the
// program.
const std::string program = std::string(ATELIER_BIN_DIR) + "/tanks";
const fs::path data_folder = fs::path(ATELIER_ASSETS_DIR) / "tanks";

// What the program reads from its data folder, read in this process.
struct Data {
    std::vector<tanks::TankType> catalogue;
    std::vector<int> turret_width;
    std::vector<int> turret_height;
};

Data read_data()
{
    Data data;
    // The catalogue is looked up relative to the current folder, so the process moves there for
    // the load and back again afterwards.
    const fs::path previous = fs::current_path();
    fs::current_path(data_folder);
    rt::testing::reset();
    // PNG support and the transparent colour are set before the load, so that the pictures are
    // read under these settings.
    rt::image_use_png();
    rt::sprite_set_transparent(-1, rt::rgb(255, 0, 255));
    tanks::load_catalogue();
    data.catalogue = tanks::catalogue;
    for (const tanks::TankType& type : data.catalogue) {
        // Sizes are taken now because the text helpers reset the runtime later; they run parallel
        // to the catalogue, one entry per type.
        data.turret_width.push_back(rt::sprite_width(type.turret_sprite));
        data.turret_height.push_back(rt::sprite_height(type.turret_sprite));
    }
    fs::current_path(previous);
    return data;
}

// The type that tank i of the start-up is built from.
const tanks::TankType& type_of_tank(const Data& data, int i)
{
    // Tank 10 shares type 4, the other tanks use their own number, and a short catalogue falls
    // back to its last type: with three types tank 10 gets index 2. The catalogue must not be
    // empty, or size() - 1 wraps round; SetUp asserts this.
    const int position = i == 10 ? 4 : i;
    return data.catalogue[std::min<std::size_t>(position, data.catalogue.size() - 1)];
}

// Where a tank driven straight ahead from rest ends up after `frames` frames:
// Up held in frames [up_from, up_to), Down in [up_to, brake_to), nothing after.
// Each frame moves with the previous frame's speed; 3.14 stands for pi.
std::pair<double, double> drive_straight(const tanks::TankType& type, double x, double y, double heading,
                                         int up_from, int up_to, int brake_to, int frames)
{
    // Heading 0 points up the screen: 270 degrees gives a cosine near 0 and a sine near -1, so y
    // falls.
    const double direction = (heading + 270.0) * 2 * 3.14 / 360;
    double speed = 0;
    for (int n = up_from; n <= frames; ++n) {
        // The position moves before the speed changes. From rest with power p, and below the top
        // speed, three frames of Up move the tank 0, then p / 10, then 2p / 10.
        x += speed * std::cos(direction);
        y += speed * std::sin(direction);
        if (n < up_to) {
            speed += type.power / 10.0;
        } else {
            // Coasting costs power / 40 a frame. Down takes another power / 10, but only if some
            // speed is left after the coasting loss.
            speed -= type.power / 40.0;
            if (n < brake_to && speed > 0)
                speed -= type.power / 10.0;
        }
        // The lower bound stops a braked tank at rest instead of letting it roll backwards.
        speed = std::clamp<double>(speed, 0, type.max_speed);
    }
    return {x, y};
}

// True when the picture shows text in the default font, black on white, with
// its top-left corner at (0, y).
bool shows_text(const rt::testing::Picture& picture, int y, const std::string& text)
{
    // The expected text is drawn on a fresh screen of the picture's size, so both sides use the
    // same font and placing.
    rt::testing::reset();
    rt::screen_open(picture.width, picture.height, 32, "");
    rt::screen_clear(rt::rgb(0, 0, 0));
    rt::draw_begin(rt::screen_output());
    rt::draw_text(0, y, text);
    rt::draw_end();
    const int width = rt::text_width(text);
    const int height = rt::text_height();
    // An empty box would match any picture, so text without a size counts as not shown.
    if (width <= 0 || height <= 0)
        return false;
    // The whole box of the text must agree, background included, so one stray pixel is enough to
    // fail.
    for (int row = y; row < y + height; ++row)
        for (int x = 0; x < width; ++x)
            if (picture.at(x, row) != screen_pixel(x, row))
                return false;
    return true;
}

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Skipping leaves SetUp at once, so the catalogue is not read from a folder that lacks it.
        if (!fs::exists(data_folder / "Data"))
            GTEST_SKIP() << "no tank data in " << data_folder;
        data_ = read_data();
        ASSERT_FALSE(data_.catalogue.empty());
    }

    rt::testing::Run run(const std::string& script, int frames, const std::string& capture_frames,
                         const fs::path& folder = data_folder)
    {
        // The frame limit and the list of frames to capture travel as environment variables; a
        // frame left out of that list cannot be asked for later.
        return rt::testing::run_program(program, folder.string(), script,
                                        {{"ATELIER_FRAMES", std::to_string(frames)},
                                         {"ATELIER_CAPTURE_FRAMES", capture_frames}});
    }

    static rt::testing::Picture frame(const rt::testing::Run& r, int n)
    {
        rt::testing::Picture picture;
        // ASSERT macros need a function returning void, so a missing capture is recorded as a
        // failure here and an empty picture is returned.
        EXPECT_TRUE(r.frame(n, picture)) << "no capture of frame " << n;
        return picture;
    }

    // The position text, and the driven tank's name on the line below it.
    bool shows_status(const rt::testing::Picture& picture, const std::string& position, int tank)
    {
        // The reset comes before text_height so that the line height is the default font's,
        // whatever was drawn before.
        rt::testing::reset();
        const int below = 20 + rt::text_height();
        return shows_text(picture, 20, position) && shows_text(picture, below, type_of_tank(data_, tank).name);
    }

    Data data_;
};

// A plain TEST, not part of the fixture, so it runs even where the tank data is absent. Headless,
// the message box ends up on stderr, and finding no tank still counts as a normal exit.
TEST(ProgramWithoutData, SaysThereIsNoTankAndEndsNormally)
{
    const fs::path empty = scratch_folder();
    const rt::testing::Run r = rt::testing::run_program(program, empty.string(), "", {{"ATELIER_FRAMES", "5"}});
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.stderr_text, "message_box: Erreur: Aucun char trouvé dans le dossier Data\n");
    rt::testing::Picture none;
    EXPECT_FALSE(r.frame(1, none)) << "no frame before the box";
}

TEST_F(ProgramTest, StartsOnTankZeroOverTheGrass)
{
    const rt::testing::Run r = run("", 1, "1");
    ASSERT_EQ(r.exit_code, 0) << r.stderr_text;
    const rt::testing::Picture first = frame(r, 1);
    ASSERT_EQ(first.width, 1024);
    ASSERT_EQ(first.height, 768);
    // Tank 0 stands at (0, 512): 0 - 512 is clamped to 0, and 512 - 384 gives 128.
    EXPECT_TRUE(shows_status(first, "0:128", 0));
    // The field is drawn to every edge: no black corner.
    for (auto [x, y] : {std::pair{1023, 767}, {1023, 0}, {0, 767}, {700, 100}})
        EXPECT_NE(first.at(x, y), BLACK) << x << ", " << y;
}

TEST_F(ProgramTest, PageUpAndDownChooseTheTankWhenLetGoAndWrap)
{
    const std::string script =
        "2 key 209 down\n20 key 209 up\n"      // held, counted once when let go: 0 -> 10
        "30 tap 201\n"                         // 10 -> 0
        "40 tap 201\n42 tap 201\n44 tap 201\n" // 0 -> 3
        "50 tap 201\n50 tap 209\n"             // both at once: unchanged
        "60 key 1 down\n";
    // The limit of 100 lies well past frame 60, so a missing frame 61 shows that Escape ended the
    // run and not the limit.
    const rt::testing::Run r = run(script, 100, "19,20,31,45,51,60,61");
    ASSERT_EQ(r.exit_code, 0) << r.stderr_text;
    EXPECT_TRUE(shows_status(frame(r, 19), "0:128", 0));
    // Tank 10 stands at (256, 256), less than half a screen from both edges, so the camera is
    // clamped to 0:0.
    EXPECT_TRUE(shows_status(frame(r, 20), "0:0", 10));
    EXPECT_TRUE(shows_status(frame(r, 31), "0:128", 0));
    EXPECT_TRUE(shows_status(frame(r, 45), "256:128", 3));
    EXPECT_TRUE(shows_status(frame(r, 51), "256:128", 3));
    rt::testing::Picture after_escape;
    EXPECT_TRUE(r.frame(60, after_escape)) << "the frame that sees Escape is presented";
    EXPECT_FALSE(r.frame(61, after_escape)) << "and is the last";
}

TEST_F(ProgramTest, TheCameraFollowsTheDrivenTank)
{
    // Tank 3 (at 768, 512, heading 45) is chosen by frame 7 and driven from frame 10.
    const std::string script = "2 tap 201\n4 tap 201\n6 tap 201\n10 key 200 down\n";
    const int last = 70;
    const rt::testing::Run r = run(script, last, "9," + std::to_string(last));
    ASSERT_EQ(r.exit_code, 0) << r.stderr_text;
    EXPECT_TRUE(shows_status(frame(r, 9), "256:128", 3));

    // Up the screen and to the right.
    const tanks::TankType& type = type_of_tank(data_, 3);
    // Up is held to the end, so both later phases are set to begin after the last frame.
    const auto [x, y] = drive_straight(type, 768, 512, 45, 10, last + 1, last + 1, last);
    ASSERT_GT(type.max_speed * type.power, 0) << "the data's tank 3 cannot drive";
    // The field is 100 tiles of 128 pixels, 12800 each way. Less the 1024 x 768 screen, the
    // camera's limits are 11776 and 12032.
    const double camera_x = std::clamp(x - 512, 0.0, 11776.0);
    const double camera_y = std::clamp(y - 384, 0.0, 12032.0);
    // If the camera still rounded to its starting 256, the text check could pass without the tank
    // having been followed.
    ASSERT_NE(std::lround(camera_x), 256) << "the data's tank 3 hardly moves";

    const rt::testing::Picture picture = frame(r, last);
    bool found = false;
    // One pixel of slack either way absorbs small differences between this calculation and the
    // program's, such as a half rounded the other way.
    for (int dx = -1; dx <= 1 && !found; ++dx)
        for (int dy = -1; dy <= 1 && !found; ++dy) {
            const std::string text = std::to_string(std::lround(camera_x) + dx) + ":" +
                                     std::to_string(std::lround(camera_y) + dy);
            found = shows_status(picture, text, 3);
        }
    EXPECT_TRUE(found) << "expected about " << camera_x << ":" << camera_y;
}

TEST_F(ProgramTest, SmokeAppearsAroundTheTanksAndGoesAway)
{
    // The same run twice, the second without the smoke pictures: only the
    // particles tell the captures apart.
    const fs::path bare = scratch_folder() / "tanks";
    fs::copy(data_folder, bare, fs::copy_options::recursive);
    for (const auto& entry : fs::recursive_directory_iterator(bare)) {
        const std::string name = entry.path().filename().string();
        // rfind with position 0 is a test for the prefix, so pictures whose names merely contain
        // "smoke" further on are kept.
        if (entry.is_regular_file() && name.rfind("smoke", 0) == 0)
            fs::remove(entry.path());
    }
    // Tank 0 drives for 40 frames, brakes for 10, then everything stands.
    const std::string script = "1 key 200 down\n41 key 200 up\n41 key 208 down\n51 key 208 up\n";
    const int frames = 200;
    const std::string captures = "1,45,200";
    const rt::testing::Run with_smoke = run(script, frames, captures);
    const rt::testing::Run without = run(script, frames, captures, bare);
    ASSERT_EQ(with_smoke.exit_code, 0) << with_smoke.stderr_text;
    // The run must end normally without its smoke pictures as well, or there would be nothing to
    // compare against.
    ASSERT_EQ(without.exit_code, 0) << without.stderr_text;

    for (int n : {1, 45, 200}) {
        SCOPED_TRACE(n);
        const rt::testing::Picture a = frame(with_smoke, n);
        const rt::testing::Picture b = frame(without, n);
        ASSERT_EQ(a.pixels.size(), b.pixels.size());
        std::size_t differ = 0;
        for (std::size_t i = 0; i < a.pixels.size(); ++i)
            differ += a.pixels[i] != b.pixels[i];
        EXPECT_GT(differ, 20u) << "puffs are drawn";
        EXPECT_LT(differ, a.pixels.size() / 4) << "and only puffs";
    }

    // Each puff stays near the tank that made it: a standing puff lives 23
    // frames, drifting about a pixel a frame from its exhaust point, and by
    // frame 200 the puffs of tank 0's drive are long gone.
    int farthest_point = 0;
    // This takes in all stored points of all types, whether or not a tank uses them, and ignores
    // the sign, which gives an upper bound for the distance.
    for (const tanks::TankType& type : data_.catalogue)
        for (const tanks::ExhaustPoint& point : type.exhausts)
            farthest_point = std::max(farthest_point, std::abs(point.distance));
    // Frame 45 is left out: tank 0 is moving then, and its longer-lived puffs trail behind it
    // beyond the reach of a standing tank's.
    for (int n : {1, 200}) {
        SCOPED_TRACE(n);
        std::vector<std::pair<double, double>> tanks_at;
        for (int i = 0; i <= 9; ++i)
            tanks_at.push_back({i * 256.0, 512.0});
        tanks_at.push_back({256.0, 256.0});
        tanks_at[0] = drive_straight(type_of_tank(data_, 0), 0, 512, 45, 1, 41, 51, n);
        const double camera_x = std::clamp(tanks_at[0].first - 512, 0.0, 11776.0);
        const double camera_y = std::clamp(tanks_at[0].second - 384, 0.0, 12032.0);
        // A standing puff moves 1.01 pixels in each of its 23 frames and ends at size 29, so 23.23
        // for drift, 15 for half its width and 4 to spare go on top of the point's distance.
        const double reach = farthest_point + 23 * 1.01 + 30 / 2 + 4;

        const rt::testing::Picture a = frame(with_smoke, n);
        const rt::testing::Picture b = frame(without, n);
        for (int y = 0; y < a.height; ++y)
            for (int x = 0; x < a.width; ++x) {
                if (a.at(x, y) == b.at(x, y))
                    continue;
                bool near = false;
                for (std::size_t i = 0; i < tanks_at.size(); ++i) {
                    // Same choice as in type_of_tank, but as an index, because the turret sizes
                    // are kept beside the catalogue.
                    const std::size_t type = std::min<std::size_t>(i == 10 ? 4 : i, data_.catalogue.size() - 1);
                    // The turret centre lies a quarter of the sprite's size past the tank's
                    // position; taking off the camera turns it into a screen position.
                    const double cx = tanks_at[i].first + data_.turret_width[type] / 4.0 - camera_x;
                    const double cy = tanks_at[i].second + data_.turret_height[type] / 4.0 - camera_y;
                    near = near || std::hypot(x - cx, y - cy) <= reach;
                }
                // ASSERT ends the test at the first stray pixel, where EXPECT could report
                // thousands.
                ASSERT_TRUE(near) << "a puff far from every tank at " << x << ", " << y;
            }
    }
}

TEST_F(ProgramTest, StartUpLoadsEveryPictureAndBothImagesOfEachType)
{
    const fs::path previous = fs::current_path();
    fs::current_path(data_folder);
    rt::testing::reset();
    tanks::start_up();
    fs::current_path(previous);
    // The loop relies on the picture numbers from SMOKE_SPRITE to GRASS_SPRITE being consecutive;
    // a picture that failed to load has width 0.
    for (int n = tanks::SMOKE_SPRITE; n <= tanks::GRASS_SPRITE; ++n)
        EXPECT_GT(rt::sprite_width(n), 0) << "sprite " << n;
    EXPECT_EQ(rt::sprite_width(tanks::GRASS_SPRITE), 128);
    ASSERT_FALSE(tanks::catalogue.empty());
    for (const tanks::TankType& type : tanks::catalogue) {
        EXPECT_GT(rt::sprite_width(type.hull_sprite), 0) << type.name;
        EXPECT_GT(rt::sprite_width(type.turret_sprite), 0) << type.name;
    }
    EXPECT_EQ(tanks::shadow_pass, 1);
}

} // namespace
