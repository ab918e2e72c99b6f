// Per-pixel bump lighting, written straight into the texture sprite's memory.
//
// Each inner pixel of the height map is lit as if the light stood shifted by
// the local slope: the slope moves the point at which the light map is read.
// The colour map is subtracted from the light plus the ambient level. Each
// word is stored as the Colour value of the three channels, without
// reordering into the memory's 0x00RRGGBB layout, so the channel computed as
// red is shown as blue and the other way round.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "bumpcube.h"

namespace bumpcube {

std::int32_t ambient_red = 0;
std::int32_t ambient_green = 0;
std::int32_t ambient_blue = 0;
std::int32_t light_pos_x = 0;
std::int32_t light_pos_y = 0;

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

namespace {

constexpr int COLUMNS = 16;  // a tile's width: one cache line of words
constexpr int RUN = 64;      // a tile's height

struct Ambient {
    std::int32_t red, green, blue;
};

inline std::uint32_t lit_word(std::int32_t l, rt::Colour c, Ambient ambient)
{
    const std::int32_t r = std::clamp(l + ambient.red - rt::colour_red(c), 0, 255);
    const std::int32_t g = std::clamp(l + ambient.green - rt::colour_green(c), 0, 255);
    const std::int32_t b = std::clamp(l + ambient.blue - rt::colour_blue(c), 0, 255);
    return static_cast<std::uint32_t>(rt::rgb(r, g, b));
}

// One column's run of rows: count pixels from row y0, with `left` at the
// height of (x - 1, y0). The words go to out, COLUMNS apart. Built twice, for
// AVX2 and for the SSE2 baseline; the loader picks one for the machine.
#if defined(__x86_64__)
__attribute__((target_clones("avx2", "default")))
#endif
void light_run(
    const std::int32_t* left, std::size_t hstride, int count, std::int32_t a_flat, std::int32_t b_flat,
    std::int32_t n, const std::int32_t* lmap, const rt::Colour* colour, int coloured, Ambient ambient,
    std::uint32_t* out)
{
    std::int32_t light[RUN];
    std::uint32_t words[RUN];
    const std::int32_t* const mid = left + hstride;
    const std::int32_t* const right = mid + hstride;
    const std::int32_t lstride = n + 1;
    for (int i = 0; i < count; ++i) {
        const std::int32_t a = std::clamp(right[i] - left[i] + a_flat, 0, n);
        const std::int32_t b = std::clamp(mid[i + 1] - mid[i - 1] + i + b_flat, 0, n);
        light[i] = a * lstride + b;
    }
    for (int i = 0; i < count; ++i) light[i] = lmap[light[i]];
    for (int i = 0; i < coloured; ++i) words[i] = lit_word(light[i], colour[i], ambient);
    for (int i = coloured; i < count; ++i) words[i] = lit_word(light[i], 0, ambient);
    for (int i = 0; i < count; ++i) out[static_cast<std::size_t>(i) * COLUMNS] = words[i];
}

} // namespace

int light_texture(std::int32_t sprite)
{
    const std::int32_t n = light_map_size;
    const std::int32_t h = n / 2;
    const std::int32_t lx = light_pos_x;
    const std::int32_t ly = light_pos_y;

    if (!rt::draw_begin(rt::sprite_output(sprite))) return 0;
    std::uint8_t* const base = rt::draw_buffer();
    const int pitch = rt::draw_buffer_pitch();

    // The lit region is the height map's size, cut to the sprite (and to the
    // rows the memory holds) and to the heights actually read, so nothing is
    // touched outside bump_height, diffuse_colour or the sprite.
    int w = rt::image_width(BUMP_IMAGE);
    int hgt = rt::image_height(BUMP_IMAGE);
    w = std::min({w, rt::sprite_width(sprite), pitch / 4, bump_height.upper_first()});
    hgt = std::min({hgt, rt::sprite_height(sprite), bump_height.upper_second()});

    if (base == nullptr || w < 3 || hgt < 3 || !light_map.contains(n, n) || n < 0) {
        rt::draw_end();
        return 0;
    }

    const std::int32_t* const heights = bump_height.data();
    const std::size_t hstride = static_cast<std::size_t>(bump_height.upper_second()) + 1;
    const std::int32_t* const lmap = light_map.data();
    const rt::Colour* const colours = diffuse_colour.data();
    const std::size_t cstride = static_cast<std::size_t>(diffuse_colour.upper_second()) + 1;
    // Colour-map pixels outside diffuse_colour read as black.
    const int colour_last_x = diffuse_colour.upper_first();
    const int colour_last_y = diffuse_colour.upper_second();
    // Held in locals: the byte stores into the sprite could otherwise alias the globals.
    const Ambient ambient{ambient_red, ambient_green, ambient_blue};

    // Every pixel depends only on the maps, so the walk may follow the grids'
    // memory: down each column, where heights and colours lie side by side.
    // A run of rows goes in steps the compiler can vectorise, apart from the
    // light-map lookup: positions, lookup, colours. The words of a tile of
    // columns are gathered first and stored row by row, a cache line at a time.
    std::uint32_t tile[RUN][COLUMNS];
    for (int x0 = 1; x0 < w - 1; x0 += COLUMNS) {
        const int columns = std::min(COLUMNS, w - 1 - x0);
        for (int y0 = 1; y0 < hgt - 1; y0 += RUN) {
            const int count = std::min(RUN, hgt - 1 - y0);
            for (int c = 0; c < columns; ++c) {
                const int x = x0 + c;
                const int coloured_end = x <= colour_last_x ? std::min(hgt - 1, colour_last_y + 1) : 1;
                const int coloured = std::clamp(coloured_end - y0, 0, count);
                const rt::Colour* const colour =
                    coloured > 0 ? colours + static_cast<std::size_t>(x) * cstride + static_cast<std::size_t>(y0)
                                 : nullptr;
                light_run(heights + static_cast<std::size_t>(x - 1) * hstride + static_cast<std::size_t>(y0),
                          hstride, count, x - lx + h, y0 - ly + h, n, lmap, colour, coloured, ambient, &tile[0][c]);
            }
            std::uint8_t* const corner =
                base + static_cast<std::ptrdiff_t>(y0) * pitch + 4 * static_cast<std::ptrdiff_t>(x0);
            // A whole tile's rows are copied with a fixed size: no string-copy start-up per row.
            if (columns == COLUMNS) {
                for (int i = 0; i < count; ++i)
                    std::memcpy(corner + static_cast<std::ptrdiff_t>(i) * pitch, tile[i], sizeof tile[i]);
            } else {
                for (int i = 0; i < count; ++i)
                    std::memcpy(corner + static_cast<std::ptrdiff_t>(i) * pitch, tile[i],
                                sizeof(std::uint32_t) * static_cast<std::size_t>(columns));
            }
        }
    }
    rt::draw_end();
    return 0;
}

} // namespace bumpcube
