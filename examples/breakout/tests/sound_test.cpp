// Every hit sounds: a brick the hit, the paddle and the frame the bounce, in
// the frame it happens; and the program finds all it loads.
#include "player.h"

#include "runtime/runtime.h"
#include "runtime/testing.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace {

using namespace breakout;

TEST(Sounds, EachBrickPlaysTheHitAndEachBounceTheBounce)
{
    breakout_test::Player p;
    ASSERT_TRUE(rt::sound_init());
    const std::string folder = std::string(ATELIER_PROGRAM_DIR) + "/";
    ASSERT_TRUE(rt::sound_load(BOUNCE, folder + "bounce.wav"));
    ASSERT_TRUE(rt::sound_load(HIT, folder + "hit.wav"));
    ASSERT_TRUE(rt::sound_load(JINGLE, folder + "jingle.wav"));
    int bricks_seen = 0, bounces_seen = 0;
    while (bricks_seen < 12 && p.frame() < 5000) {
        // Voices only end as the mix moves on: none moves here, so each play adds one.
        for (int s : {BOUNCE, HIT, JINGLE})
            rt::sound_stop(s);
        const int standing = bricks_standing;
        const bool waiting = stage != Stage::playing;
        const Ball before = ball;
        p.follow();
        const int broken = standing - bricks_standing;
        if (stage == Stage::playing && !waiting) {
            // A turn that no brick explains came off the frame or the paddle.
            const bool turned = (before.vx > 0) != (ball.vx > 0) || (before.vy > 0) != (ball.vy > 0);
            SCOPED_TRACE("frame " + std::to_string(p.frame()));
            EXPECT_EQ(rt::sound_playing(HIT), broken);
            if (broken == 0) {
                EXPECT_EQ(rt::sound_playing(BOUNCE) > 0, turned);
                bounces_seen += turned;
            }
        }
        bricks_seen += broken;
    }
    EXPECT_EQ(bricks_seen, 12);
    EXPECT_GT(bounces_seen, 3);
}

TEST(Sounds, TheProgramLoadsItsSheetSoundsAndFontAndItsMixIsHeard)
{
    const rt::testing::ScratchFolder scratch("breakout-sound");
    const std::string wav = scratch.path() + "/mix.wav";
    const auto r = rt::testing::run_program(ATELIER_PROGRAM_BIN, ATELIER_PROGRAM_DIR, "1 tap 57\n3 tap 57\n120 end\n",
                                            {{"ATELIER_LOG", "1"}, {"ATELIER_CAPTURE_AUDIO", wav},
                                             {breakout_test::DATA_HOME, scratch.path()}});
    ASSERT_EQ(r.exit_code, 0) << r.stderr_text;
    // In its own folder the font is not beside it: found at Debian's path.
    for (const char* failure : {"sprite_load", "sound_load", "sound_init", "/usr/share/fonts"})
        EXPECT_EQ(r.stderr_text.find(failure), std::string::npos) << r.stderr_text;
    std::ifstream in(wav, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_EQ(bytes.size(), 44u + 120u * 800u * 4u) << "120 frames of 800 stereo 16-bit samples";
    EXPECT_NE(bytes.find_first_not_of('\0', 44), std::string::npos) << "the jingle, the launch and the bounces";
}

} // namespace
