// Scrolling with the arrow keys: the view moves the way the arrow points, the picture the other way.
#include "heightwire.h"

namespace heightwire {

int move_origin()
{
    if (rt::key_down(rt::KEY_LEFT))
        origin_x += 20;
    if (rt::key_down(rt::KEY_RIGHT))
        origin_x -= 20;
    if (rt::key_down(rt::KEY_DOWN))
        origin_y -= 10;
    if (rt::key_down(rt::KEY_UP))
        origin_y += 10;
    return 0;
}

} // namespace heightwire
