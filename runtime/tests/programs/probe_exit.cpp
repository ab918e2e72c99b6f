// A program whose objects use the runtime while the process ends: one made
// before the runtime starts (it goes after the runtime is released) and one
// made after (it goes before). Each frame fills a 16x8 screen with a colour
// made from the frame number; the run ends when Escape is held or at the
// frame limit. Each object says on stderr when it has been destroyed.
#include "runtime/runtime.h"

#include <cstdio>

namespace {

struct UsesTheRuntimeAtTheEnd {
    const char* name;
    ~UsesTheRuntimeAtTheEnd()
    {
        rt::sprite_create(1, 4, 4);
        rt::draw_begin(rt::sprite_output(1));
        rt::draw_box(0, 0, 4, 4);
        rt::draw_end();
        rt::sprite_display_keyed(1, 0, 0);
        rt::quad_create(1, 1);
        rt::quad_display(1, 2, 2, 255);
        rt::key_examine();
        rt::mouse_examine();
        rt::file_open_read(1, "missing.txt");
        rt::dir_examine(1, ".", "*");
        rt::screen_flip();
        rt::sprite_free(1);
        std::fprintf(stderr, "%s destroyed\n", name);
    }
};

UsesTheRuntimeAtTheEnd made_before{"made before"};

} // namespace

int main()
{
    if (!rt::screen_init() || !rt::screen_open(16, 8, 32, "probe") || !rt::quad_init())
        return 1;
    static UsesTheRuntimeAtTheEnd made_after{"made after"};
    for (int frame = 1;; ++frame) {
        rt::key_examine();
        rt::screen_clear(rt::rgb(frame & 255, (frame >> 8) & 255, 7));
        rt::screen_flip();
        if (rt::key_down(rt::KEY_ESCAPE))
            break;
    }
    return 0;
}
