// Bricks with rounded corners, a bevel and a shine; a capsule paddle with
// red caps; a lit ball; a floor panel with a bevelled edge. Edges are hard
// (no pixel half see-through), since the sprites are drawn keyed.
#include "breakout_sheet.h"

#include <algorithm>
#include <cmath>

namespace gen {

namespace {

constexpr Colour brick_colours[BRICK_COLOURS] = {
    {222, 62, 62}, {240, 142, 44}, {236, 206, 58}, {84, 192, 92}, {62, 142, 232}, {152, 92, 212},
};

// True when (x, y) of a w x h box lies inside its corners rounded by radius r.
bool inside_rounded(int x, int y, int w, int h, int r)
{
    const int cx = std::clamp(x, r, w - 1 - r), cy = std::clamp(y, r, h - 1 - r);
    const double dx = x - cx, dy = y - cy;
    return dx * dx + dy * dy <= (r + 0.25) * (r + 0.25);
}

void brick(Picture& p, int ox, Colour c)
{
    for (int y = 0; y < BRICK_HEIGHT; ++y)
        for (int x = 0; x < BRICK_WIDTH; ++x) {
            if (!inside_rounded(x, y, BRICK_WIDTH, BRICK_HEIGHT, 3))
                continue;
            // Lighter at the top, darker at the bottom, a shine over the upper third.
            Colour v = shade(c, 1.08 - 0.32 * y / (BRICK_HEIGHT - 1));
            if (y >= 2 && y <= 5)
                v = blend(v, {255, 255, 255}, 0.22 - 0.04 * (y - 2));
            const bool top = y <= 1 || x <= 1, bottom = y >= BRICK_HEIGHT - 2 || x >= BRICK_WIDTH - 2;
            if (top && !bottom)
                v = blend(v, {255, 255, 255}, 0.38);
            else if (bottom)
                v = shade(v, 0.62);
            p.set(ox + x, y, v);
        }
}

void paddle(Picture& p, int ox, int oy)
{
    const Colour steel{176, 192, 214}, cap{214, 52, 58};
    const int r = PADDLE_HEIGHT / 2;
    for (int y = 0; y < PADDLE_HEIGHT; ++y)
        for (int x = 0; x < PADDLE_WIDTH; ++x) {
            if (!inside_rounded(x, y, PADDLE_WIDTH, PADDLE_HEIGHT, r - 1))
                continue;
            const bool end = x < 13 || x >= PADDLE_WIDTH - 13;
            const bool groove = x == 13 || x == PADDLE_WIDTH - 14;
            // A rounded bar lit from above: brightest a third of the way down.
            const double t = (y - PADDLE_HEIGHT * 0.33) / PADDLE_HEIGHT;
            Colour v = shade(end ? cap : steel, 1.15 - 1.5 * t * t - (t > 0 ? 0.35 * t : 0));
            if (groove)
                v = shade(v, 0.45);
            if (y == 3 && x > 4 && x < PADDLE_WIDTH - 5)
                v = blend(v, {255, 255, 255}, 0.55);
            p.set(ox + x, oy + y, v);
        }
}

void ball(Picture& p, int ox, int oy)
{
    const double c = (BALL_SIZE - 1) / 2.0, r = BALL_SIZE / 2.0;
    for (int y = 0; y < BALL_SIZE; ++y)
        for (int x = 0; x < BALL_SIZE; ++x) {
            const double dx = x - c, dy = y - c;
            if (dx * dx + dy * dy > r * r - 0.5)
                continue;
            // Lit from the upper left: a white spot fading to a cool grey rim.
            const double hx = x - (c - 2), hy = y - (c - 2);
            const double d = std::sqrt(hx * hx + hy * hy) / (BALL_SIZE * 0.8);
            p.set(ox + x, oy + y, blend({255, 255, 255}, {120, 150, 190}, std::min(1.0, d)));
        }
}

void floor_tile(Picture& p, int ox, int oy)
{
    const Colour base{22, 28, 52};
    for (int y = 0; y < FLOOR_TILE; ++y)
        for (int x = 0; x < FLOOR_TILE; ++x) {
            Colour v = shade(base, 1.0 + 0.1 * (x + y) / (2.0 * FLOOR_TILE));
            if (x == 0 || y == 0)
                v = offset(v, 12);
            else if (x == FLOOR_TILE - 1 || y == FLOOR_TILE - 1)
                v = shade(v, 0.6);
            if ((x == 15 || x == 16) && (y == 15 || y == 16))
                v = offset(v, 10);
            p.set(ox + x, oy + y, v);
        }
}

} // namespace

Picture breakout_sheet()
{
    Picture p(SHEET_WIDTH, SHEET_HEIGHT);
    for (int i = 0; i < BRICK_COLOURS; ++i)
        brick(p, i * BRICK_WIDTH, brick_colours[i]);
    paddle(p, 0, BRICK_HEIGHT);
    ball(p, PADDLE_WIDTH, BRICK_HEIGHT);
    floor_tile(p, PADDLE_WIDTH + 16, BRICK_HEIGHT);
    return p;
}

} // namespace gen
