// Runs a drawing test in every form of the pixel loops and at one and
// several drawing threads, on a screen large enough that, with several
// threads, what is drawn after its clear is recorded and drawn in bands.
#pragma once

#include "display/screen_commands.h"
#include "display/state.h"
#include "loop_forms_fixture.h"
#include "runtime/runtime.h"
#include "runtime/testing.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace forms_and_threads_test {

constexpr int W = 320, H = 240;

// Calls body() on a fresh runtime with a W x H screen cleared to background,
// once for each loop form and count of threads.
template <class Body>
void on_every_form_and_thread_count(rt::Colour background, Body body)
{
    loop_forms_test::for_each_loop_form([&](rt::display::LoopForm) {
        for (unsigned threads : {1u, 3u}) {
            SCOPED_TRACE(testing::Message() << threads << " drawing threads");
            rt::testing::reset();
            rt::display::use_drawing_threads(threads);
            ASSERT_NE(rt::screen_open(W, H, 32, ""), 0);
            rt::screen_clear(background);
            body();
        }
    });
}

// The screen's pixel at (x, y), everything drawn so far carried out.
inline std::uint32_t screen_pixel(int x, int y)
{
    rt::display::finish_drawing();
    return rt::display::state().screen.row(y)[x];
}

} // namespace forms_and_threads_test
