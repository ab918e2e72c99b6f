// Exhaust and dust emission, and the life of a particle.
#include "fixture.h"

#include <cmath>
#include <set>

namespace {

using namespace tanks_test;

// Checks where exhaust and dust puffs are born, how they look, and how update_particles moves,
// fades, draws and finally drops them. The tests build a tank by hand or fill tanks::particle_list
// directly, call the emitters or the update, and read the same global list back by index, so its
// order matters. SetUp restarts the runtime before each test, and tests that count puffs without
// clearing the list need it empty at that point. Puff positions checked to 1e-3 are worked out
// with 3.14 for pi, because the exact value would miss that tolerance.
class ParticleTest : public ::testing::Test {
protected:
    void SetUp() override { start_runtime(scratch_folder()); }

    // A tank at (200, 300), heading h, whose turret sprite is 40 x 60.
    tanks::Tank tank_with_points(float heading, std::vector<tanks::ExhaustPoint> points, int declared)
    {
        // emit_dust is given no sprite size, so the 40 x 60 picture must exist for it to find the
        // turret centre; emit_exhaust gets the size from its caller.
        make_plain_sprite(257, 40, 60, rt::rgb(0, 0, 255));
        tanks::Tank t;
        t.x = 200;
        t.y = 300;
        t.hull_angle = heading;
        t.turret_sprite = 257;
        t.exhaust_count = declared;
        // Storage stops at four points while `declared` goes into exhaust_count as it is, so a
        // test can claim six points with four stored.
        for (std::size_t i = 0; i < points.size() && i < 4; ++i)
            t.exhausts[i] = points[i];
        return t;
    }
};

TEST_F(ParticleTest, LifetimesFollowFromTheRounding)
{
    // The numbers follow from a growth of one pixel and a fade of 3 or 4 per update. The moving
    // puff ends at 155 - 49 * 3 = 8 with size 8 + 49 = 57, the standing one at 100 - 23 * 4 = 8,
    // the dust at 180 - 43 * 4 = 8.
    const struct {
        const char* kind;
        tanks::Particle start;
        int draws;
        int first_opacity;
        int first_size;
        int last_size;
    } cases[] = {
        {"exhaust, moving", {tanks::SMOKE_SPRITE, 1, 500, 500, 0.9f, 155, 8, 0}, 49, 152, 9, 57},
        {"exhaust, standing", {tanks::SMOKE_SPRITE, 1, 500, 500, 0.01f, 100, 6, 0}, 23, 96, 7, 29},
        {"dust", {tanks::DUST_SPRITE, 1, 500, 500, 0.5f, 180, 20, 0}, 43, 176, 21, 63},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        tanks::particle_list = {c.start};
        int draws = 0;
        int last_opacity = 0;
        int last_size = 0;
        // The longest life here is 49 updates, so a puff that failed to die would show up as a
        // wrong draw count instead of an endless loop.
        for (int update = 1; update <= 100; ++update) {
            tanks::update_particles();
            // A puff that has just faded to 10 or less stays in the list, marked dead, until the
            // next update removes it. The moving puff is therefore still present after update 49
            // and gone after update 50.
            if (tanks::particle_list.empty())
                break;
            const tanks::Particle& p = tanks::particle_list[0];
            ++draws;
            if (update == 1) {
                EXPECT_EQ(p.opacity, c.first_opacity);
                EXPECT_EQ(p.size, c.first_size);
            }
            EXPECT_EQ(p.alive, p.opacity > 10 ? 1 : 0);
            last_opacity = p.opacity;
            last_size = p.size;
        }
        EXPECT_EQ(draws, c.draws);
        EXPECT_EQ(last_opacity, 8);
        EXPECT_EQ(last_size, c.last_size);
    }
}

TEST_F(ParticleTest, UpdateRemovesTheDeadAndKeepsTheOrder)
{
    tanks::particle_list.clear();
    // The x position, 0 to 4, tells the puffs apart afterwards; numbers 1 and 3 are dead before
    // the update starts.
    for (int i = 0; i < 5; ++i) {
        tanks::Particle p{tanks::SMOKE_SPRITE, 1, static_cast<float>(i), 0, 0.5f, 100, 10, 0};
        if (i % 2 == 1)
            p.alive = 0;
        tanks::particle_list.push_back(p);
    }
    tanks::update_particles();
    ASSERT_EQ(tanks::particle_list.size(), 3u);
    // One update moves a puff by drift + 1 = 1.5 pixels in a random direction, hence the tolerance
    // of 1.6.
    EXPECT_NEAR(tanks::particle_list[0].x, 0, 1.6);
    EXPECT_NEAR(tanks::particle_list[1].x, 2, 1.6);
    EXPECT_NEAR(tanks::particle_list[2].x, 4, 1.6);
}

TEST_F(ParticleTest, PuffsDriftAwayFromTheHeadingByDriftPlusOne)
{
    for (float heading : {0.0f, 45.0f, 200.0f}) {
        SCOPED_TRACE(heading);
        tanks::particle_list.clear();
        // Full opacity outlasts the ten updates, so nothing is removed and index i is the same
        // puff before and after.
        for (int i = 0; i < 20; ++i)
            tanks::particle_list.push_back({tanks::SMOKE_SPRITE, 1, 0, 0, 0.9f, 255, 8, heading});
        std::set<int> directions;
        for (int frame = 0; frame < 10; ++frame) {
            std::vector<tanks::Particle> before = tanks::particle_list;
            tanks::update_particles();
            for (std::size_t i = 0; i < before.size(); ++i) {
                const float dx = tanks::particle_list[i].x - before[i].x;
                const float dy = tanks::particle_list[i].y - before[i].y;
                EXPECT_NEAR(std::hypot(dx, dy), 1.9f, 1e-4);
                // Direction relative to the heading, in degrees as the program measures them.
                float relative = std::atan2(dy, dx) * 360.0f / (2.0f * 3.14f) - heading;
                // A full turn measures 360 * pi / 3.14, about 360.18, in the program's degrees. At
                // heading 200 a puff going straight back reads -70.18 - 200 = -270.18, and one
                // turn more makes it 90.
                while (relative < 0)
                    relative += 360.0f * 3.14159265f / 3.14f;
                // Straight back is 90, so a puff strays up to 40 degrees to either side; the extra
                // 0.1 absorbs rounding.
                EXPECT_GE(relative, 49.9f);
                EXPECT_LE(relative, 130.1f);
                directions.insert(static_cast<int>(std::lrint(relative)));
            }
        }
        // Twenty puffs that each kept one direction would give about twenty values at most, while
        // 200 fresh choices among 81 whole degrees give far more.
        EXPECT_GT(directions.size(), 20u) << "a new random direction every frame";
    }
}

TEST_F(ParticleTest, APuffIsDrawnCentredAtItsSizeAndOpacity)
{
    make_plain_sprite(tanks::DUST_SPRITE, 8, 8, rt::rgb(255, 255, 255));
    tanks::camera_x = 100;
    tanks::camera_y = 50;
    tanks::particle_list = {{tanks::DUST_SPRITE, 1, 300, 250, 0.5f, 180, 20, 0}};
    rt::quad_begin();
    rt::quad_quality(rt::QUAD_NEAREST);
    tanks::update_particles();
    rt::quad_end();

    const tanks::Particle& p = tanks::particle_list[0];
    // The update grows the puff from 20 to 21 and moves it before drawing, so the corner is taken
    // from the updated position less half of 21. The square then covers left to left + 20.
    ASSERT_EQ(p.size, 21);
    const int left = static_cast<int>(std::lrint(p.x - 10.5f - 100));
    const int top = static_cast<int>(std::lrint(p.y - 10.5f - 50));
    // White at opacity 176 over black.
    const std::uint32_t grey = 0xB0B0B0;
    EXPECT_EQ(screen_pixel(left, top), grey);
    EXPECT_EQ(screen_pixel(left + 20, top + 20), grey);
    EXPECT_EQ(screen_pixel(left - 1, top + 10), BLACK);
    EXPECT_EQ(screen_pixel(left + 21, top + 10), BLACK);
    EXPECT_EQ(screen_pixel(left + 10, top - 1), BLACK);
    EXPECT_EQ(screen_pixel(left + 10, top + 21), BLACK);
}

TEST_F(ParticleTest, ExhaustPuffsComeFromEachStoredPointOfTheTurretCentre)
{
    // Point angles are relative to the hull: with heading 30 they become 90 + 30 = 120 and -60 +
    // 30 = -30.
    tanks::Tank t = tank_with_points(30, {{90, 20}, {-60, 10}}, 2);
    tanks::emit_exhaust(t, 40, 60);

    ASSERT_EQ(tanks::particle_list.size(), 2u);
    // The turret centre lies a quarter of the sprite's size past x, y.
    const float ox = 210, oy = 315;
    const struct {
        float direction;
        float distance;
    } expected[] = {{120, 20}, {-30, 10}};
    for (int i = 0; i < 2; ++i) {
        const tanks::Particle& p = tanks::particle_list[i];
        // With the exact pi the first puff would be expected at x 200.000 instead of 200.018, well
        // outside the tolerance.
        const float a = expected[i].direction * 2 * 3.14f / 360;
        EXPECT_NEAR(p.x, ox + expected[i].distance * std::cos(a), 1e-3) << "point " << i + 1;
        EXPECT_NEAR(p.y, oy + expected[i].distance * std::sin(a), 1e-3) << "point " << i + 1;
        EXPECT_EQ(p.angle, 30);
        EXPECT_EQ(p.alive, 1);
    }
}

TEST_F(ParticleTest, ExhaustLooksAndTimingDependOnMoving)
{
    const struct {
        std::uint8_t moving;
        int size;
        int opacity;
        float drift;
        int due;
    } cases[] = {{1, 8, 155, 0.9f, 10010}, {0, 6, 100, 0.01f, 10060}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.moving));
        tanks::particle_list.clear();
        tanks::Tank t = tank_with_points(0, {{0, 5}}, 1);
        t.moving = c.moving;
        tanks::emit_exhaust(t, 40, 60); // headless frame 1: 10000 ms
        ASSERT_EQ(tanks::particle_list.size(), 1u);
        EXPECT_EQ(tanks::particle_list[0].size, c.size);
        EXPECT_EQ(tanks::particle_list[0].opacity, c.opacity);
        EXPECT_EQ(tanks::particle_list[0].drift, c.drift);
        // The next puff is due 10 ms after the clock's 10000 when moving and 60 ms after it when
        // standing.
        EXPECT_EQ(t.exhaust_due, c.due);
        tanks::emit_exhaust(t, 40, 60);
        EXPECT_EQ(tanks::particle_list.size(), 1u) << "nothing until the timer has run out";
        // The clock does not advance within the test, so moving the due time into the past stands
        // for waiting.
        t.exhaust_due = 9999;
        tanks::emit_exhaust(t, 40, 60);
        EXPECT_EQ(tanks::particle_list.size(), 2u);
    }
}

// A count below one yields nothing, and a count beyond the four slots is cut to four, so 6 must
// not read past the array.
TEST_F(ParticleTest, PointCountsDecideHowManyPuffs)
{
    const struct {
        int declared;
        std::size_t puffs;
    } cases[] = {{0, 0}, {-1, 0}, {3, 3}, {4, 4}, {6, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.declared);
        tanks::particle_list.clear();
        tanks::Tank t = tank_with_points(0, {{0, 5}, {90, 5}, {180, 5}, {270, 5}}, c.declared);
        tanks::emit_exhaust(t, 40, 60);
        EXPECT_EQ(tanks::particle_list.size(), c.puffs);
    }
}

TEST_F(ParticleTest, ExhaustTakesEachOfTheThreeSmokePictures)
{
    std::set<int> sprites;
    tanks::Tank t = tank_with_points(0, {{0, 5}, {90, 5}, {180, 5}, {270, 5}}, 4);
    for (int i = 0; i < 30; ++i) {
        // Without this the timer set by the first call would silence the other 29; with it the
        // loop makes 30 * 4 = 120 puffs.
        t.exhaust_due = 0;
        tanks::emit_exhaust(t, 40, 60);
    }
    for (const tanks::Particle& p : tanks::particle_list)
        sprites.insert(p.sprite);
    EXPECT_EQ(sprites, (std::set<int>{513, 514, 515}));
}

// Each tank carries its own timer, so both puff in the same frame. New puffs go to the end of the
// list; x 500 separates the tank at 200 from the one at 900.
TEST_F(ParticleTest, TwoTanksPuffingInOneFrameKeepTheirOrder)
{
    tanks::Tank first = tank_with_points(0, {{0, 5}, {0, 6}}, 2);
    tanks::Tank second = tank_with_points(0, {{0, 5}}, 1);
    second.x = 900;
    tanks::emit_exhaust(first, 40, 60);
    tanks::emit_exhaust(second, 40, 60);
    ASSERT_EQ(tanks::particle_list.size(), 3u);
    EXPECT_LT(tanks::particle_list[0].x, 500);
    EXPECT_LT(tanks::particle_list[1].x, 500);
    EXPECT_GT(tanks::particle_list[2].x, 500);
}

TEST_F(ParticleTest, DustIsAFanOfSixBehindTheTank)
{
    for (float heading : {0.0f, 90.0f, 233.0f}) {
        SCOPED_TRACE(heading);
        tanks::particle_list.clear();
        tanks::Tank t = tank_with_points(heading, {}, 0);
        tanks::emit_dust(t);
        ASSERT_EQ(tanks::particle_list.size(), 6u);
        // 20, 60 and 100 degrees either side of straight behind, 54 pixels from the turret centre.
        const int fan[] = {-10, -6, -2, 2, 6, 10};
        for (int i = 0; i < 6; ++i) {
            const tanks::Particle& p = tanks::particle_list[i];
            // At heading 0 entry -2 gives -20 - 270 = -290, the same as 70 degrees, and entry 2
            // gives -250, the same as 110. They straddle 90, which is down the screen, behind a
            // tank facing up.
            const float a = (fan[i] * 10 + heading - 270) * 2 * 3.14f / 360;
            EXPECT_NEAR(p.x, 210 + 54 * std::cos(a), 1e-3) << "puff " << i;
            EXPECT_NEAR(p.y, 315 + 54 * std::sin(a), 1e-3) << "puff " << i;
            EXPECT_NEAR(std::hypot(p.x - 210, p.y - 315), 54, 1e-3);
            EXPECT_EQ(p.sprite, tanks::DUST_SPRITE);
            EXPECT_EQ(p.opacity, 180);
            EXPECT_EQ(p.size, 20);
            EXPECT_EQ(p.drift, 0.5f);
            EXPECT_EQ(p.angle, heading);
        }
        // The middle pair lies 20 degrees either side of straight behind.
        const float behind = 54 * std::cos(20 * 3.14159265f / 180);
        const float bx = 210 + behind * std::cos((heading + 90) * 3.14159265f / 180);
        const float by = 315 + behind * std::sin((heading + 90) * 3.14159265f / 180);
        // This second check uses the exact pi, and half a pixel covers its difference from 3.14.
        // The midpoint of the pair lies 54 * cos 20, about 50.7 pixels, from the centre.
        EXPECT_NEAR((tanks::particle_list[2].x + tanks::particle_list[3].x) / 2, bx, 0.5);
        EXPECT_NEAR((tanks::particle_list[2].y + tanks::particle_list[3].y) / 2, by, 0.5);
    }
}

// A quarter of a 0 x 0 sprite adds nothing, so the fan is centred on x, y itself; the first puff
// is the one at -100 degrees.
TEST_F(ParticleTest, WithoutATurretPictureThePuffsStartFromTheTank)
{
    tanks::Tank t;
    t.x = 50;
    t.y = 70;
    t.turret_sprite = 300; // absent: 0 x 0
    tanks::emit_dust(t);
    ASSERT_EQ(tanks::particle_list.size(), 6u);
    const float a = (-100.0f - 270.0f) * 2 * 3.14f / 360;
    EXPECT_NEAR(tanks::particle_list[0].x, 50 + 54 * std::cos(a), 1e-3);
    EXPECT_NEAR(tanks::particle_list[0].y, 70 + 54 * std::sin(a), 1e-3);
}

} // namespace
