// The tank field's grass and the smoke and dust puffs.
#include "numeric.h"
#include "tank_pieces.h"

#include <cmath>

namespace gen {

Picture field_grass()
{
    constexpr int size = 128;
    Picture p(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Every term repeats every 128 pixels, so the tile meets itself.
            const double broad = fractal(x / 32.0, y / 32.0, 4, 4, 3, 4001u) - 0.5;
            // Cell size times repeat count has to stay 128 in each term: 32 x 4 above, 8 x 16
            // here, 4 x 32 below. Changing a divisor without its count would show a seam.
            const double mid = fractal(x / 8.0, y / 8.0, 16, 16, 2, 4006u) - 0.5;
            const double fine = fractal(x / 4.0, y / 4.0, 32, 32, 2, 4002u) - 0.5;
            Colour c = shade(Colour{74, 128, 54}, 1.0 + 0.06 * broad + 0.12 * mid + 0.16 * fine);
            const int wx = wrap(x, size), wy = wrap(y, size);
            const double tip = hash01(wx, wy, 4004u);
            // The same hash and seed read one row up, so a pixel just below a bright tip is
            // darkened as its shadow. Row 0 wraps to row 127, which keeps the shadows right across
            // the tile's top edge.
            const double under = hash01(wx, wrap(y - 1, size), 4004u);
            if (tip < 0.08) c = blend(c, Colour{140, 190, 90}, 0.3);
            else if (under < 0.08) c = shade(c, 0.8);
            if (hash01(wx, wy, 4005u) < 0.0012) c = Colour{236, 232, 200};   // daisies
            p.set(x, y, c);
        }
    return p;
}

Picture puff_picture(Puff kind)
{
    constexpr int size = 64;
    Colour tone{214, 214, 210};
    double strength = 0.9;
    std::uint32_t seed = 4100u;
    switch (kind) {
    case Puff::smoke: break;
    case Puff::smoke_a: tone = {200, 202, 204}; seed = 4110u; break;
    case Puff::smoke_b: tone = {226, 224, 218}; seed = 4120u; strength = 0.8; break;
    case Puff::soot: tone = {64, 62, 60}; seed = 4130u; break;
    case Puff::dust: tone = {196, 170, 122}; seed = 4140u; strength = 0.85; break;
    case Puff::green_signal: tone = {96, 206, 104}; seed = 4150u; break;
    case Puff::red_signal: tone = {232, 98, 72}; seed = 4160u; break;
    }
    Picture p(size, size, tone, 0);
    const double c = size / 2.0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Dividing by 31 instead of 32 takes the radius past 1 in the outermost pixels: x = 63
            // gives 31.5 / 31 = 1.02, so the border is empty.
            const double dx = (x + 0.5 - c) / (c - 1.0), dy = (y + 0.5 - c) / (c - 1.0);
            const double r = std::sqrt(dx * dx + dy * dy);
            // A few soft billows inside a round edge that fades out.
            const double lumps = fractal(x / 16.0, y / 16.0, 4, 4, 2, seed);
            const double edge = 1.0 - smoothstep(0.15, 1.0, r + 0.3 * (lumps - 0.5));
            // At the centre a lump value of 0.5 with strength 0.9 gives 255 * 0.9 * 0.75, about
            // 172.
            const double alpha = 255.0 * strength * edge * (0.75 + 0.5 * (lumps - 0.5));
            // Lit from the top left, a little darker underneath.
            const double light = 1.0 + 0.1 * (-dx - dy) * edge + 0.08 * (lumps - 0.5);
            // A low lump value can leave some edge strength at r = 1, so the alpha is cut to 0
            // there explicitly.
            p.set(x, y, shade(tone, light), r >= 1.0 ? 0.0 : clamp(alpha, 0.0, 255.0));
        }
    return p;
}

} // namespace gen
