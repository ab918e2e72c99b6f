// The inner loops of quad drawing: one span of one pixel row, specialised at
// compile time for the way texel coordinates advance (affine or perspective),
// the filter, the colour key, own alpha and the blend. The draw picks one of
// them once; nothing inside tests drawing state.
#pragma once

#include "display/quad_pixels.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace rt::quad_detail {

// What a span reads: the texture and the draw's constant settings.
struct SpanSource {
    const std::uint32_t* texels = nullptr;
    int pitch = 0;                // pixels per texture row
    int width = 0, height = 0;
    std::uint32_t key = 0;        // compared with the low 24 bits of a texel
    std::uint32_t alpha = 255;    // the opacity, 0..255
    int source_factor = 0, dest_factor = 0;
};

enum class Blend { opaque, alpha, shadow, general };

// Texel coordinates in 16.16 fixed point, texel i covering [i, i + 1).
struct AffineCoords {
    std::int32_t s, t, ds, dt;
    void at(std::int32_t& os, std::int32_t& ot) const { os = s, ot = t; }
    void step() { s += ds, t += dt; }
};

// The homogeneous texel coordinates advance linearly and are divided at every pixel.
struct PerspectiveCoords {
    double ns, nt, w, dns, dnt, dw;
    double s_max, t_max;          // coordinates are kept within the texture's border
    static std::int32_t fixed(double v, double hi)
    {
        v = v > -2.0 ? v : -2.0;  // also catches NaN
        v = v < hi ? v : hi;
        return static_cast<std::int32_t>(std::lrint(v * 65536.0));
    }
    void at(std::int32_t& os, std::int32_t& ot) const
    {
        const double r = 1.0 / w;
        os = fixed(ns * r, s_max);
        ot = fixed(nt * r, t_max);
    }
    void step() { ns += dns, nt += dnt, w += dw; }
};

inline int clamp_index(std::int32_t i, int n) { return i < 0 ? 0 : (i >= n ? n - 1 : i); }

// The nearest texel; false where it is key-coloured.
template <bool Keyed>
inline bool sample_nearest(const SpanSource& src, std::int32_t s, std::int32_t t, std::uint32_t& out)
{
    const int x = clamp_index(s >> 16, src.width), y = clamp_index(t >> 16, src.height);
    out = src.texels[static_cast<std::size_t>(y) * static_cast<std::size_t>(src.pitch) + static_cast<std::size_t>(x)];
    return !Keyed || (out & COLOUR_MASK) != src.key;
}

// The four texels around the point, clamped to the edge. A keyed texture draws
// the pixel only where the nearest texel (the one nearest sampling takes) is
// not key-coloured, and leaves key-coloured texels out of the mix.
template <bool Keyed>
inline bool sample_bilinear(const SpanSource& src, std::int32_t s, std::int32_t t, std::uint32_t& out)
{
    s -= 32768, t -= 32768;
    const std::int32_t ix = s >> 16, iy = t >> 16;
    const std::uint32_t fx = (static_cast<std::uint32_t>(s) >> 9) & 127u;
    const std::uint32_t fy = (static_cast<std::uint32_t>(t) >> 9) & 127u;
    const int x0 = clamp_index(ix, src.width), x1 = clamp_index(ix + 1, src.width);
    const int y0 = clamp_index(iy, src.height), y1 = clamp_index(iy + 1, src.height);
    const std::uint32_t* r0 = src.texels + static_cast<std::size_t>(y0) * static_cast<std::size_t>(src.pitch);
    const std::uint32_t* r1 = src.texels + static_cast<std::size_t>(y1) * static_cast<std::size_t>(src.pitch);
    const std::uint32_t c00 = r0[x0], c10 = r0[x1], c01 = r1[x0], c11 = r1[x1];
    if constexpr (Keyed) {
        const unsigned skip = ((c00 & COLOUR_MASK) == src.key ? 1u : 0u) | ((c10 & COLOUR_MASK) == src.key ? 2u : 0u) |
                              ((c01 & COLOUR_MASK) == src.key ? 4u : 0u) | ((c11 & COLOUR_MASK) == src.key ? 8u : 0u);
        if (skip) {
            const unsigned nearest = (fx >= 64u ? 1u : 0u) | (fy >= 64u ? 2u : 0u);
            if (skip & (1u << nearest))
                return false;
            out = bilinear_without(c00, c10, c01, c11, fx, fy, skip);
            return true;
        }
    }
    out = bilinear(c00, c10, c01, c11, fx, fy);
    return true;
}

template <Blend Kind, bool OwnAlpha>
inline std::uint32_t blend_pixel(const SpanSource& src, std::uint32_t texel, std::uint32_t dst)
{
    if constexpr (Kind == Blend::opaque) {
        return texel & COLOUR_MASK;
    } else if constexpr (Kind == Blend::shadow) {
        return 0u;
    } else {
        const std::uint32_t a = OwnAlpha ? mul255(texel >> 24, src.alpha) : src.alpha;
        if constexpr (Kind == Blend::alpha)
            return blend_alpha(texel, dst, a);
        else
            return blend_general(texel, dst, a, src.source_factor, src.dest_factor);
    }
}

template <class Coords, bool Bilinear, bool Keyed, bool OwnAlpha, Blend Kind>
void draw_span(const SpanSource& src, std::uint32_t* dst, int count, Coords c)
{
    if constexpr (Kind == Blend::shadow && !Keyed) {
        std::fill(dst, dst + count, 0u);
    } else {
        for (int i = 0; i < count; ++i, c.step()) {
            std::int32_t s, t;
            c.at(s, t);
            std::uint32_t texel;
            bool drawn;
            if constexpr (Bilinear && Kind != Blend::shadow)
                drawn = sample_bilinear<Keyed>(src, s, t, texel);
            else
                drawn = sample_nearest<Keyed>(src, s, t, texel);
            if (drawn)
                dst[i] = blend_pixel<Kind, OwnAlpha>(src, texel, dst[i]);
        }
    }
}

template <class Coords>
using SpanLoop = void (*)(const SpanSource&, std::uint32_t*, int, Coords);

template <class Coords, bool Bilinear, bool Keyed, bool OwnAlpha>
SpanLoop<Coords> pick_blend(Blend kind)
{
    switch (kind) {
    case Blend::opaque: return &draw_span<Coords, Bilinear, Keyed, false, Blend::opaque>;
    case Blend::shadow: return &draw_span<Coords, false, Keyed, false, Blend::shadow>;
    case Blend::alpha: return &draw_span<Coords, Bilinear, Keyed, OwnAlpha, Blend::alpha>;
    case Blend::general: break;
    }
    return &draw_span<Coords, Bilinear, Keyed, OwnAlpha, Blend::general>;
}

// The loop for one draw.
template <class Coords>
SpanLoop<Coords> pick_span_loop(bool bilinear, bool keyed, bool own_alpha, Blend kind)
{
    if (bilinear) {
        if (keyed)
            return own_alpha ? pick_blend<Coords, true, true, true>(kind) : pick_blend<Coords, true, true, false>(kind);
        return own_alpha ? pick_blend<Coords, true, false, true>(kind) : pick_blend<Coords, true, false, false>(kind);
    }
    if (keyed)
        return own_alpha ? pick_blend<Coords, false, true, true>(kind) : pick_blend<Coords, false, true, false>(kind);
    return own_alpha ? pick_blend<Coords, false, false, true>(kind) : pick_blend<Coords, false, false, false>(kind);
}

} // namespace rt::quad_detail
