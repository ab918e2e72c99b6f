// The three passes of render_tanks: shadows, hulls, turrets.
#include "fixture.h"

namespace {

using namespace tanks_test;

// A 64 x 64 red hull (sprite 1) and a 128 x 128 turret (sprite 257): magenta
// but for a green 4 x 4 corner and a blue 32 x 32 centre, over a white screen.
class DrawingTest : public ::testing::Test {
protected:
    // start_runtime has to come first: it resets the runtime and the program's lists, and the
    // sprites are made after it.
    void SetUp() override
    {
        start_runtime(scratch_folder());
        make_plain_sprite(1, 64, 64, rt::rgb(255, 0, 0));
        make_turret();
    }

    static void make_turret()
    {
        rt::sprite_create(257, 128, 128, rt::SPRITE_TEXTURE);
        rt::draw_begin(rt::sprite_output(257));
        // start_runtime makes magenta the transparent colour, so only the corner and the centre
        // leave pixels. The corner shows where the picture begins, and the hull stays visible
        // between the two.
        rt::draw_box(0, 0, 128, 128, rt::rgb(255, 0, 255));
        rt::draw_box(0, 0, 4, 4, rt::rgb(0, 255, 0));
        rt::draw_box(48, 48, 32, 32, rt::rgb(0, 0, 255));
        rt::draw_end();
        rt::quad_create(257, 257);
    }

    // The reference points into tank_list and may become stale when another tank is added, so
    // callers finish with one tank before adding the next.
    static tanks::Tank& add_tank(float x, float y, float hull, float turret)
    {
        tanks::Tank t;
        t.x = x;
        t.y = y;
        t.hull_angle = hull;
        t.turret_angle = turret;
        t.hull_sprite = 1;
        t.turret_sprite = 257;
        tanks::tank_list.push_back(t);
        return tanks::tank_list.back();
    }

    // The clear to white lets a black shadow and an untouched pixel be told apart. The pixels are
    // read after quad_end, once the quads are finished.
    static std::vector<std::uint32_t> draw()
    {
        rt::screen_clear(rt::rgb(255, 255, 255));
        rt::quad_begin();
        tanks::render_tanks();
        rt::quad_end();
        return screen_pixels();
    }
};

// A tank's position is the top left corner of its hull, so the hull covers 100 to 163 and its
// centre is 132. The turret is centred there and starts at 132 - 64 = 68. Shadows lie 16 further
// right and down, starting at 116 and 84.
TEST_F(DrawingTest, PlacesHullTurretAndTheirShadows)
{
    add_tank(100, 100, 0, 0);
    draw();
    const struct {
        int x, y;
        std::uint32_t colour;
        const char* what;
    } expected[] = {
        {68, 68, GREEN, "turret corner"},      {67, 67, WHITE, "outside the turret"},
        {84, 84, BLACK, "turret shadow"},      {83, 84, WHITE, "outside the turret shadow"},
        {100, 100, RED, "hull corner"},        {163, 163, RED, "far hull corner"},
        {164, 164, BLACK, "hull shadow"},      {179, 179, BLACK, "far hull shadow corner"},
        {180, 180, WHITE, "past the shadow"},  {132, 132, BLUE, "turret centre over the hull"},
        {116, 116, BLUE, "turret centre"},     {115, 115, RED, "hull around it"},
        {99, 120, WHITE, "left of the hull"},  {170, 110, WHITE, "above the hull shadow"},
    };
    for (const auto& e : expected)
        EXPECT_EQ(screen_pixel(e.x, e.y), e.colour) << e.what << " at " << e.x << ", " << e.y;
}

// The camera is subtracted first and the result rounded: 350 - 249.5 = 100.5 and 350 - 250.5 =
// 99.5 both go to 100. Rounding halves upward would give 101 for the first.
TEST_F(DrawingTest, FollowsTheCameraAndRoundsHalvesToEven)
{
    add_tank(100, 100, 0, 0);
    const std::vector<std::uint32_t> reference = draw();
    const struct {
        float x, y, camera_x, camera_y;
    } same[] = {
        {1100, 600, 1000, 500}, {100.5f, 99.5f, 0, 0}, {99.5f, 100.5f, 0, 0}, {350, 350, 249.5f, 250.5f},
    };
    for (const auto& c : same) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y << " camera " << c.camera_x << ", " << c.camera_y);
        tanks::tank_list[0].x = c.x;
        tanks::tank_list[0].y = c.y;
        tanks::camera_x = c.camera_x;
        tanks::camera_y = c.camera_y;
        EXPECT_TRUE(draw() == reference);
    }
    tanks::tank_list[0].x = 101.5f;
    tanks::tank_list[0].y = 100;
    tanks::camera_x = 0;
    tanks::camera_y = 0;
    draw();
    EXPECT_EQ(screen_pixel(101, 130), WHITE) << "101.5 goes to 102";
    EXPECT_EQ(screen_pixel(102, 130), RED);
}

// The turret is drawn at the rounded sum of both angles, not at the sum of rounded angles: 44.3 +
// 0.4 = 44.7 gives 45, the same as 44 + 1.
TEST_F(DrawingTest, AnglesAreRoundedBeforeRotating)
{
    // A hull with a marked corner, so that every degree shows.
    rt::draw_begin(rt::sprite_output(1));
    rt::draw_box(0, 0, 12, 12, rt::rgb(0, 255, 0));
    rt::draw_end();
    const struct {
        float hull, turret;     // as held
        float drawn_hull, drawn_turret;
    } cases[] = {
        {44.5f, 0, 44, 0}, {45.5f, 0, 46, 0}, {361, 0, 1, 0}, {45, 90, 45, 90}, {44.3f, 0.4f, 44, 1},
    };
    add_tank(300, 300, 0, 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hull << " + " << c.turret);
        tanks::tank_list[0].hull_angle = c.drawn_hull;
        tanks::tank_list[0].turret_angle = c.drawn_turret;
        const std::vector<std::uint32_t> expected = draw();
        tanks::tank_list[0].hull_angle = c.hull;
        tanks::tank_list[0].turret_angle = c.turret;
        EXPECT_TRUE(draw() == expected);
    }
    // The comparisons above prove something only if a single degree changes the picture, so that
    // is checked here.
    tanks::tank_list[0].hull_angle = 44;
    const std::vector<std::uint32_t> at_44 = draw();
    tanks::tank_list[0].hull_angle = 45;
    EXPECT_FALSE(draw() == at_44) << "one degree shows";
}

TEST_F(DrawingTest, AllShadowsLieUnderAllHullsAndAllHullsUnderAllTurrets)
{
    add_tank(100, 100, 0, 0);
    // Its hull starts at 84, so its shadow starts at 84 + 16 = 100 and covers 100 to 163.
    add_tank(84, 84, 0, 0); // its shadow falls exactly on the first hull
    draw();
    EXPECT_EQ(screen_pixel(155, 155), RED) << "the second tank's shadow does not darken the first hull";
    EXPECT_EQ(screen_pixel(140, 140), BLUE) << "the first turret stays over the second hull";
    EXPECT_EQ(screen_pixel(90, 90), RED) << "second hull";
}

// Both tanks are drawn with quads 1 and 257, so a heading left over from one would show in the
// other. Each tank is drawn alone for reference, then both together.
TEST_F(DrawingTest, TanksSharingQuadsKeepTheirOwnHeadings)
{
    rt::draw_begin(rt::sprite_output(1));
    rt::draw_box(0, 0, 12, 12, rt::rgb(0, 255, 0));
    rt::draw_end();
    add_tank(100, 300, 30, 0);
    const std::vector<std::uint32_t> first_alone = draw();
    tanks::tank_list.clear();
    add_tank(600, 300, 120, 40);
    const std::vector<std::uint32_t> second_alone = draw();
    add_tank(100, 300, 30, 0);
    const std::vector<std::uint32_t> both = draw();
    const int w = tanks::SCREEN_WIDTH;
    // The two column ranges hold one tank each with its shadow, whatever its heading: a turret
    // corner is about 91 pixels from the centre, and the centres are at x = 132 and 632.
    for (int y = 150; y < 550; ++y) {
        for (int x = 0; x < 350; ++x)
            ASSERT_EQ(both[y * w + x], first_alone[y * w + x]) << x << ", " << y;
        for (int x = 450; x < w; ++x)
            ASSERT_EQ(both[y * w + x], second_alone[y * w + x]) << x << ", " << y;
    }
}

TEST_F(DrawingTest, AMissingPictureLeavesTheOtherPartAndItsShadow)
{
    tanks::Tank& no_turret = add_tank(100, 100, 0, 0);
    // No sprite has been made under 300, nor under 301 below.
    no_turret.turret_sprite = 300;
    tanks::Tank& no_hull = add_tank(500, 100, 0, 0);
    no_hull.hull_sprite = 301;
    draw();
    EXPECT_EQ(screen_pixel(100, 100), RED);
    EXPECT_EQ(screen_pixel(170, 170), BLACK);
    EXPECT_EQ(screen_pixel(132, 132), RED) << "no turret";
    // The turret starts at 500 + 32 - 64 = 468, so it keeps its place over the hull's centre even
    // when the hull has no picture.
    EXPECT_EQ(screen_pixel(468, 468 - 400), GREEN) << "turret corner";
    EXPECT_EQ(screen_pixel(484, 84), BLACK) << "turret shadow";
    EXPECT_EQ(screen_pixel(520, 110), WHITE) << "no hull around the turret centre";
    EXPECT_EQ(screen_pixel(532, 132), BLUE);
}

TEST_F(DrawingTest, EachTankPuffsAfterItsTurretInListOrder)
{
    tanks::Tank& a = add_tank(100, 100, 0, 0);
    a.exhaust_count = 1;
    a.exhausts[0] = {90, 10};
    tanks::Tank& b = add_tank(700, 100, 0, 0);
    b.exhaust_count = 2;
    b.exhausts[0] = {90, 10};
    b.exhausts[1] = {180, 10};
    draw();
    // Drawing itself adds the puffs, one per exhaust: 1 + 2 = 3. The x positions tell which tank
    // each came from, and so show the order.
    ASSERT_EQ(tanks::particle_list.size(), 3u);
    // The turret centre is 132, 132: the puff of the first tank lies 10 below it.
    EXPECT_NEAR(tanks::particle_list[0].x, 132, 0.05);
    EXPECT_NEAR(tanks::particle_list[0].y, 142, 0.05);
    EXPECT_GT(tanks::particle_list[1].x, 700);
    EXPECT_GT(tanks::particle_list[2].x, 700);
}

} // namespace
