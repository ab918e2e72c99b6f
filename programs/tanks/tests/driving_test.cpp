// Tanks built from catalogue positions, and the driving model frame by frame.
#include "fixture.h"

#include <cmath>

namespace {

using namespace tanks_test;

tanks::TankType tank_type(const char* name, float power, float max_speed)
{
    tanks::TankType type;
    type.name = name;
    type.hull_sprite = 1;
    type.turret_sprite = 257;
    type.power = power;
    type.max_speed = max_speed;
    return type;
}

// One tank of power 1 and speed limit 5 at (1000, 1000), heading 0, driven by a script.
class DrivingTest : public ::testing::Test {
protected:
    // The type is added after start_runtime, which empties the catalogue, and before create_tank,
    // which copies from it. A test may call this again for each case and begins anew each time.
    void start(const std::string& script, float power = 1, float max_speed = 5)
    {
        start_runtime(scratch_folder(), script);
        tanks::catalogue.push_back(tank_type("Essai", power, max_speed));
        tanks::create_tank(0, 1000, 1000, 0, 0);
    }

    // The tank is looked up at each use, because start replaces the contents of the list.
    tanks::Tank& tank() { return tanks::tank_list[0]; }

    // One frame as the loop runs it, as far as driving goes.
    void frame()
    {
        // Input is taken in before the tank is driven, so a key scripted for frame 1 already acts
        // in that frame.
        rt::key_examine();
        rt::mouse_examine();
        tanks::drive_tank(0);
        rt::screen_flip();
    }
};

TEST(CreateTank, CopiesTheTypeAndTakesTheLastForAPositionPastTheEnd)
{
    start_runtime(scratch_folder());
    for (const char* name : {"Premier", "Second", "Dernier"}) {
        tanks::TankType type = tank_type(name, 1.5f, 7);
        // The size before the push gives 1, 2 and 3, so the sprite number tells which type a tank
        // was copied from.
        type.hull_sprite = static_cast<int>(tanks::catalogue.size()) + 1;
        type.turret_sprite = type.hull_sprite + 256;
        type.exhaust_count = 6;
        type.exhausts[3] = {45, 12};
        tanks::catalogue.push_back(type);
    }
    // Only the last type gets this power, so 0.5 in a tank proves that it was copied from that
    // entry.
    tanks::catalogue[2].power = 0.5f;
    // The catalogue has three entries: positions 0 and 1 take their own, 2 takes the last, and 3
    // to 9 fall back on the last.
    for (int i = 0; i <= 9; ++i)
        tanks::create_tank(i, i * 256, 512, 45, 90);
    tanks::create_tank(4, 256, 256, 45, 90);

    ASSERT_EQ(tanks::tank_list.size(), 11u);
    EXPECT_EQ(tanks::tank_list[0].name, "Premier");
    EXPECT_EQ(tanks::tank_list[1].name, "Second");
    for (int i = 2; i <= 10; ++i) {
        const tanks::Tank& t = tanks::tank_list[i];
        EXPECT_EQ(t.name, "Dernier") << "tank " << i;
        EXPECT_EQ(t.hull_sprite, 3) << "tank " << i;
        EXPECT_EQ(t.turret_sprite, 259) << "tank " << i;
        EXPECT_EQ(t.power, 0.5f) << "tank " << i;
    }
    const tanks::Tank& t = tanks::tank_list[10];
    EXPECT_EQ(t.x, 256);
    EXPECT_EQ(t.y, 256);
    EXPECT_EQ(t.hull_angle, 45);
    EXPECT_EQ(t.turret_angle, 90);
    EXPECT_EQ(t.max_speed, 7);
    EXPECT_EQ(t.exhaust_count, 6);
    EXPECT_EQ(t.exhausts[3].angle, 45);
    EXPECT_EQ(t.exhausts[3].distance, 12);
    // Speed, movement and the due times belong to the tank and not to its type, so they start at
    // zero.
    EXPECT_EQ(t.speed, 0);
    EXPECT_EQ(t.moving, 0);
    EXPECT_EQ(t.exhaust_due, 0);
    EXPECT_EQ(t.dust_due, 0);
    EXPECT_EQ(tanks::tank_list[9].x, 9 * 256);
}

TEST_F(DrivingTest, UpAcceleratesByATenthOfPowerUpToTheLimit)
{
    start("1 key 200 down\n");
    float previous_y = tank().y;
    for (int n = 1; n <= 60; ++n) {
        const float speed_before = tank().speed;
        frame();
        // At 0.1 a frame the limit of 5 is reached in frame 50; the last ten frames check that it
        // holds.
        EXPECT_NEAR(tank().speed, std::min(0.1f * n, 5.0f), 1e-4) << "frame " << n;
        // An exact bound beside the tolerant one: 5.00005 would pass the check above but not this.
        EXPECT_LE(tank().speed, 5.0f);
        // Each frame moves with the speed the previous frame left.
        EXPECT_NEAR(previous_y - tank().y, speed_before, 1e-3) << "frame " << n;
        if (n == 1) {
            EXPECT_EQ(tank().y, 1000) << "the first frame does not move";
        }
        previous_y = tank().y;
    }
    EXPECT_EQ(tank().speed, 5.0f);
    EXPECT_EQ(tank().moving, 1);
    EXPECT_EQ(tank().accelerating, 1);
}

TEST_F(DrivingTest, CoastingLosesAFortiethOfPowerAndStopsAtZero)
{
    start("1 key 200 down\n11 key 200 up\n");
    for (int n = 1; n <= 10; ++n)
        frame();
    ASSERT_NEAR(tank().speed, 1.0f, 1e-4);
    // From 1.0, a loss of 0.025 a frame reaches zero in frame 40. The five frames after it show
    // that the speed does not go below.
    for (int n = 1; n <= 45; ++n) {
        frame();
        EXPECT_NEAR(tank().speed, std::max(1.0f - 0.025f * n, 0.0f), 1e-4) << "coasting frame " << n;
        EXPECT_GE(tank().speed, 0.0f);
    }
    EXPECT_EQ(tank().speed, 0.0f);
    EXPECT_EQ(tank().moving, 0) << "no driving key held";
}

TEST_F(DrivingTest, UpAndDownTogetherCancelAtRest)
{
    start("1 key 200 down\n1 key 208 down\n");
    for (int n = 1; n <= 30; ++n) {
        frame();
        EXPECT_NEAR(tank().speed, 0.0f, 1e-6) << "frame " << n;
    }
    // The position is compared exactly, so even a tiny creep over the 30 frames would show.
    EXPECT_EQ(tank().x, 1000);
    EXPECT_EQ(tank().y, 1000);
    EXPECT_TRUE(tanks::particle_list.empty()) << "no dust at rest";
}

TEST_F(DrivingTest, DownAloneBrakesByATenthAndAFortiethOfPower)
{
    start("1 key 208 down\n", 2, 10);
    tank().speed = 8;
    frame();
    // Power 2 gives a braking loss of 0.2 and the usual coasting loss of 0.05, so 8 becomes 7.75.
    EXPECT_NEAR(tank().speed, 8 - 0.2f - 0.05f, 1e-5);
    EXPECT_EQ(tank().braking, 1);
    EXPECT_EQ(tank().accelerating, 0);
    // At 0.25 a frame, 7.75 is used up in 31 frames; the rest are spent at zero with Down still
    // held.
    for (int n = 0; n < 40; ++n)
        frame();
    EXPECT_EQ(tank().speed, 0.0f) << "the tank never backs up";
}

// With power 1 the turn is 2 less a tenth of the speed: 1 at speed 10, 0 at 20 and -0.5 at 25. It
// uses the speed from before the frame's coasting loss, since 9.975 would turn 1.0025 and miss the
// tolerance.
TEST_F(DrivingTest, TurningSlowsWithSpeedAndReversesAboveTwentyTimesPower)
{
    const struct {
        const char* key;
        float speed;
        float turn; // heading change in the frame
    } cases[] = {
        {"205", 0, 2}, {"203", 0, -2}, {"205", 10, 1}, {"205", 20, 0}, {"205", 25, -0.5f}, {"203", 25, 0.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("key ") + c.key + " at speed " + std::to_string(c.speed));
        // The limit of 30 leaves room for the speed of 25 set below.
        start(std::string("1 key ") + c.key + " down\n", 1, 30);
        tank().hull_angle = 100;
        tank().speed = c.speed;
        frame();
        EXPECT_NEAR(tank().hull_angle, 100 + c.turn, 1e-4);
        EXPECT_EQ(tank().moving, 1);
    }
}

// The heading may stand outside 0 to 360 for one frame. It is then set to the opposite end without
// carrying the excess: 361 becomes 0, not 1. A tap is used so that the second frame adds no turn
// of its own.
TEST_F(DrivingTest, AHeadingPastTheEndsWrapsInTheNextFrame)
{
    const struct {
        const char* key;
        float start;
        float this_frame;
        float next_frame;
    } cases[] = {{"205", 359, 361, 0}, {"203", 1, -1, 360}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        start(std::string("1 tap ") + c.key + "\n");
        tank().hull_angle = c.start;
        frame();
        EXPECT_FLOAT_EQ(tank().hull_angle, c.this_frame);
        frame();
        EXPECT_FLOAT_EQ(tank().hull_angle, c.next_frame);
    }
}

// Only the sign of the horizontal movement counts. The step is twice the power, here 3 degrees,
// for a movement of 1 as for 500, and a purely vertical movement turns nothing.
TEST_F(DrivingTest, TheTurretTurnsAFixedStepWhateverTheMouseMovement)
{
    start("2 move 1 0\n3 move 500 40\n4 move -3 0\n5 move 0 30\n6 move -200 0\n", 1.5f, 5);
    tank().turret_angle = 90;
    const float expected[] = {90, 93, 96, 93, 93, 90};
    for (float angle : expected) {
        frame();
        EXPECT_FLOAT_EQ(tank().turret_angle, angle);
    }
    EXPECT_EQ(tank().moving, 0) << "the mouse does not count as driving";
}

// Unlike the hull's heading, the turret's angle is brought back in the same frame: 359.5 + 2 =
// 361.5 is already 0 when the frame ends.
TEST_F(DrivingTest, TheTurretWrapsInTheFrameItTurns)
{
    start("1 move 5 0\n2 move -5 0\n3 move -5 0\n");
    tank().turret_angle = 359.5f;
    frame();
    EXPECT_EQ(tank().turret_angle, 0) << "361.5 wraps at once";
    frame();
    EXPECT_EQ(tank().turret_angle, 360) << "-2 wraps at once";
    frame();
    EXPECT_EQ(tank().turret_angle, 358);
}

// The expected values take heading + 270 degrees, turned into radians with 3.14: heading 0 gives
// 4.71 and heading 90 gives 6.28. The error grows with the angle, up to about 0.05 pixel at
// heading 270, hence the tolerance of 0.06.
TEST_F(DrivingTest, HeadingsMoveAlongTheScreenWithThreePointOneFourForPi)
{
    const struct {
        float heading;
        float dx;
        float dy;
    } cases[] = {
        {0, 10 * std::cos(4.71f), -10}, // about -0.024: 3.14 is not quite pi
        {90, 10, 10 * std::sin(6.28f)},
        {180, 0, 10},
        {270, -10, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.heading);
        start("", 1, 10);
        tank().hull_angle = c.heading;
        tank().speed = 10;
        frame();
        EXPECT_NEAR(tank().x - 1000, c.dx, 0.06);
        EXPECT_NEAR(tank().y - 1000, c.dy, 0.06);
    }
    // A tighter check at heading 0. Using heading - 90 instead would drift about 0.008 to the
    // right, so the sign and size of the drift fix which angle is used.
    start("", 1, 10);
    tank().speed = 10;
    frame();
    EXPECT_LT(tank().x, 1000 - 0.02f) << "heading 0 drifts left";
    EXPECT_NEAR(tank().x - 1000, 10 * std::cos(4.71f), 1e-3);
}

// Right sets the flag in frame 1, Down alone leaves it as it was in frame 2, and with no key held
// frame 3 clears it.
TEST_F(DrivingTest, MovingIsKeptWhileOnlyTheBrakeIsHeld)
{
    start("1 key 205 down\n2 key 205 up\n2 key 208 down\n3 key 208 up\n");
    frame();
    EXPECT_EQ(tank().moving, 1);
    frame();
    EXPECT_EQ(tank().moving, 1) << "Down neither sets nor clears it";
    frame();
    EXPECT_EQ(tank().moving, 0);
}

TEST_F(DrivingTest, BrakingAtSpeedThrowsSixDustPuffsAtMostEveryTwentyMilliseconds)
{
    // Headless frames last 16 or 17 ms: the dust comes every other frame.
    start("1 key 208 down\n", 1, 10);
    tank().speed = 3;
    frame(); // 10000 ms: 2.875 after braking
    ASSERT_EQ(tanks::particle_list.size(), 6u);
    // The next puff is due 20 ms after this one, so the frame at 10016 is too early and the one at
    // 10033 throws again.
    EXPECT_EQ(tank().dust_due, 10020);
    frame(); // 10016 ms
    EXPECT_EQ(tanks::particle_list.size(), 6u);
    frame(); // 10033 ms: 2.625
    EXPECT_EQ(tanks::particle_list.size(), 12u);
    for (const tanks::Particle& p : tanks::particle_list)
        EXPECT_EQ(p.sprite, tanks::DUST_SPRITE);
}

TEST_F(DrivingTest, NoDustBelowSpeedTwoAfterBraking)
{
    start("1 key 208 down\n", 1, 10);
    // The threshold of 2 is tested after braking; tested before, 2.1 would already throw dust. The
    // due time stays at 0 because nothing was thrown.
    tank().speed = 2.1f; // 1.975 after this frame's braking
    frame();
    EXPECT_TRUE(tanks::particle_list.empty());
    EXPECT_EQ(tank().dust_due, 0);
}

TEST_F(DrivingTest, AnUnselectedTankKeepsItsSpeedAndDrivesOnWhenSelectedAgain)
{
    start("1 key 200 down\n21 key 200 up\n");
    tanks::create_tank(0, 0, 0, 90, 0);
    for (int n = 0; n < 20; ++n)
        frame();
    const float speed = tank().speed;
    const float y = tank().y;
    ASSERT_NEAR(speed, 2.0f, 1e-4);
    // Only the second tank is driven here, so the first neither moves nor coasts and keeps the
    // speed of 2 it had gained.
    for (int n = 0; n < 10; ++n) {
        rt::key_examine();
        rt::mouse_examine();
        tanks::drive_tank(1);
        rt::screen_flip();
    }
    EXPECT_EQ(tank().speed, speed);
    EXPECT_EQ(tank().y, y);
    frame();
    EXPECT_NEAR(y - tank().y, speed, 1e-3);
}

// The speed gain, the turn at rest and the turret step all scale with power, so at zero every
// input is without effect.
TEST_F(DrivingTest, APowerOfZeroNeitherMovesNorTurns)
{
    start("1 key 200 down\n1 key 205 down\n2 move 10 0\n", 0, 5);
    for (int n = 0; n < 5; ++n)
        frame();
    EXPECT_EQ(tank().speed, 0);
    EXPECT_EQ(tank().hull_angle, 0);
    EXPECT_EQ(tank().turret_angle, 0);
    EXPECT_EQ(tank().y, 1000);
}

} // namespace
