// Per-pixel bump lighting, written straight into the texture sprite's memory.
//
// Built once: a radial light map, full intensity at the centre and falling
// linearly with the distance to 0 at half the map's size, so the per-pixel
// work needs no square root; the heights (grey levels of Bump.png) and the
// colours (Diffuse.png), each also laid out row by row for the loop below.
//
// Every frame each inner pixel of the height map is lit as if the light
// stood shifted by the local slope: the slope moves the point at which the
// light map is read (lighting_loops.cpp, row by row). The colour map is subtracted from the light plus the
// ambient level. Each word is stored as the Colour value of the three
// channels, without reordering into the memory's 0x00RRGGBB layout, so the
// channel computed as red is shown as blue and the other way round.
#include <algorithm>
#include <cmath>

#include "bumpcube.h"

namespace bumpcube {

std::int32_t light_map_size = 0;
rt::Grid<std::int32_t> light_map;
rt::Grid<std::int32_t> bump_height;
rt::Grid<rt::Colour> diffuse_colour;
std::int32_t ambient_red = 0;
std::int32_t ambient_green = 0;
std::int32_t ambient_blue = 0;
std::int32_t light_pos_x = 0;
std::int32_t light_pos_y = 0;
std::vector<float> light_levels;
std::vector<std::int32_t> reach_x;
std::vector<std::int32_t> reach_y;
std::vector<std::uint8_t> diffuse_red;
std::vector<std::uint8_t> diffuse_green;
std::vector<std::uint8_t> diffuse_blue;
std::int32_t rows_width = 0;
std::int32_t rows_height = 0;

int build_light_map(std::int32_t size)
{
    light_map_size = size;
    light_map.create(size, size);
    const float half = static_cast<float>(size) / 2.0f;
    for (int q = 0; q <= size; ++q) {
        for (int p = 0; p <= size; ++p) {
            const float u = (static_cast<float>(p) - half) / half;
            const float v = (static_cast<float>(q) - half) / half;
            const float uu = u * u;
            const float vv = v * v;
            float d = static_cast<float>(1.0 - std::sqrt(static_cast<double>(uu) + static_cast<double>(vv)));
            if (d <= 0.0f) d = 0.0f;
            light_map(p, q) = static_cast<std::int32_t>(std::lrint(d * 255.0f));
        }
    }

    const std::size_t side = size < 0 ? 0 : static_cast<std::size_t>(size) + 1;
    light_levels.assign(side * side, 0.0f);
    for (int q = 0; q <= size; ++q)
        for (int p = 0; p <= size; ++p)
            light_levels[static_cast<std::size_t>(q) * side + p] = static_cast<float>(light_map(p, q));
    return 0;
}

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

    // The same maps over the height map's size, row by row, for the
    // lighting's loop: each inner pixel's position moved by its slope, and
    // the colour map's channels (black beyond the colour map).
    rows_width = w;
    rows_height = h;
    const std::size_t count = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
    reach_x.assign(count, 0);
    reach_y.assign(count, 0);
    diffuse_red.assign(count, 0);
    diffuse_green.assign(count, 0);
    diffuse_blue.assign(count, 0);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + x;
            if (x > 0 && y > 0 && x < w - 1 && y < h - 1) {
                reach_x[i] = x + bump_height(x + 1, y) - bump_height(x - 1, y);
                reach_y[i] = y + bump_height(x, y + 1) - bump_height(x, y - 1);
            }
            const rt::Colour c = diffuse_colour.contains(x, y) ? diffuse_colour(x, y) : 0;
            diffuse_red[i] = static_cast<std::uint8_t>(rt::colour_red(c));
            diffuse_green[i] = static_cast<std::uint8_t>(rt::colour_green(c));
            diffuse_blue[i] = static_cast<std::uint8_t>(rt::colour_blue(c));
        }
    }
    return 0;
}

int set_ambient(std::int32_t red, std::int32_t green, std::int32_t blue)
{
    ambient_red = red;
    ambient_green = green;
    ambient_blue = blue;
    return 0;
}

int set_light_position(float x, float y)
{
    light_pos_x = static_cast<std::int32_t>(std::lrint(x));
    light_pos_y = static_cast<std::int32_t>(std::lrint(y));
    return 0;
}

int light_texture(std::int32_t sprite)
{
    const std::int32_t n = light_map_size;
    if (!rt::draw_begin(rt::sprite_output(sprite))) return 0;
    const int pitch = rt::draw_buffer_pitch();

    // The lit region is the height map's size, cut to the sprite and to the
    // maps as read, so nothing is touched outside the maps or the sprite.
    const int w = std::min({rt::image_width(BUMP_IMAGE), rt::sprite_width(sprite), pitch / 4, rows_width});
    const int h = std::min({rt::image_height(BUMP_IMAGE), rt::sprite_height(sprite), rows_height});
    const std::size_t side = static_cast<std::size_t>(n) + 1;
    if (pitch == 0 || w < 3 || h < 3 || n < 0 || light_levels.size() != side * side) {
        rt::draw_end();
        return 0;
    }

    // Rows 1 to h - 2, each lit by light_row in the form of the runtime's own
    // pixel loops, spread over the drawing threads.
    LightingRows rows{light_levels.data(), reach_x.data(), reach_y.data(), diffuse_red.data(),
                      diffuse_green.data(), diffuse_blue.data(), rows_width, w, n, n / 2,
                      light_pos_x, light_pos_y, ambient_red, ambient_green, ambient_blue};
    static constexpr rt::DrawRowForms LIGHT_ROW{portable::light_row, sse2::light_row, avx2::light_row};
    rt::draw_rows(LIGHT_ROW, 1, h - 1, &rows);
    rt::draw_end();
    return 0;
}

} // namespace bumpcube
