// breakout: a whole small game: a paddle, a ball and a wall of bricks, with sounds, a title and a kept high score.
//
// The technique: the rules (game.cpp, ball.cpp, wall.cpp) move the game on
// by one frame from what the player asked for (controls.cpp), and nothing
// else; drawing (drawing.cpp, screens.cpp) only looks at the result. Every
// picture is a part of one sprite sheet (breakout.bmp, made by the asset
// generator) drawn with sprite_display_part or sprite_display_part_keyed;
// shadows, flashes and the darkened panels are boxes at an opacity below
// 255; the score is the default font at twice its size and the title is a
// TrueType font. Positions are whole sixteenths of a pixel, so a game plays
// the same on every machine, and a test can play it from a script. The best
// score is one line in the program's save folder (scores.cpp).
//
// Controls: Left and Right, the mouse, or a game pad's left stick or cross
// move the paddle; Space, the left mouse button, or A or Start on the pad
// start a game and launch the ball; Escape or the window's close box quits.
#include "breakout.h"

int main()
{
    // ---------------------------------------------------------------- Initialisation
    // The window, the input, the sheet, the title font, the sounds and the
    // best score of earlier games; then the title over a full wall.
    if (!breakout::start_up())
        return 1;

    // ---------------------------------------------------------------- Frame loop
    while (breakout::frame()) {
    }

    // ---------------------------------------------------------------- End
    // The runtime releases the sprite, the font, the sounds and the screen
    // when the process ends; the high score was saved when its game ended.
    return 0;
}
