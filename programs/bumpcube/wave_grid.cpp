// The wave grid behind the cube: 50x50 points laid out as an isometric
// diamond (step 10) whose heights follow a travelling wave, neighbours joined
// by lines from yellow (low) to cyan (high), drawn with the grid's own line
// routine.
//
// The pass reads points it has not yet visited this frame, so some values
// are one frame old: the sine part of a point with a greater than b, and
// every line's far end. That lag is part of the picture.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "bumpcube.h"

namespace bumpcube {

rt::Grid<WavePoint> wave_grid;
float wave_phase = 0.0f;
std::int32_t place_x = 0;
std::int32_t place_y = 0;
std::int32_t rows_placed = 0;

int init_wave_grid()
{
    for (int b = 1; b <= 50; ++b) {
        for (int a = 1; a <= 50; ++a) {
            place_x += 10;
            place_y += 5;
            wave_grid(a, b).x = static_cast<float>(place_x);
            wave_grid(a, b).y = static_cast<float>(place_y);
        }
        ++rows_placed;
        place_x = -10 * rows_placed;
        place_y = 5 * rows_placed;
    }
    return 0;
}

rt::Colour wave_colour(float height)
{
    const int k = std::clamp(static_cast<int>(std::lrint(25.0f * height)), 0, 255);
    return rt::rgb(255 - k, 250, k);
}

// The line routine: an error-term walk that steps before it plots, so the
// start pixel is skipped and the last pixel lies one step past the end along
// the main direction. Pixels on the screen's outermost ring or beyond are
// skipped.
namespace {

// The pixels the lines go to: those of the backdrop's drawing pass on the
// screen, written directly rather than through a call per pixel. Read once a
// pass: the pass's target does not change between its lines.
struct Canvas {
    std::uint8_t* base;
    std::ptrdiff_t pitch;
    long right, bottom;  // the first column and row not plotted
};

Canvas current_canvas()
{
    return Canvas{rt::draw_buffer(), rt::draw_buffer_pitch(), std::min(1023L, static_cast<long>(rt::screen_width())),
                  std::min(767L, static_cast<long>(rt::screen_height()))};
}

// The colour as a pixel word 0x00RRGGBB.
std::uint32_t pixel_word(rt::Colour colour)
{
    return static_cast<std::uint32_t>(rt::colour_red(colour)) << 16 |
           static_cast<std::uint32_t>(rt::colour_green(colour)) << 8 |
           static_cast<std::uint32_t>(rt::colour_blue(colour));
}

// lrint for the values met here without a call into the library: below
// 2^22 in size, adding and then taking away 1.5 x 2^23 rounds to the nearest
// whole number, ties to even, as lrint does in the default rounding mode.
inline long round_to_long(float v)
{
    constexpr float magic = 12582912.0f;
    if (std::fabs(v) < 4194304.0f) return static_cast<long>((v + magic) - magic);
    return std::lrint(v);
}

// The walk along one main direction: `along` steps every pixel, `across`
// when the error term passes the main extent. Pixels are plotted in columns
// and rows 1 to right - 1 and bottom - 1, one unsigned comparison each, as a
// position below 1 wraps to a large number. The canvas is held in locals: a
// store through its pointer could otherwise change it, as far as the
// compiler knows.
template <bool AlongX>
void walk(const Canvas& canvas, std::uint32_t word, long along, long across, long s_along, long s_across,
          float d_along, float d_across)
{
    std::uint8_t* const base = canvas.base;
    const std::ptrdiff_t pitch = canvas.pitch;
    const auto columns = static_cast<unsigned long>(canvas.right - 1);
    const auto rows = static_cast<unsigned long>(canvas.bottom - 1);
    float e = d_along / 2.0f;
    for (long i = round_to_long(d_along) + 1; i > 0; --i) {
        along += s_along;
        e += d_across;
        const bool step = e > d_along;
        e = step ? e - d_along : e;
        across += step ? s_across : 0;
        const long x = AlongX ? along : across;
        const long y = AlongX ? across : along;
        if (static_cast<unsigned long>(x - 1) < columns && static_cast<unsigned long>(y - 1) < rows)
            std::memcpy(base + y * pitch + x * 4, &word, 4);
    }
}

void plot_on(const Canvas& canvas, std::uint32_t word, float x1, float y1, float x2, float y2)
{
    // An end at exactly 0 means "no point": nothing is drawn.
    if (x1 == 0.0f || y1 == 0.0f || x2 == 0.0f || y2 == 0.0f) return;
    // Neither are lines with an end that is not a number, infinite, or so far
    // off the screen that walking it would take millions of steps; the grid's
    // points lie within a few hundred pixels of the screen.
    constexpr float far = 1e7f;
    if (!(std::fabs(x1) < far && std::fabs(y1) < far && std::fabs(x2) < far && std::fabs(y2) < far)) return;
    if (canvas.base == nullptr || canvas.right < 2 || canvas.bottom < 2) return;
    const float dx = std::fabs(x2 - x1);
    const float dy = std::fabs(y2 - y1);
    const long sx = x2 > x1 ? 1 : -1;
    const long sy = y2 > y1 ? 1 : -1;
    const long px = round_to_long(x1);
    const long py = round_to_long(y1);
    if (dy < dx)
        walk<true>(canvas, word, px, py, sx, sy, dx, dy);
    else
        walk<false>(canvas, word, py, px, sy, sx, dy, dx);
}

} // namespace

int render_wave_grid()
{
    wave_phase += 0.2f;
    const float t = wave_phase;
    // The wave's angle depends on the column alone, so its two terms are
    // worked out once a column rather than once a point.
    std::array<float, 51> cos_terms{}, sin_terms{};
    for (int a = 1; a <= 50; ++a) {
        const float angle = 5.76f * static_cast<float>(a) + t;
        cos_terms[a] = 15.0f * std::cos(angle);
        sin_terms[a] = 15.0f * std::sin(angle);
    }
    const Canvas canvas = current_canvas();
    for (int b = 1; b <= 50; ++b) {
        for (int a = 1; a <= 50; ++a) {
            WavePoint& p = wave_grid(a, b);
            p.cos_term = cos_terms[a];
            // Indices swapped: this is the point in column b, row a, so each
            // point's sine part follows its own row.
            wave_grid(b, a).sin_term = sin_terms[a];
            p.height = (p.cos_term + p.sin_term) / 2.0f;
            if (a <= 49 && b <= 49) {
                const std::uint32_t word = pixel_word(wave_colour(p.height));
                const WavePoint& right = wave_grid(a + 1, b);
                const WavePoint& below = wave_grid(a, b + 1);
                const float x = p.x + 500.0f;
                const float y = p.y - p.height + 150.0f;
                plot_on(canvas, word, x, y, right.x + 500.0f, right.y - right.height + 150.0f);
                plot_on(canvas, word, x, y, below.x + 500.0f, below.y - below.height + 150.0f);
            }
        }
    }
    return 0;
}

int plot_wave_line(float x1, float y1, float x2, float y2, rt::Colour colour)
{
    plot_on(current_canvas(), pixel_word(colour), x1, y1, x2, y2);
    return 0;
}

} // namespace bumpcube
