// Drawing onto the screen, now or later on worker threads. With more than
// one drawing thread, blits, fills, quads and figures (lines, shapes, text)
// onto the screen are recorded and carried out in horizontal bands, all
// threads at once, when the pixels are needed (finish_drawing). Every command
// is worked out on the calling thread and draws each row alone, so banding
// never changes a pixel.
#pragma once

#include "display/band_workers.h"
#include "display/figures.h"
#include "display/pixels.h"
#include "display/quad_plan.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace rt::display {

// A recorded command: what it is, where its plan lies in the list of its
// kind, and the rows [top, bottom) it may touch. Kept small, so that bands
// step over the commands that miss them cheaply.
struct RecordedCommand {
    enum class Kind : std::uint8_t { blit, quad, figure } kind = Kind::blit;
    std::uint32_t index = 0;
    int top = 0, bottom = 0;
};

// What recording a command and passing over it in each band costs, in the
// units of work commands are weighed by, which no count of threads divides:
// a frame of many small commands is drawn faster at once.
constexpr long long RECORDING_WORK = 16;

// The drawing threads and what waits for them; part of the runtime's context.
struct ScreenCommands {
    unsigned threads = 1;
    bool hold = false;
    std::vector<RecordedCommand> commands;
    std::vector<BlitPlan> blits;
    std::vector<QuadPlan> quads;
    std::vector<Figure> figures;
    std::vector<char> text;     // the bytes of recorded text, which figures point into
    Surface* screen = nullptr;  // what figures are drawn on
    long long work = 0;         // of the recorded commands together
    long long frame_work = 0;   // of the commands on the screen since the last frame was shown, less their recording
    bool banding = true;        // the last frame had work enough for bands: record this one's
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

// finish_drawing when a frame is shown; what the frame drew on the screen
// decides whether the next one is recorded or drawn at once.
void finish_frame();

// Draws the blit, quad or figure at once, or records it while drawing is banded.
void draw_on_screen(const BlitPlan& blit);
void draw_on_screen(const QuadPlan& quad);
void draw_on_screen(const Figure& figure);

// While held, commands run at once and none is recorded: a pass on a sprite
// or an image writes what recorded commands may read, and a pass whose
// screen memory the program holds writes it itself. Holding carries out the
// recorded commands first.
void hold_screen_commands(bool hold);

} // namespace rt::display
