// Small helpers shared by the procedure tests: an in-process headless runtime
// with the program's 1024x768 screen, images painted pixel by pixel, and
// direct access to a target's pixel words.
#pragma once

#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "bumpcube.h"
#include "runtime/runtime.h"
#include "runtime/testing.h"

// The cube's edges as a screen pixel, rgb(100, 100, 255).
inline constexpr std::uint32_t EDGE = 0x006464FF;

namespace bumpcube_test {

inline void open_screen(const std::map<std::string, std::string>& settings = {})
{
    rt::testing::reset(settings);
    rt::screen_init();
    rt::quad_init();
    rt::screen_open(1024, 768, 32, "");
}

// Image m of w x h filled with one Colour (image_create gives black).
inline void make_image(int m, int w, int h, rt::Colour fill)
{
    rt::image_create(m, w, h);
    if (fill == 0) return;
    rt::draw_begin(rt::image_output(m));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) rt::draw_plot(x, y, fill);
    rt::draw_end();
}

inline void plot_image(int m, int x, int y, rt::Colour c)
{
    rt::draw_begin(rt::image_output(m));
    rt::draw_plot(x, y, c);
    rt::draw_end();
}

// The pixel words (0x00RRGGBB) of a target, row by row, copied out.
struct Words {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> words;
    std::uint32_t at(int x, int y) const { return words[static_cast<std::size_t>(y) * width + x]; }
};

inline Words read_words(rt::Handle target, int width, int height)
{
    Words out;
    if (!rt::draw_begin(target)) return out;
    const std::uint8_t* base = rt::draw_buffer();
    const int pitch = rt::draw_buffer_pitch();
    if (base != nullptr) {
        out.width = width;
        out.height = height;
        out.words.resize(static_cast<std::size_t>(width) * height);
        for (int y = 0; y < height; ++y)
            std::memcpy(&out.words[static_cast<std::size_t>(y) * width], base + static_cast<std::ptrdiff_t>(y) * pitch,
                        4 * static_cast<std::size_t>(width));
    }
    rt::draw_end();
    return out;
}

inline void fill_words(rt::Handle target, int width, int height, std::uint32_t value)
{
    if (!rt::draw_begin(target)) return;
    std::uint8_t* base = rt::draw_buffer();
    const int pitch = rt::draw_buffer_pitch();
    for (int y = 0; base != nullptr && y < height; ++y)
        for (int x = 0; x < width; ++x)
            std::memcpy(base + static_cast<std::ptrdiff_t>(y) * pitch + 4 * x, &value, sizeof value);
    rt::draw_end();
}

inline Words screen_words() { return read_words(rt::screen_output(), 1024, 768); }

// The wave grid with its base positions. init_wave_grid runs once per process
// by design, so later calls only clear the moving parts.
inline void prepare_wave_grid()
{
    const bool laid_out = bumpcube::wave_grid.upper_first() == 50 && bumpcube::wave_grid(1, 1).x == 10.0f;
    if (!laid_out) {
        bumpcube::wave_grid.create(50, 50);
        bumpcube::init_wave_grid();
        return;
    }
    for (int a = 0; a <= 50; ++a)
        for (int b = 0; b <= 50; ++b) {
            auto& p = bumpcube::wave_grid(a, b);
            p.height = p.cos_term = p.sin_term = 0.0f;
        }
}

} // namespace bumpcube_test
