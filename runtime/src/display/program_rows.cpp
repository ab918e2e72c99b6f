// A program's own loop over the rows of the current target, on the drawing
// threads. Each row is handed to one call of the row function, and a row
// function writes its own row alone, so the pixels are the same at every
// count of threads. The form called is the one the runtime's pixel loops use,
// so ATELIER_TEST_PIXEL_LOOPS and use_loop_form choose it as well.
#include "display/pending_drawing.h"
#include "display/pixel_loops.h"
#include "display/screen_commands.h"
#include "display/state.h"

#include <algorithm>
#include <memory>

namespace rt::display {

namespace {

// Bands per thread: the calling thread takes the bands of a worker that
// starts late.
constexpr int BANDS_PER_THREAD = 2;
// Bands are never thinner than this: handing out a band costs about a row.
constexpr int MIN_BAND_ROWS = 4;

struct RowRun {
    DrawRow row;
    void* context;
    Surface* target;
    int top, bottom, band_rows;
};

void run_rows(void* data, int band, int)
{
    const RowRun& r = *static_cast<const RowRun*>(data);
    const int y0 = r.top + band * r.band_rows;
    const int y1 = std::min(y0 + r.band_rows, r.bottom);
    for (int y = y0; y < y1; ++y)
        r.row(r.context, y, r.target->row(y));
}

DrawRow form_of(const DrawRowForms& forms)
{
    switch (pixel_loops().form) {
    case LoopForm::sse2: return forms.sse2;
    case LoopForm::avx2: return forms.avx2;
    case LoopForm::portable: break;
    }
    return forms.portable;
}

} // namespace

} // namespace rt::display

namespace rt {

void draw_rows(const DrawRowForms& forms, int top, int bottom, void* context)
{
    display::Surface* t = display::draw_state().target;
    const DrawRow row = display::form_of(forms);
    if (t == nullptr || row == nullptr)
        return;
    top = std::max(top, 0);
    bottom = std::min(bottom, t->height);
    if (top >= bottom)
        return;
    // The program writes the target's memory, as through draw_buffer: what
    // was drawn before is carried out first, and the rest of the pass draws at once.
    display::finish_pending_drawing();
    display::ScreenCommands& p = display::screen_commands();
    p.hold = true;

    const int rows = bottom - top;
    const int threads = static_cast<int>(std::max(1u, p.threads));
    const int band_rows =
        std::max(display::MIN_BAND_ROWS, (rows + threads * display::BANDS_PER_THREAD - 1) / (threads * display::BANDS_PER_THREAD));
    const int bands = (rows + band_rows - 1) / band_rows;
    display::RowRun run{row, context, t, top, bottom, band_rows};
    if (threads == 1 || bands == 1) {
        for (int b = 0; b < bands; ++b)
            display::run_rows(&run, b, 0);
        return;
    }
    if (!p.workers)
        p.workers = std::make_unique<display::BandWorkers>();
    p.workers->run(std::min(threads, bands) - 1, bands, &display::run_rows, &run);
}

} // namespace rt
