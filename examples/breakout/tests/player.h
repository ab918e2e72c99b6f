// A player for the tests: plays the game's rules in the test's own process,
// frame by frame, and writes down the input that makes the program play the
// same game: the pointer where the paddle's centre should be and a tap of
// Space for each launch. The program, run headless from that script, then
// shows in its captures the game played here.
#pragma once

#include "breakout.h"

#include <string>

namespace breakout_test {

// The variable that places save_folder() and the folder under it where the
// game's own lies: %APPDATA%\\Atelier\\breakout on Windows, else
// $XDG_DATA_HOME/atelier/breakout.
#if defined(_WIN32)
constexpr const char* DATA_HOME = "APPDATA";
constexpr const char* SAVES = "Atelier";
#else
constexpr const char* DATA_HOME = "XDG_DATA_HOME";
constexpr const char* SAVES = "atelier";
#endif

class Player {
public:
    Player(); // the runtime put back as at start, the rules at the title

    // Plays frame n + 1 with the paddle's centre under the pointer at x
    // (the pointer moves only when x changes), launching when asked.
    void play(int centre_x, bool launch);
    // A frame of the policies below, launching whenever the ball waits.
    void follow();  // the paddle under the ball, aimed at the lowest brick
    void avoid();   // the paddle far from the ball, which falls
    int frame() const { return frame_; }
    // The script so far, ending after frame n (0: with no end line).
    std::string script(int end_frame = 0) const;

private:
    bool may_launch() const;
    int frame_ = 0;
    int pointer_x_ = -1;
    int last_launch_ = -10;
    std::string lines_;
};

// Plays with `policy` until `done` holds after a frame or `limit` frames
// have gone; false when the limit came first.
template <class Policy, class Done>
bool play_until(Player& p, Policy policy, Done done, int limit = 40000)
{
    while (p.frame() < limit) {
        policy(p);
        if (done())
            return true;
    }
    return false;
}

} // namespace breakout_test
