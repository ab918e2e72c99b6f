// Scrolling with the arrow keys.
#include "isomap.h"

namespace isomap {

// Each held arrow moves the camera one fixed step, 20 sideways or 10 vertically, so opposite keys
// cancel out.
int camera_x = 0;
int camera_y = 0;

int move_camera()
{
    if (rt::key_down(rt::KEY_LEFT))
        camera_x -= 20;
    if (rt::key_down(rt::KEY_RIGHT))
        camera_x += 20;
    if (rt::key_down(rt::KEY_DOWN))
        camera_y += 10;
    if (rt::key_down(rt::KEY_UP))
        camera_y -= 10;
    return 0;
}

} // namespace isomap
