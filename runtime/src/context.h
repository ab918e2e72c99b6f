// Everything the runtime holds in a process, in one object with one lifetime.
// It is made, and the runtime started from the environment's settings, at
// the first call of the runtime, and released at process end by the one
// function that std::atexit was given when it was made. No part of the
// runtime keeps state elsewhere, so nothing it needs at the end can have been
// destroyed before: the context is no static object, and nothing in it
// depends on one.
#pragma once

#include "display/state.h"
#include "display/quad_state.h"
#include "display/screen_commands.h"
#include "sound/state.h"
#include "system/system.h"

namespace rt {

struct Context {
    display::State display;
    display::DrawState draw;
    display::QuadLayer quads;
    display::ScreenCommands screen_commands;
    sound::State sound;
    system::State system;

    Context() { screen_commands.screen = &display.screen; }
};

// The context once made; null before the first call and after the end.
extern Context* made_context;

// Makes the context, or a quiet one after the end; see context().
Context& make_first_context();

// The context, made and started at the first call. Inline, as nearly every
// runtime call asks for it, most several times.
inline Context& context()
{
    if (made_context != nullptr) [[likely]]
        return *made_context;
    return make_first_context();
}

// Releases the context and makes a new one started from the given settings
// (the environment is not read); for tests that start the runtime afresh.
void restart_context(const system::Settings& settings);

} // namespace rt
