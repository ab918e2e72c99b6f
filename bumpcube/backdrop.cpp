// What lies behind the cube: the frame counter's text and the wave grid.
#include <string>

#include "bumpcube.h"

namespace bumpcube {

int render_backdrop()
{
    rt::draw_begin(rt::screen_output());
    rt::draw_mode(5);
    rt::draw_colour(rt::rgb(255, 255, 255));
    // Short enough for the string's own storage: no allocation per frame.
    rt::draw_text(0, 0, "FPS : " + rt::int_to_string(fps_shown));
    render_wave_grid();
    rt::draw_end();
    return 0;
}

} // namespace bumpcube
