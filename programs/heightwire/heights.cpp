// Heights from the chosen bitmap's grey levels.
#include "heightwire.h"

namespace heightwire {

int read_heights()
{
    rt::draw_begin(rt::image_output(HEIGHT_IMAGE));
    // Every pixel of a 2x2 block writes its point; the last one read decides.
    // Without an image every read gives -1, so every height becomes 255.
    for (int y = 0; y < BITMAP_SIZE; ++y)
        for (int x = 0; x < BITMAP_SIZE; ++x) {
            const rt::Colour c = rt::draw_point(x, y);
            const int grey = (rt::colour_red(c) + rt::colour_green(c) + rt::colour_blue(c)) / 3;
            mesh(x / 2 + 1, y / 2 + 1).z = static_cast<float>(grey);
        }
    rt::draw_end();
    return 0;
}

} // namespace heightwire
