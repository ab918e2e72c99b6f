// Row operations on 32-bit pixel memory: fills, opaque copies and key-skipping
// copies. They are the inner loops of screen_clear, the sprite blits and
// draw_image, chosen once per call and free of per-pixel calls or tests.
#pragma once

#include "core.h"

#include <cstddef>
#include <cstdint>

namespace rt::display_detail {

struct KeyedRuns;

// Low 24 bits of a pixel: the colour without the alpha byte of own-alpha sprites.
constexpr std::uint32_t COLOUR_BITS = 0x00FFFFFFu;

// With true, the row operations use the SSE2 loops whatever the processor
// offers (for checking that every variant gives the same pixels); with false,
// the widest the processor runs.
void use_baseline_simd(bool baseline);

// Sets count pixels from dst to value.
void fill_pixels(std::uint32_t* dst, std::size_t count, std::uint32_t value);

// Copies count pixels, dropping the alpha byte.
void copy_pixels_opaque(std::uint32_t* dst, const std::uint32_t* src, std::size_t count);

// Copies count pixels, dropping the alpha byte, except those whose colour equals key.
void copy_pixels_keyed(std::uint32_t* dst, const std::uint32_t* src, std::size_t count, std::uint32_t key);

// The part of a w x h source placed with its top-left at (x, y) on a target
// that lies inside the target, as source and target positions and a size.
struct ClipRect {
    int src_x = 0, src_y = 0;
    int dst_x = 0, dst_y = 0;
    int width = 0, height = 0;
};
// False when nothing of the source lies on the target.
bool clip_to(const core::Surface& target, int x, int y, int w, int h, ClipRect& out);

// Copies src with its top-left at (x, y) onto dst, clipped; key-coloured
// pixels are skipped when keyed is set. dst and src may be the same surface.
void blit(core::Surface& dst, const core::Surface& src, int x, int y, bool keyed);

// Copies a keyed sprite by its opaque runs (found for src), clipped.
void blit_runs(core::Surface& dst, const core::Surface& src, const KeyedRuns& runs, int x, int y);

// Fills the rectangle (x, y, w, h) of a surface, clipped.
void fill_rect(core::Surface& dst, int x, int y, int w, int h, std::uint32_t value);

// Fills pixels x1..x2 (inclusive) of row y, clipped.
void fill_span(core::Surface& dst, int x1, int x2, int y, std::uint32_t value);

} // namespace rt::display_detail
