// Placing the mesh, choosing the points that start lines, drawing and scrolling it.
#include "fixture.h"

#include <gtest/gtest.h>

namespace {

using heightwire::mesh;

constexpr rt::Colour WHITE = rt::rgb(255, 255, 255);

// The reset matters because build_mesh continues from place_x, place_y and rows_placed. A second
// build without it would start from (-1280, 640) and put point (1, 1) at (-1260, 650).
TEST(BuildMesh, PlacesEveryPointIsometrically)
{
    reset_heightwire();
    heightwire::build_mesh();
    EXPECT_EQ(mesh(1, 1).x, 20);
    EXPECT_EQ(mesh(1, 1).y, 10);
    // Row 64 starts from (-20 * 63, 10 * 63) = (-1260, 630); 64 steps of (20, 10) then lead to
    // (20, 1270).
    EXPECT_EQ(mesh(64, 64).x, 20);
    EXPECT_EQ(mesh(64, 64).y, 1270);
    EXPECT_EQ(mesh(64, 1).x, 1280);
    EXPECT_EQ(mesh(1, 64).x, -1240);
    for (int r = 1; r <= 64; ++r)
        for (int c = 1; c <= 64; ++c) {
            ASSERT_EQ(mesh(c, r).x, 20.0f * (c - r + 1)) << c << "," << r;
            ASSERT_EQ(mesh(c, r).y, 10.0f * (c + r - 1)) << c << "," << r;
            ASSERT_EQ(mesh(c, r).z, 0.0f);
        }
    // Index 0 can be read but build_mesh leaves it alone. The placement formula would give -80 for
    // the first value and 40 for the second.
    EXPECT_EQ(mesh(0, 5).x, 0);
    EXPECT_EQ(mesh(5, 0).y, 0);
}

TEST(StartsLines, AFlatMeshAtTheStartOriginHas580)
{
    reset_heightwire();
    heightwire::build_mesh();
    int starting = 0;
    for (int r = 1; r <= 64; ++r)
        for (int c = 1; c <= 64; ++c)
            starting += heightwire::starts_lines(c, r) ? 1 : 0;
    // On screen, c - r runs from -20 to 18 and c + r from 2 to 40. Sums 2 to 20 hold 1 to 19
    // points, 190 together; sums 21 to 40 hold 19 points when odd and 20 when even, 390 together.
    EXPECT_EQ(starting, 580);
}

TEST(StartsLines, ScreenBoundsAreExcludedAndTheLastColumnAndRowNeverStart)
{
    struct Case {
        int c, r;
        int origin_x, origin_y;
        float z;
        bool starts;
    };
    // Point (1, 1) lies at mesh (20, 10): screen X = origin_x + 20, Y = origin_y + 10 - z.
    const Case cases[] = {
        {1, 1, -20, 200, 0, false},  // X = 0
        {1, 1, -19, 200, 0, true},   // X = 1
        {1, 1, 779, 200, 0, true},   // X = 799
        {1, 1, 780, 200, 0, false},  // X = 800
        {1, 1, 400, -10, 0, false},  // Y = 0
        {1, 1, 400, 190, 200, false}, // Y = 0 by its height
        {1, 1, 400, -9, 0, true},    // Y = 1
        {1, 1, 400, 589, 0, true},   // Y = 599
        {1, 1, 400, 590, 0, false},  // Y = 600
        {1, 1, 400, 200, 255, false}, // lifted off the top
        {63, 1, -800, -400, 0, true}, // (1260, 630) -> (460, 230)
        {64, 1, -800, -400, 0, false}, // (1280, 640) -> (480, 240): last column
        {1, 63, 1600, -400, 0, true}, // (-1220, 630) -> (380, 230)
        {1, 64, 1600, -400, 0, false}, // (-1240, 640) -> (360, 240): last row
    };
    for (const Case& k : cases) {
        // The reset also restores the origin and recreates the mesh, so the case's own origin and
        // height have to be set after it.
        reset_heightwire();
        heightwire::build_mesh();
        heightwire::origin_x = k.origin_x;
        heightwire::origin_y = k.origin_y;
        mesh(k.c, k.r).z = k.z;
        EXPECT_EQ(heightwire::starts_lines(k.c, k.r), k.starts)
            << "point (" << k.c << ", " << k.r << ") with origin " << k.origin_x << "," << k.origin_y << " and z " << k.z;
    }
}

// Draws one frame of the mesh on a cleared 800x600 screen and reads pixels back.
class Drawn {
public:
    // render_mesh closes its own drawing session, so another is opened here for draw_point and
    // stays open until the destructor. Heights must be set before a Drawn is constructed, and it
    // must go out of scope before the next frame is drawn.
    Drawn()
    {
        rt::screen_clear(0);
        heightwire::render_mesh();
        rt::draw_begin(rt::screen_output());
    }
    ~Drawn() { rt::draw_end(); }
    bool white(int x, int y) const { return rt::draw_point(x, y) == WHITE; }
};

// Returns nothing because ASSERT_NE needs a void function. A failure there leaves only this
// helper; the calling test carries on.
void open_flat_mesh()
{
    reset_heightwire();
    ASSERT_NE(rt::screen_init(), 0);
    rt::screen_open(800, 600, 32, "");
    heightwire::build_mesh();
}

TEST(RenderMesh, JoinsEachStartingPointToItsRightAndLowerNeighbours)
{
    open_flat_mesh();
    Drawn d;
    // Point (1, 1) at (420, 210), (2, 1) at (440, 220), (1, 2) at (400, 220).
    EXPECT_TRUE(d.white(420, 210));
    // Halfway along the line to the right neighbour; the next check is halfway to the lower one.
    // The diamond's corners are (420, 210), (440, 220), (420, 230) and (400, 220), so (420, 215)
    // lies on none of its sides.
    EXPECT_TRUE(d.white(430, 215));
    EXPECT_TRUE(d.white(410, 215));
    EXPECT_TRUE(d.white(440, 220));
    EXPECT_FALSE(d.white(420, 209));
    EXPECT_FALSE(d.white(420, 215)) << "inside the first diamond";
}

TEST(RenderMesh, CoordinatesGoToTheNearestWholePixelHalvesToEven)
{
    struct Case {
        float z;
        int y; // screen row of point (1, 1) at x = 420
    };
    // The row is 210 - z before rounding: 1.5 gives 208.5 and 2.5 gives 207.5, and both ties go to
    // the even 208. The pixels above and below must stay dark, which pins the exact row.
    for (const Case& k : {Case{0.5f, 210}, Case{1.5f, 208}, Case{2.5f, 208}, Case{0.4f, 210}, Case{0.6f, 209}}) {
        open_flat_mesh();
        mesh(1, 1).z = k.z;
        Drawn d;
        EXPECT_TRUE(d.white(420, k.y)) << "z " << k.z;
        EXPECT_FALSE(d.white(420, k.y - 1)) << "z " << k.z;
        EXPECT_FALSE(d.white(420, k.y + 1)) << "z " << k.z;
    }
}

TEST(RenderMesh, AnOffScreenPointDrawsNeitherLineAndALiftedMeshMovesUp)
{
    // Point (1, 1) lifted off the top: its two lines vanish, its neighbours' stay.
    open_flat_mesh();
    mesh(1, 1).z = 255;
    {
        // The inner scope ends this drawing session before open_flat_mesh sets up the screen
        // again.
        Drawn d;
        EXPECT_FALSE(d.white(430, 215));
        EXPECT_FALSE(d.white(410, 215));
        EXPECT_TRUE(d.white(440, 220));
        EXPECT_TRUE(d.white(430, 225)) << "from (2, 1) down to (2, 2)";
    }
    // Every point lifted by 255: point (2, 2) at (420, 230) moves to (420, -25), off the
    // screen; point (10, 20) at (220, 490) moves to (220, 235).
    open_flat_mesh();
    // Heights can be set after build_mesh, which writes only x and y.
    for (int r = 1; r <= 64; ++r)
        for (int c = 1; c <= 64; ++c)
            mesh(c, r).z = 255;
    Drawn d;
    EXPECT_FALSE(d.white(420, 230));
    EXPECT_TRUE(d.white(220, 490 - 255));
    // Points in screen column 220 are 20 pixels apart, and 255 is no multiple of 20. The lifted
    // ones land on rows such as 475 and 495, so row 490 is dark.
    EXPECT_FALSE(d.white(220, 490));
}

TEST(MoveOrigin, ArrowsMoveThePictureAgainstTheirDirection)
{
    struct Case {
        const char* name;
        const char* script;
        int frames;
        int origin_x, origin_y;
    };
    // A held key moves the origin once per frame: left_3 is held in frames 1 to 3 of 5, so 400 + 3
    // * 20 = 460. Opposite keys are tested independently and cancel out.
    const Case cases[] = {
        {"left_3", "1 key 203 down\n4 key 203 up\n", 5, 460, 200},
        {"right_2", "1 key 205 down\n", 2, 360, 200},
        {"down_4", "1 key 208 down\n", 4, 400, 160},
        {"up_1", "1 tap 200\n", 3, 400, 210},
        {"left_and_right", "1 key 203 down\n1 key 205 down\n", 3, 400, 200},
    };
    const auto dir = scratch_dir("move_origin");
    for (const Case& k : cases) {
        const auto script = dir / (std::string(k.name) + ".txt");
        // The temporary stream closes at the end of this statement, so the script is complete
        // before its path goes into the settings.
        std::ofstream(script) << k.script;
        reset_heightwire({{"ATELIER_SCRIPT", script.string()}});
        ASSERT_NE(rt::screen_init(), 0);
        ASSERT_NE(rt::keyboard_init(), 0);
        rt::screen_open(800, 600, 32, "");
        // Keeps the order of the program's own frame: take the key snapshot, move the origin, then
        // present.
        for (int f = 0; f < k.frames; ++f) {
            rt::key_examine();
            heightwire::move_origin();
            rt::screen_flip();
        }
        EXPECT_EQ(heightwire::origin_x, k.origin_x) << k.name;
        EXPECT_EQ(heightwire::origin_y, k.origin_y) << k.name;
    }
}

} // namespace
