// The game played headless from scripts that the test's player wrote while
// playing the same rules (player.h): a fallen ball costs a life and the last
// one ends the game, which a launch restarts; a cleared wall gives a new one;
// the best score outlives the program and a lower score leaves it be.
#include "player.h"

#include "runtime/testing.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using namespace breakout;
using breakout_test::Player;
using breakout_test::play_until;
using rt::testing::Picture;

constexpr std::uint32_t BAR = 0x0C0E1C;

rt::testing::Run run(const std::string& script, const std::string& frames, const std::string& data_home)
{
    return rt::testing::run_program(ATELIER_PROGRAM_BIN, ATELIER_PROGRAM_DIR, script,
                                    {{"ATELIER_CAPTURE_FRAMES", frames}, {"ATELIER_SEED", "1"}, {breakout_test::DATA_HOME, data_home}});
}

Picture capture(const rt::testing::Run& r, int n)
{
    Picture pic;
    EXPECT_TRUE(r.frame(n, pic)) << "no capture of frame " << n << "\n" << r.stderr_text;
    return pic;
}

// The life balls at the bar's right end, counted from where the first is drawn.
int lives_shown(const Picture& pic)
{
    int count = 0;
    while (count < 8 && pic.at(FIELD_RIGHT - (count + 1) * (BALL_SIZE + 6) + BALL_SIZE / 2, BAR_HEIGHT / 2) != BAR)
        ++count;
    return count;
}

// Which bricks show, by the centre pixel of each against a picture of the whole wall.
std::vector<bool> bricks_shown(const Picture& pic, const Picture& whole_wall)
{
    std::vector<bool> shown;
    for (int row = 0; row < ROWS; ++row)
        for (int column = 0; column < COLUMNS; ++column) {
            const int x = WALL_LEFT + column * BRICK_STEP_X + BRICK_WIDTH / 2, y = WALL_TOP + row * BRICK_STEP_Y + BRICK_HEIGHT / 2;
            shown.push_back(pic.at(x, y) == whole_wall.at(x, y) && pic.at(x - 16, y - 4) == whole_wall.at(x - 16, y - 4));
        }
    return shown;
}

std::vector<bool> standing()
{
    std::vector<bool> s;
    for (const Brick& b : bricks)
        s.push_back(b.standing);
    return s;
}

// True when some pixel in rows [top, bottom) has this colour.
bool colour_in_rows(const Picture& pic, int top, int bottom, std::uint32_t colour)
{
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < pic.width; ++x)
            if (pic.at(x, y) == colour)
                return true;
    return false;
}

std::string read_file(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(Breakout, AFallenBallCostsALifeTheLastEndsTheGameAndALaunchRestartsIt)
{
    const rt::testing::ScratchFolder home("breakout-lives");
    Player p;
    // Title, then serving: the first frame that shows the whole wall with the ball on the paddle.
    ASSERT_TRUE(play_until(p, [](Player& q) { q.avoid(); }, [] { return stage == Stage::serving; }));
    const int serving = p.frame();
    ASSERT_TRUE(play_until(p, [](Player& q) { q.avoid(); }, [] { return lives == START_LIVES - 1; }));
    const int first_loss = p.frame();
    const int waiting_x = ball.x / SUB + BALL_SIZE / 2, waiting_y = ball.y / SUB + BALL_SIZE / 2;
    EXPECT_EQ(waiting_y, PADDLE_Y - BALL_SIZE / 2) << "on the paddle";
    ASSERT_TRUE(play_until(p, [](Player& q) { q.avoid(); }, [] { return stage == Stage::game_over; }));
    const int game_over = p.frame();
    ASSERT_TRUE(play_until(p, [](Player& q) { q.avoid(); }, [] { return stage == Stage::serving; }));
    const int restart = p.frame();
    EXPECT_EQ(restart, game_over + GAME_OVER_PAUSE + 1) << "the first launch taken after the pause";

    const std::string frames = std::to_string(serving) + "," + std::to_string(first_loss - 1) + "," +
                               std::to_string(first_loss) + "," + std::to_string(game_over) + "," + std::to_string(restart);
    const auto r = run(p.script(restart), frames, home.path());
    ASSERT_EQ(r.exit_code, 0) << r.stderr_text;
    const Picture wall = capture(r, serving), before = capture(r, first_loss - 1), after = capture(r, first_loss),
                  over = capture(r, game_over), again = capture(r, restart);

    EXPECT_EQ(lives_shown(wall), 3);
    EXPECT_EQ(lives_shown(before), 3);
    EXPECT_EQ(lives_shown(after), 2) << "the ball fell in frame " << first_loss;
    EXPECT_EQ(lives_shown(over), 0);
    EXPECT_EQ(lives_shown(again), 3);
    // The ball waits on the paddle again after the loss: a light pixel there.
    const std::uint32_t waiting = after.at(waiting_x, waiting_y);
    EXPECT_GT(waiting & 0xFF, 150u);
    EXPECT_GT((waiting >> 16) & 0xFF, 150u);
    // GAME OVER in the title's gold over the darkened field, and a whole new wall on the restart.
    EXPECT_TRUE(colour_in_rows(over, 130, 220, 0xFFCE54));
    EXPECT_FALSE(colour_in_rows(before, 130, 220, 0xFFCE54));
    EXPECT_EQ(bricks_shown(again, wall), std::vector<bool>(ROWS * COLUMNS, true));
}

TEST(Breakout, AClearedWallGivesANewOneAndKeepsTheScore)
{
    const rt::testing::ScratchFolder home("breakout-wall");
    Player p;
    ASSERT_TRUE(play_until(p, [](Player& q) { q.follow(); }, [] { return stage == Stage::serving; }));
    const int serving = p.frame();
    std::vector<bool> last_standing;
    ASSERT_TRUE(play_until(p, [](Player& q) { q.follow(); }, [&] {
        if (bricks_standing == 1)
            last_standing = standing();
        return wall_number == 2;
    })) << "the wall still has " << bricks_standing << " bricks after " << p.frame() << " frames";
    const int cleared = p.frame();
    EXPECT_EQ(score, 12 * (60 + 50 + 40 + 30 + 20 + 10));
    EXPECT_EQ(lives, START_LIVES) << "the player never misses";

    const auto r = run(p.script(cleared), std::to_string(serving) + "," + std::to_string(cleared - 1) + "," + std::to_string(cleared),
                       home.path());
    ASSERT_EQ(r.exit_code, 0) << r.stderr_text;
    const Picture wall = capture(r, serving), last = capture(r, cleared - 1), next = capture(r, cleared);
    EXPECT_EQ(bricks_shown(last, wall), last_standing) << "one brick left in frame " << cleared - 1;
    EXPECT_EQ(bricks_shown(next, wall), std::vector<bool>(ROWS * COLUMNS, true)) << "a new wall in frame " << cleared;
    EXPECT_EQ(lives_shown(next), 3);
}

TEST(Breakout, TheHighScoreOutlivesTheProgramAndALowerScoreLeavesItBe)
{
#if defined(_WIN32)
    // Under Wine the child's save folder is not the one the test names: the
    // Windows form of save_folder() is checked by the runtime's own tests.
    GTEST_SKIP() << "the child's APPDATA under Wine";
#endif
    const rt::testing::ScratchFolder home("breakout-high");
    const std::filesystem::path saved = std::filesystem::path(home.path()) / breakout_test::SAVES / "breakout" / "highscore.txt";

    // A game of some bricks, then three balls let fall.
    Player first;
    ASSERT_TRUE(play_until(first, [](Player& q) { q.follow(); }, [] { return score >= 400; }));
    ASSERT_TRUE(play_until(first, [](Player& q) { q.avoid(); }, [] { return stage == Stage::game_over; }));
    const int best = score, over = first.frame();
    const auto one = run(first.script(over + 1), std::to_string(over), home.path());
    ASSERT_EQ(one.exit_code, 0) << one.stderr_text;
    EXPECT_EQ(read_file(saved), std::to_string(best) + "\n");

    // The next run shows it from its first frame; a game of fewer points leaves it.
    Player second;
    ASSERT_TRUE(play_until(second, [](Player& q) { q.avoid(); }, [] { return stage == Stage::game_over; }));
    ASSERT_LT(score, best);
    const auto two = run(second.script(second.frame() + 1), "1," + std::to_string(second.frame()), home.path());
    ASSERT_EQ(two.exit_code, 0) << two.stderr_text;
    EXPECT_EQ(read_file(saved), std::to_string(best) + "\n");

    const rt::testing::ScratchFolder empty("breakout-none");
    const auto fresh = run("1 end\n", "1", empty.path());
    ASSERT_EQ(fresh.exit_code, 0) << fresh.stderr_text;
    // The bar's middle shows HIGH and the best score: the same pixels as where that score was made.
    auto middle = [](const Picture& pic) {
        std::vector<std::uint32_t> v;
        for (int y = 0; y < BAR_HEIGHT; ++y)
            for (int x = 200; x < 440; ++x)
                v.push_back(pic.at(x, y));
        return v;
    };
    const Picture made = capture(one, over), shown = capture(two, 1), later = capture(two, second.frame()),
                  none = capture(fresh, 1);
    EXPECT_EQ(middle(shown), middle(made));
    EXPECT_EQ(middle(later), middle(made));
    EXPECT_NE(middle(none), middle(made));
}

} // namespace
