// isoedit (TARVELLO): an isometric map editor.
//
// A 256x128 map of diamond tiles is drawn back to front from positions laid
// out once at start-up; every frame, one pass over all cells draws those on
// the screen and finds the cell under the mouse. The brush writes a tile into
// a square block of cells around it; painted water turns its four grid
// neighbours into coast pieces, and a minimap in the lower left corner is
// re-plotted for every painted cell and marks the part of the map on screen.
// The editor redraws only when a window event arrives.
//
// Controls: arrow keys scroll; Page Up / Page Down choose the tile (grass,
// roads, petrol station, water, forest); the mouse wheel sizes the brush
// (1 to 15); the left button paints; Tab held frees the mouse; Escape or
// the window's close box quits.
#include "isoedit.h"

int main()
{
    // ---------------------------------------------------------------- Initialisation
    if (!isoedit::start_up())
        return 0;

    // ---------------------------------------------------------------- Frame loop
    while (isoedit::frame()) {
    }

    // ---------------------------------------------------------------- End
    // The window is closed; the runtime releases the screen, the sprites, the
    // images and the input devices when the process ends.
    isoedit::end_editor();
    return 0;
}
