// Drawing onto the screen, now or later on worker threads. With more than
// one drawing thread, blits, fills and quads onto the screen are recorded and
// carried out in horizontal bands, all threads at once, when the pixels are
// needed (core::finish_drawing). Every command is worked out on the calling
// thread and draws each row alone, so banding never changes a pixel.
#pragma once

#include "display/pixels.h"
#include "display/quad_plan.h"

namespace rt::display_detail {

// Draws the blit or quad at once, or records it while drawing is banded.
void draw_on_screen(const BlitPlan& blit);
void draw_on_screen(const quad_detail::QuadPlan& quad);

// Called by draw_begin and draw_end: while a pass draws on the screen or on
// a sprite, commands run at once (the pass writes what they touch or read),
// so the recorded ones are carried out first.
void hold_screen_commands(bool hold);

} // namespace rt::display_detail
