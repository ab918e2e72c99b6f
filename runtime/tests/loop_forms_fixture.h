// Runs a piece of a test once with each form of the pixel loops that this
// build and processor run, so that every form is held to the same pixels.
#pragma once

#include "display/pixel_loops.h"

#include <gtest/gtest.h>

namespace loop_forms_test {

using rt::display::LoopForm;

// Calls body(form) with the runtime drawing through each runnable form in
// turn, then puts the starting form back.
template <class Body>
void for_each_loop_form(Body body)
{
    struct Restore {
        ~Restore() { rt::display::use_starting_loop_form(); }
    } restore;
    for (const LoopForm form : rt::display::runnable_loop_forms()) {
        SCOPED_TRACE(rt::display::loop_form_name(form));
        ASSERT_TRUE(rt::display::use_loop_form(form));
        body(form);
    }
}

} // namespace loop_forms_test
