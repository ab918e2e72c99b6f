// tanks: a top-down driving demo. Tank types are read from the folders of
// Data; eleven tanks stand on a tiled grass field, each drawn as a rotated
// hull and turret over a hard shadow, puffing exhaust smoke; the driven one
// throws up dust when it brakes, and the view follows it.
//
// Controls: Up accelerates, Down brakes, Left and Right turn the hull,
// moving the mouse left or right turns the turret, Page Up and Page Down
// choose the driven tank, Escape quits.
#include "tanks.h"

int main()
{
    // ---------------------------------------------------------------- Initialisation
    if (!tanks::start_up())
        return 0;

    // ---------------------------------------------------------------- Frame loop
    while (tanks::frame()) {
    }

    // ---------------------------------------------------------------- End
    // The runtime releases every quad, sprite, input device and the screen
    // when the process ends.
    return 0;
}
