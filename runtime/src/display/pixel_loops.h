// The one choice of pixel loops for the whole runtime: a table of the loops
// of one form (loop_forms.h), filled once, on first use, from the processor's
// features. Every drawing operation with a vector form reaches it through here.
#pragma once

#include "display/loop_forms.h"
#include "display/quad_loops.h"
#include "display/row_loops.h"

#include <optional>
#include <span>
#include <string_view>

namespace rt::display {

struct PixelLoops {
    LoopForm form;
    RowLoops rows;
    QuadLoops quads;
};

// The loops this process draws with.
const PixelLoops& pixel_loops();

// The forms this build has and this processor runs, narrowest first; the
// portable form is always among them.
std::span<const LoopForm> runnable_loop_forms();

// The form a process starts with: the widest of runnable, or the one named by
// requested (the testing aid ATELIER_TEST_PIXEL_LOOPS: portable, sse2 or avx2;
// empty means unset). Nothing when requested names no runnable form.
std::optional<LoopForm> choose_loop_form(std::string_view requested, std::span<const LoopForm> runnable);

// For tests and benchmarks: draw with the given form from now on; false (and
// no change) when it is not runnable here.
bool use_loop_form(LoopForm form);

// For tests and benchmarks: back to the form the process started with.
void use_starting_loop_form();

} // namespace rt::display
