// The capture written at the end is the frame last presented, however the
// program goes on drawing after it: on the screen at once or recorded, in a
// drawing pass begun after the flip or left open across it, after clearing
// the whole screen, or with the screen opened anew.
#include "display/screen_commands.h"
#include "display/state.h"
#include "runtime/runtime.h"
#include "runtime/testing.h"
#include "system/system.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int W = 24, H = 16;

// A frame with a pattern of its own, so that any pixel of a later one shows.
void draw_frame(int n)
{
    rt::screen_clear(rt::rgb(n, 2 * n, 3 * n));
    rt::draw_begin(rt::screen_output());
    rt::draw_box(n % W, 1, 5, 4, rt::rgb(200, n, 9));
    rt::draw_plot(W - 1 - n % W, H - 2, rt::rgb(1, 2, 250));
    rt::draw_end();
}

std::vector<std::uint32_t> screen_pixels()
{
    rt::display::finish_drawing();
    const rt::display::Surface& s = rt::display::state().screen;
    std::vector<std::uint32_t> out;
    for (int y = 0; y < s.height; ++y)
        out.insert(out.end(), s.row(y), s.row(y) + s.width);
    return out;
}

struct After {
    const char* name;
    std::function<void()> draw; // what the program does after its last flip
};

const After AFTERS[] = {
    {"nothing", [] {}},
    {"a drawing pass", [] {
         rt::draw_begin(rt::screen_output());
         rt::draw_box(0, 0, W, H, rt::rgb(9, 9, 9));
         rt::draw_end();
     }},
    {"a whole clear, then more", [] {
         rt::screen_clear(rt::rgb(250, 0, 0));
         rt::draw_begin(rt::screen_output());
         rt::draw_plot(3, 3, rt::rgb(0, 250, 0));
         rt::draw_end();
     }},
    {"a sprite shown", [] {
         rt::sprite_create(1, 6, 5);
         rt::draw_begin(rt::sprite_output(1));
         rt::draw_box(0, 0, 6, 5, rt::rgb(0, 0, 200));
         rt::draw_end();
         rt::sprite_display(1, 2, 3);
     }},
    {"the screen's memory", [] {
         rt::draw_begin(rt::screen_output());
         rt::draw_buffer()[0] = 0xAB;
         rt::draw_end();
     }},
    {"a new screen", [] {
         rt::screen_open(8, 8, 32, "");
         rt::screen_clear(rt::rgb(1, 1, 1));
     }},
};

TEST(PresentedFrame, TheCaptureAtTheEndIsTheFrameLastPresented)
{
    for (const char* threads : {"1", "3"}) {
        for (const After& after : AFTERS) {
            const rt::testing::ScratchFolder scratch("atelier-presented-frame");
            rt::testing::reset({{"ATELIER_CAPTURE", scratch.path()}, {"ATELIER_THREADS", threads}});
            ASSERT_TRUE(rt::screen_open(W, H, 32, ""));
            for (int n = 1; n <= 3; ++n) {
                draw_frame(n);
                rt::screen_flip();
            }
            const std::vector<std::uint32_t> presented = screen_pixels();
            after.draw();
            rt::system::write_pending_capture();
            rt::testing::Picture pic;
            ASSERT_TRUE(rt::testing::read_png(scratch.path() + "/frame-000003.png", pic))
                << after.name << ", " << threads << " threads";
            EXPECT_EQ(pic.width, W);
            EXPECT_EQ(pic.height, H);
            EXPECT_EQ(pic.pixels, presented) << after.name << ", " << threads << " threads";
        }
    }
}

// A drawing pass left open across the flip may write the screen at once.
TEST(PresentedFrame, APassOpenAcrossTheFlipDoesNotReachTheCapture)
{
    const rt::testing::ScratchFolder scratch("atelier-presented-frame");
    rt::testing::reset({{"ATELIER_CAPTURE", scratch.path()}, {"ATELIER_THREADS", "1"}});
    ASSERT_TRUE(rt::screen_open(W, H, 32, ""));
    draw_frame(1);
    rt::draw_begin(rt::screen_output());
    rt::screen_flip();
    const std::vector<std::uint32_t> presented = screen_pixels();
    rt::draw_plot(0, 0, rt::rgb(250, 250, 250));
    std::uint8_t* memory = rt::draw_buffer();
    memory[4] = 0x55;
    rt::draw_end();
    rt::system::write_pending_capture();
    rt::testing::Picture pic;
    ASSERT_TRUE(rt::testing::read_png(scratch.path() + "/frame-000001.png", pic));
    EXPECT_EQ(pic.pixels, presented);
}

} // namespace
