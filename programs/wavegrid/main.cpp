// wavegrid: a wave grid. A 40x40 wire mesh in isometric placement (one
// column: 8 right and 4 down; one row: 8 left and 4 down) whose heights are
// the mean of a cosine wave along the columns and one along the rows, both
// moving on by a tenth of a radian each frame.
//
// Controls: none but Escape, which quits.
#include "wavegrid.h"

int main()
{
    // ---------------------------------------------------------------- Initialisation
    if (!wavegrid::start_up())
        return 0;

    // ---------------------------------------------------------------- Frame loop
    while (wavegrid::frame()) {
    }

    // ---------------------------------------------------------------- End
    // The runtime releases the screen and the input devices when the process ends.
    return 0;
}
