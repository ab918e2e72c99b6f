// The per-pixel lighting of one row of the texture, compiled once for each
// form of the runtime's pixel loops (ATELIER_LOOP_FORM names it), so that the
// compiler may read four or eight light levels at once where the processor
// can. The same words in every form.
//
// Each inner pixel is lit as if the light stood shifted by the local slope:
// the light map is read at the pixel's offset from the light, moved by the
// slope, about the map's centre. The colour map is subtracted from the light
// plus the ambient level, and the word stored is the Colour value of the
// three channels, red lowest, not the memory's 0x00RRGGBB layout.
//
// Only what is defined here is called: a function shared with other files,
// left out of line here, would be compiled for this file's instructions and
// might be the copy every caller then runs.
#include "bumpcube.h"

namespace bumpcube::ATELIER_LOOP_FORM {

namespace {

inline std::int32_t clamp_to(std::int32_t v, std::int32_t low, std::int32_t high)
{
    return v < low ? low : (v > high ? high : v);
}

} // namespace

void light_row(void* data, int y, std::uint32_t* out)
{
    const LightingRows& m = *static_cast<const LightingRows*>(data);
    // Each read once, into locals: a store into the row could otherwise
    // change the record, as far as the compiler knows.
    const std::int32_t n = m.n;
    const std::int32_t half = m.half;
    const std::int32_t lx = m.light_x;
    const std::int32_t ly = m.light_y;
    const std::int32_t red = m.ambient_red;
    const std::int32_t green = m.ambient_green;
    const std::int32_t blue = m.ambient_blue;
    const std::ptrdiff_t first = static_cast<std::ptrdiff_t>(y) * m.maps_width;
    const std::int32_t* const reach_x = m.reach_x + first;
    const std::int32_t* const reach_y = m.reach_y + first;
    const std::uint8_t* const diffuse_red = m.red + first;
    const std::uint8_t* const diffuse_green = m.green + first;
    const std::uint8_t* const diffuse_blue = m.blue + first;
    const float* const levels = m.levels;
    const int end = m.lit_width - 1;
    for (int x = 1; x < end; ++x) {
        const std::int32_t a = clamp_to(reach_x[x] - lx + half, 0, n);
        const std::int32_t b = clamp_to(reach_y[x] - ly + half, 0, n);
        const auto l = static_cast<std::int32_t>(levels[b * (n + 1) + a]);
        const std::int32_t r = clamp_to(l + red - diffuse_red[x], 0, 255);
        const std::int32_t g = clamp_to(l + green - diffuse_green[x], 0, 255);
        const std::int32_t bl = clamp_to(l + blue - diffuse_blue[x], 0, 255);
        out[x] = static_cast<std::uint32_t>(r + 256 * g + 65536 * bl);  // rt::rgb(r, g, bl)
    }
}

} // namespace bumpcube::ATELIER_LOOP_FORM
