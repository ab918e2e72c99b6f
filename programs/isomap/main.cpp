// isomap: the smallest isometric map. One 64x64 grass-block tile, drawn from a
// picture held in the program, is laid out over a 10x10 diamond map in
// isometric placement (one column: 32 right and 16 down; one row: 32 left and
// 16 down) and drawn row by row, so that each tile covers the side faces of
// the tiles behind it. Cells wholly off the screen are skipped.
//
// Controls: arrow keys scroll the view; Escape quits.
#include "isomap.h"

int main()
{
    // ---------------------------------------------------------------- Initialisation
    if (!isomap::start_up())
        return 0;

    // ---------------------------------------------------------------- Frame loop
    while (isomap::frame()) {
    }

    // ---------------------------------------------------------------- End
    // The runtime releases the window, the screen, the sprite and the input
    // devices when the process ends.
    return 0;
}
