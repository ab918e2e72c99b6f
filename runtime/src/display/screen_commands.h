// Drawing onto the screen, now or later on worker threads. With more than
// one drawing thread, commands (command.h: blits, fills, quads, figures) onto
// the screen are recorded and carried out in horizontal bands, all threads at
// once, when the pixels are needed (finish_drawing); each band visits only
// the commands that touch it. Every command is worked out on the calling
// thread and draws each row alone, so banding never changes a pixel. Which
// commands are recorded is decided in one place, draw_command
// (pending_drawing.h).
#pragma once

#include "display/band_workers.h"
#include "display/command.h"
#include "display/pixels.h"
#include "display/quad_plan.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace rt::display {

// A recorded command: how its rows are drawn, where the command lies in the
// store, and the rows [top, bottom) it may touch.
struct RecordedCommand {
    using DrawRows = void (*)(const void* command, Surface& target, int y0, int y1, ColumnTable& scratch);
    DrawRows draw = nullptr;
    std::uint32_t at = 0;
    int top = 0, bottom = 0;
};

// What recording a command and passing over it in each band costs, in the
// units of work commands are weighed by, which no count of threads divides:
// a frame of many small commands is drawn faster at once.
constexpr long long RECORDING_WORK = 16;

// Below this much work a blit or figure is drawn at once when nothing waits
// before it (a sprite of some thousand pixels).
constexpr long long SMALL_COMMAND_WORK = 16 * 1024 / 24;

// What the opaque copies and fills drawn since a clear of the whole screen
// have set, while that clear waits (see clear_screen): bands of rows, each
// covered over one stretch of columns. The clear then fills only the rest,
// which for a screen they cover wholly is nothing.
struct ClearCover {
    // Rows [top, bottom) covered over columns [left, right).
    struct Band {
        int top, bottom, left, right;
    };
    bool waiting = false;     // a clear of the screen is recorded and not yet carried out
    bool open = false;        // and what is drawn now may still be left out of it
    std::vector<Band> bands;  // by rows, apart, touching ones of one stretch made one
    std::vector<Band> next;   // where add builds the bands anew

    // Starts an empty cover.
    void start();
    // Adds rectangle r, overwritten whatever it held, to the cover; false,
    // the cover as it was, where a row's cover would then be two stretches
    // (or the bands too many).
    bool add(const ClipRect& r);
    // Row y's covered columns [left, right); left >= right when none.
    void stretch(int y, int& left, int& right) const;
};

// The waiting clear as a drawing command (command.h): it fills the pixels of
// its rows that the cover leaves.
struct ScreenClear {
    BlitPlan whole; // the fill of the whole screen
    const ClearCover* cover = nullptr;
    static constexpr Weighing weighing = Weighing::always;
    static constexpr bool small_at_once = false;
    void extent(const Surface& target, Extent& out) const;
    void rows(Surface& target, int y0, int y1, ColumnTable& scratch) const;
};

// The drawing threads and what waits for them; part of the runtime's context.
struct ScreenCommands {
    unsigned threads = 1;
    bool hold = false;
    std::vector<RecordedCommand> commands;
    std::vector<std::byte> store; // the recorded commands, and the bytes they point at
    std::vector<std::uint32_t> band_starts;   // band b's commands are band_commands[band_starts[b] ..
    std::vector<std::uint32_t> band_commands; // band_starts[b + 1]), in the order recorded
    Surface* screen = nullptr;  // what the commands are drawn on
    long long work = 0;         // of the recorded commands together
    long long frame_work = 0;   // of the commands on the screen since the last frame was shown, less their recording
    bool banding = true;        // the last frame had work enough for bands: record this one's
    int top = 0, bottom = 0;    // the rows they touch
    int band_rows = 0;          // while they are carried out
    std::vector<ColumnTable> columns = std::vector<ColumnTable>(1); // one per drawing thread, the calling thread's first
    std::unique_ptr<BandWorkers> workers; // started when bands are first drawn
    ClearCover clear;
};

// Makes room in the store for a command of size bytes at alignment align
// followed by extra bytes, and lists it as drawn by draw over rows
// [e.top, e.bottom); where the command goes (the extra bytes follow it), or
// null when extra is more than a recording holds, the command then to be
// drawn at once. See record in pending_drawing.h.
std::byte* record_command(RecordedCommand::DrawRows draw, std::size_t size, std::size_t align, std::size_t extra,
                          const Extent& e);

// Clears the screen to value. Unless the screen's commands are held, the
// clear waits, recorded, and the opaque copies and fills drawn after it,
// at once or recorded, are left out of what it fills, until anything else is
// drawn or the screen is read; a frame that covers the screen with copies
// thus never clears it.
void clear_screen(std::uint32_t value);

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

// While held, commands run at once and none is recorded: a pass on a sprite
// or an image writes what recorded commands may read, and a pass whose
// screen memory the program holds writes it itself. Holding carries out the
// recorded commands first.
void hold_screen_commands(bool hold);

} // namespace rt::display
