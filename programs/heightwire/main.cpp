// heightwire: a heightmap wireframe. The grey level of each 2x2 block of a
// chosen 128x128 bitmap lifts one point of a 64x64 mesh laid out in isometric
// placement (one column: 20 right and 10 down; one row: 20 left and 10 down);
// white lines join each on-screen point to its right and lower neighbours.
//
// Controls: pick a 128x128 .bmp in the requester (cancel quits); the arrow
// keys scroll over the mesh (Left moves the picture right, Down moves it up);
// Escape quits.
#include "heightwire.h"

int main()
{
    // ---------------------------------------------------------------- Initialisation
    if (!heightwire::start_up())
        return 0;

    // ---------------------------------------------------------------- Frame loop
    while (heightwire::frame()) {
    }

    // ---------------------------------------------------------------- End
    // The runtime releases the screen, the image and the input devices when
    // the process ends.
    return 0;
}
