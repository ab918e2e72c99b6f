// Pixel surfaces: the back buffer, sprites and images are blocks of 32-bit
// pixels, and the conversions between the program's colours and pixels.
#pragma once

#include "display/keyed_runs.h"
#include "runtime/runtime.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace rt::display {

// Low 24 bits of a pixel: the colour without the alpha byte of own-alpha sprites.
constexpr std::uint32_t COLOUR_BITS = 0x00FFFFFFu;

// Largest width or height of any surface; larger images load as absent.
constexpr int MAX_SURFACE_SIDE = 16384;

// Converts between the program's Colour (0x00BBGGRR) and a pixel (0x00RRGGBB).
constexpr std::uint32_t pixel_from_colour(Colour c)
{
    return (static_cast<std::uint32_t>(c) & 0x0000FF00u) | ((static_cast<std::uint32_t>(c) & 0xFFu) << 16) |
           ((static_cast<std::uint32_t>(c) >> 16) & 0xFFu);
}
constexpr Colour colour_from_pixel(std::uint32_t p)
{
    return static_cast<Colour>((p & 0x0000FF00u) | ((p & 0xFFu) << 16) | ((p >> 16) & 0xFFu));
}

// What a texture's texels hold, found when a quad first needs it and
// forgotten whenever the pixels may change (a drawing pass on the surface).
struct TexelFacts {
    bool known = false;
    std::uint32_t key = 0;        // the key colour they were found for
    bool any_key = false;         // some texel has the key colour
    bool opaque = false;          // every texel's alpha byte is 255
    int left = 0, top = 0, right = 0, bottom = 0; // box [left, right) x [top, bottom) of the non-key texels
};

// A block of 32-bit pixels 0x00RRGGBB (own-alpha sprites keep alpha in the top byte).
struct Surface {
    int width = 0;
    int height = 0;
    int pitch = 0;                     // pixels from one row to the next
    std::vector<std::uint32_t> pixels; // pitch * height words
    bool keyed = false;                // key-coloured pixels are see-through
    std::uint32_t key = 0;             // key as a pixel 0x00RRGGBB
    bool texture = false;              // made with SPRITE_TEXTURE
    bool own_alpha = false;            // top byte holds alpha (SPRITE_OWN_ALPHA)
    // Where a keyed blit finds the opaque pixels; a copy of the surface starts without.
    mutable KeyedRuns keyed_runs;
    mutable std::vector<KeyedRuns> part_runs; // the same for parts of it (sheets of frames)
    TexelFacts facts;                  // see texel_facts.h

    // Makes the surface width x height, every pixel zero.
    void allocate(int w, int h)
    {
        width = w;
        height = h;
        pitch = w;
        pixels.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0u);
    }
    std::uint32_t* row(int y) { return pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(pitch); }
    const std::uint32_t* row(int y) const
    {
        return pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(pitch);
    }
};

} // namespace rt::display
