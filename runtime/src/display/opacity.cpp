/*
 * Paints spans and rectangles at an opacity. At 255 both entry points hand over to the plain fills
 * of pixels.h. Below that they clip to the surface and pass each visible row to one scalar loop,
 * which mixes the four bytes of a pixel separately.
 */
#include "display/opacity.h"

#include "display/pixels.h"

#include <algorithm>

namespace rt::display {

namespace {

// n pixels from row mixed with pixel at opacity a (below 255): src × a is the
// same for every pixel, worked out once.
void mix_run(std::uint32_t* row, long long n, std::uint32_t pixel, unsigned a)
{
    unsigned part[4];
    // The rounding term 127 is folded in here. Source byte 200 at a = 128 gives 25727; over a dest
    // byte of 100 that is (12700 + 25727) / 255 = 150.
    for (unsigned k = 0; k < 4; ++k)
        part[k] = ((pixel >> (8 * k)) & 255u) * a + 127u;
    const unsigned rest = 255u - a;
    for (long long i = 0; i < n; ++i) {
        const std::uint32_t d = row[i];
        std::uint32_t out = 0;
        for (unsigned k = 0; k < 4; ++k)
            out |= ((((d >> (8 * k)) & 255u) * rest + part[k]) / 255u) << (8 * k);
        row[i] = out;
    }
}

} // namespace

void paint_span(Surface& t, int x1, int x2, int y, std::uint32_t pixel, unsigned a)
{
    if (a == OPAQUE) {
        fill_span(t, x1, x2, y, pixel);
        return;
    }
    if (y < 0 || y >= t.height)
        return;
    // A span wholly off either side, or with x1 > x2, ends with left > right and draws nothing.
    const long long left = std::max(x1, 0), right = std::min(x2, t.width - 1);
    if (left <= right)
        mix_run(t.row(y) + left, right - left + 1, pixel, a);
}

void paint_rect(Surface& t, int x, int y, int w, int h, std::uint32_t pixel, unsigned a)
{
    if (a == OPAQUE) {
        fill_rect(t, x, y, w, h, pixel);
        return;
    }
    ClipRect r;
    if (w <= 0 || h <= 0 || !clip_to(t, x, y, w, h, r))
        return;
    for (int row = r.dst_y; row < r.dst_y + r.height; ++row)
        mix_run(t.row(row) + r.dst_x, r.width, pixel, a);
}

} // namespace rt::display
