// Reading the height map and the colour map out of their images, once.
#include "bumpcube.h"

namespace bumpcube {

rt::Grid<std::int32_t> bump_height;
rt::Grid<rt::Colour> diffuse_colour;

int read_maps(std::int32_t bump, std::int32_t diffuse)
{
    const int w = rt::image_width(bump);
    const int h = rt::image_height(bump);
    bump_height.create(w, h);
    if (rt::draw_begin(rt::image_output(bump))) {
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const rt::Colour c = rt::draw_point(x, y);
                // The grey level is the mean of the three channels, cut.
                bump_height(x, y) = (rt::colour_red(c) + rt::colour_blue(c) + rt::colour_green(c)) / 3;
            }
        }
        rt::draw_end();
    }

    const int dw = rt::image_width(diffuse);
    const int dh = rt::image_height(diffuse);
    diffuse_colour.create(dw, dh);
    if (rt::draw_begin(rt::image_output(diffuse))) {
        for (int y = 0; y < dh; ++y) {
            for (int x = 0; x < dw; ++x) diffuse_colour(x, y) = rt::draw_point(x, y);
        }
        rt::draw_end();
    }
    return 0;
}

} // namespace bumpcube
