// The wave grid behind the cube: 50x50 points laid out as an isometric
// diamond (step 10) whose heights follow a travelling wave, neighbours joined
// by lines from yellow (low) to cyan (high).
//
// The pass reads points it has not yet visited this frame, so some values
// are one frame old: the sine part of a point with a greater than b, and
// every line's far end. That lag is part of the picture.
#include <algorithm>
#include <cmath>

#include "bumpcube.h"

namespace bumpcube {

rt::Grid<WavePoint> wave_grid;
float wave_phase = 0.0f;

namespace {
// The running position of init_wave_grid; never reset, so it runs once.
std::int32_t init_px = 0;
std::int32_t init_py = 0;
std::int32_t init_rows = 0;
} // namespace

int init_wave_grid()
{
    for (int b = 1; b <= 50; ++b) {
        for (int a = 1; a <= 50; ++a) {
            init_px += 10;
            init_py += 5;
            wave_grid(a, b).x = static_cast<float>(init_px);
            wave_grid(a, b).y = static_cast<float>(init_py);
        }
        ++init_rows;
        init_px = -10 * init_rows;
        init_py = 5 * init_rows;
    }
    return 0;
}

rt::Colour wave_colour(float height)
{
    const int k = std::clamp(static_cast<int>(std::lrint(25.0f * height)), 0, 255);
    return rt::rgb(255 - k, 250, k);
}

int render_wave_grid()
{
    wave_phase += 0.2f;
    const float t = wave_phase;
    for (int b = 1; b <= 50; ++b) {
        for (int a = 1; a <= 50; ++a) {
            const float angle = 5.76f * static_cast<float>(a) + t;
            WavePoint& p = wave_grid(a, b);
            p.cos_term = 15.0f * static_cast<float>(std::cos(static_cast<double>(angle)));
            // Indices swapped: this is the point in column b, row a, so each
            // point's sine part follows its own row.
            wave_grid(b, a).sin_term = 15.0f * static_cast<float>(std::sin(static_cast<double>(angle)));
            p.height = (p.cos_term + p.sin_term) / 2.0f;
            if (a <= 49 && b <= 49) {
                const rt::Colour colour = wave_colour(p.height);
                const WavePoint& right = wave_grid(a + 1, b);
                const WavePoint& below = wave_grid(a, b + 1);
                const float x = p.x + 500.0f;
                const float y = p.y - p.height + 150.0f;
                plot_wave_line(x, y, right.x + 500.0f, right.y - right.height + 150.0f, colour);
                plot_wave_line(x, y, below.x + 500.0f, below.y - below.height + 150.0f, colour);
            }
        }
    }
    return 0;
}

} // namespace bumpcube
