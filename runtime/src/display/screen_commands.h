// Drawing onto the screen, now or later on worker threads. With more than
// one drawing thread, blits, fills and quads onto the screen are recorded and
// carried out in horizontal bands, all threads at once, when the pixels are
// needed (finish_drawing). Every command is worked out on the calling
// thread and draws each row alone, so banding never changes a pixel.
#pragma once

#include "display/band_workers.h"
#include "display/pixels.h"
#include "display/quad_plan.h"

#include <memory>
#include <vector>

namespace rt::display {

// A blit or a quad, recorded with the rows [top, bottom) it may touch.
struct RecordedCommand {
    enum class Kind { blit, quad } kind = Kind::blit;
    BlitPlan blit;
    QuadPlan quad;
    int top = 0, bottom = 0;
};

// The drawing threads and what waits for them; part of the runtime's context.
struct ScreenCommands {
    unsigned threads = 1;
    bool hold = false;
    std::vector<RecordedCommand> commands;
    long long work = 0;         // of the recorded commands together
    int top = 0, bottom = 0;    // the rows they touch
    int band_rows = 0;          // while they are carried out
    std::vector<ColumnTable> columns = std::vector<ColumnTable>(1); // one per drawing thread, the calling thread's first
    std::unique_ptr<BandWorkers> workers; // started when bands are first drawn
};

// Drawing threads: 1 draws every command at once on the calling thread; more
// record blits, fills and quads onto the screen and carry them out in bands.
// 0 asks for the count that serves this machine.
void use_drawing_threads(unsigned threads);
unsigned drawing_threads();
unsigned default_drawing_threads();

// Carries out every recorded command: afterwards the screen holds everything
// drawn so far. Whatever reads or changes the screen or a sprite outside the
// recorded commands calls this first.
void finish_drawing();

// Draws the blit or quad at once, or records it while drawing is banded.
void draw_on_screen(const BlitPlan& blit);
void draw_on_screen(const QuadPlan& quad);

// Called by draw_begin and draw_end: while a pass draws on the screen or on
// a sprite, commands run at once (the pass writes what they touch or read),
// so the recorded ones are carried out first.
void hold_screen_commands(bool hold);

} // namespace rt::display
