// A program built outside the project: it draws a box and reads one of its
// pixels back, so that linking, start-up and drawing all show in its exit code.
#include "runtime/runtime.h"

int main()
{
    if (!rt::screen_init())
        return 3;
    rt::window_open(0, 0, 0, 64, 48, "outside", rt::WINDOW_TITLE_BAR);
    if (!rt::screen_open_windowed(rt::window_handle(0), 0, 0, 64, 48, 1, 0, 0))
        return 4;
    const rt::Colour green = rt::rgb(10, 200, 30);
    rt::screen_clear(rt::rgb(0, 0, 0));
    rt::draw_begin(rt::screen_output());
    rt::draw_box(8, 8, 16, 16, green);
    const rt::Colour seen = rt::draw_point(12, 12);
    rt::draw_end();
    rt::screen_flip();
    return seen == green ? 0 : 5;
}
