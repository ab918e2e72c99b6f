// A program for the capture tests: a 512x384 screen filled each frame with
// noise, which does not compress, so every capture is large (about 590 KB)
// and takes a while to write. It runs until its frame limit.
#include "runtime/runtime.h"

#include <cstdint>

int main()
{
    rt::screen_open(512, 384, 32, "probe noise");
    std::uint32_t state = 2463534242u;
    for (;;) {
        if (rt::draw_begin(rt::screen_output())) {
            std::uint8_t* pixels = rt::draw_buffer();
            const int pitch = rt::draw_buffer_pitch();
            for (int y = 0; y < 384; ++y) {
                auto* row = reinterpret_cast<std::uint32_t*>(pixels + static_cast<std::ptrdiff_t>(y) * pitch);
                for (int x = 0; x < 512; ++x) {
                    state ^= state << 13;
                    state ^= state >> 17;
                    state ^= state << 5;
                    row[x] = state & 0xFFFFFFu;
                }
            }
            rt::draw_end();
        }
        rt::screen_flip();
    }
}
