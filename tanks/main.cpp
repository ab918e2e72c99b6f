// Tanks: a top-down driving demo. Tank types are read from the folders of
// Data; eleven tanks stand on a tiled grass field, each drawn as a rotated
// hull and turret over a hard shadow, puffing exhaust smoke; the driven one
// throws up dust when it brakes, and the view follows it.
//
// Controls: Up accelerates, Down brakes, Left and Right turn the hull,
// moving the mouse left or right turns the turret, Page Up and Page Down
// choose the driven tank, Escape ends.
#include "tanks.h"

#include "runtime/runtime.h"

int main()
{
    // ------------------------------------------------------------ Initialisation
    tanks::start_up();
    if (tanks::catalogue.empty()) {
        // Nothing to drive: say so rather than build tanks from no type at all.
        rt::message_box(tanks::NO_TANK_TITLE, tanks::NO_TANK_TEXT);
        return 0;
    }
    tanks::place_tanks();

    // ------------------------------------------------------------ Frame loop
    // The frame in which Escape is first held is still drawn and presented.
    do {
        tanks::run_frame();
    } while (!rt::key_down(rt::KEY_ESCAPE));

    // ------------------------------------------------------------ End
    // The runtime releases every quad, sprite, device and the screen at exit.
    return 0;
}
