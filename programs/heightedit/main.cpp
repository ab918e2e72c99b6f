// heightedit: a height-point editor. A 10x10 grid of points in isometric
// placement (one column: 32 right and 16 down; one row: 32 left and 16 down),
// joined by white lines and marked by green discs; a point's height lifts it
// on the screen. One point is selected, ringed in white, and named with its
// height in the top-left corner.
//
// Controls: arrow keys move the selection one point per press; keypad + and -
// raise and lower the selected point while held; Escape quits.
#include "heightedit.h"

int main()
{
    // ---------------------------------------------------------------- Initialisation
    if (!heightedit::start_up())
        return 0;

    // ---------------------------------------------------------------- Frame loop
    while (heightedit::frame()) {
    }

    // ---------------------------------------------------------------- End
    // The runtime releases the screen and the input devices when the process ends.
    return 0;
}
