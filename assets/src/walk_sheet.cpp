// The walker: head, body, and an arm and a leg on each side that swing in
// opposite phase, the far limbs darker. Whole-number positions from a table,
// so the sheet is the same bytes everywhere.
#include "walk_sheet.h"

#include <algorithm>
#include <cstdlib>

namespace gen {

namespace {

constexpr Colour skin{236, 188, 150}, hair{92, 58, 30}, shirt{52, 120, 200}, trousers{60, 60, 84}, shoe{36, 28, 24};

// Paints the segment from (x0, y0) to (x1, y1) of the given half-thickness,
// both ends rounded, by the squared distance of each pixel centre.
void limb(Picture& p, int ox, int x0, int y0, int x1, int y1, int half, Colour c)
{
    const long long dx = x1 - x0, dy = y1 - y0, length2 = dx * dx + dy * dy;
    for (int y = std::min(y0, y1) - half; y <= std::max(y0, y1) + half; ++y)
        for (int x = std::min(x0, x1) - half; x <= std::max(x0, x1) + half; ++x) {
            // Nearest point of the segment, in units of 1 / length2.
            const long long t = std::clamp((x - x0) * dx + (y - y0) * dy, 0LL, length2);
            const long long ex = (x - x0) * length2 - t * dx, ey = (y - y0) * length2 - t * dy;
            const long long scale = length2 == 0 ? 1 : length2;
            if (ex * ex + ey * ey <= static_cast<long long>(half) * half * scale * scale)
                p.set(ox + x, y, c);
        }
}

void box(Picture& p, int x0, int y0, int w, int h, Colour c)
{
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x)
            p.set(x, y, c);
}

// Where the feet and hands lie in each frame, beside the hip and shoulder:
// the near foot's and hand's x offsets, the far ones mirrored; a lifted foot.
struct Pose {
    int foot, lift, hand, bob;
};
constexpr Pose POSES[WALK_FRAMES] = {
    {7, 0, -5, 0}, {5, 2, -4, 1}, {1, 3, -1, 1}, {-4, 1, 3, 0},
    {-7, 0, 5, 0}, {-5, 0, 4, 1}, {-1, 0, 1, 1}, {4, 0, -3, 0},
};

void frame(Picture& p, int f)
{
    const int ox = f * WALK_FRAME_WIDTH;
    const Pose& pose = POSES[f];
    const int far_lift = POSES[(f + WALK_FRAMES / 2) % WALK_FRAMES].lift;
    const int hip_y = 29 + pose.bob, shoulder_y = 17 + pose.bob, cx = 16;
    // Far limbs first, darker, then the body, then the near limbs.
    limb(p, ox, cx, hip_y, cx - pose.foot, 44 - far_lift, 2, shade(trousers, 0.7));
    limb(p, ox, cx - pose.foot, 44 - far_lift, cx - pose.foot + 2, 45 - far_lift, 1, shoe);
    limb(p, ox, cx, shoulder_y + 1, cx - pose.hand, shoulder_y + 11, 1, shade(skin, 0.75));
    box(p, ox + cx - 4, shoulder_y - 1, 9, hip_y - shoulder_y + 2, shirt);
    limb(p, ox, cx, hip_y, cx + pose.foot, 44 - pose.lift, 2, trousers);
    limb(p, ox, cx + pose.foot, 44 - pose.lift, cx + pose.foot + 2, 45 - pose.lift, 1, shoe);
    limb(p, ox, cx, shoulder_y + 1, cx + pose.hand, shoulder_y + 11, 1, skin);
    // The head, its hair at the back and top, an eye facing right.
    for (int y = -6; y <= 6; ++y)
        for (int x = -6; x <= 6; ++x)
            if (x * x + y * y <= 36)
                p.set(ox + cx + 1 + x, 9 + pose.bob + y, y < -2 || x < -3 ? hair : skin);
    p.set(ox + cx + 4, 8 + pose.bob, shoe);
}

} // namespace

Picture walk_sheet()
{
    Picture p(WALK_FRAME_WIDTH * WALK_FRAMES, WALK_FRAME_HEIGHT);
    for (int f = 0; f < WALK_FRAMES; ++f)
        frame(p, f);
    return p;
}

} // namespace gen
