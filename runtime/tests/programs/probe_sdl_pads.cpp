// The sdl backend's game pads and typed text, for xvfb_pads.sh: with no real
// pad on the machine, the program plugs in SDL's virtual game pads itself and
// moves them, frame by frame, checking each snapshot; then it waits for the
// text "aé€" typed at its window. It prints "ok: ..." for each check passed
// and ends with exit code 0 when all passed, 1 at the first that did not.
#include "runtime/runtime.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

int checks_passed = 0;

void check(bool passed, const char* what)
{
    if (!passed) {
        std::fprintf(stderr, "FAILED: %s\n", what);
        std::exit(1);
    }
    std::printf("ok: %s\n", what);
    std::fflush(stdout);
    ++checks_passed;
}

void next_frame()
{
    rt::screen_flip();
    rt::key_examine();
    rt::pad_examine();
}

void print_axes()
{
    std::printf("axes of pad 0:");
    for (int a = 0; a <= rt::PAD_RIGHT_TRIGGER; ++a)
        std::printf(" %d", rt::pad_axis(0, a));
    std::printf("\n");
}

// A virtual pad with every button and axis of the common layout; its device index.
int plug_in()
{
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_DPAD_RIGHT + 1;
    desc.name = "probe pad";
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    if (index < 0) {
        std::fprintf(stderr, "SDL_JoystickAttachVirtualEx: %s\n", SDL_GetError());
        return index;
    }
    // Its triggers at rest.
    if (SDL_Joystick* pad = SDL_JoystickOpen(index)) {
        SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERLEFT, -32768);
        SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -32768);
        SDL_JoystickUpdate();
        SDL_JoystickClose(pad);
    }
    return index;
}

} // namespace

int main()
{
    rt::window_open(0, 0, 0, 64, 48, "probe sdl pads", rt::WINDOW_CENTRED | rt::WINDOW_TITLE_BAR);
    rt::screen_open_windowed(rt::window_handle(0), 0, 0, 64, 48, 1, 0, 0);
    check(rt::pad_init() != 0, "pad_init starts the pads");
    next_frame();
    check(rt::pad_count() == 0, "no pad before one is plugged in");

    const int first_index = plug_in();
    check(first_index >= 0, "a virtual pad is attached");
    SDL_Joystick* first = SDL_JoystickOpen(first_index);
    check(first != nullptr, "the virtual pad opens");
    next_frame();
    check(rt::pad_count() == 1 && rt::pad_connected(0), "the plugged-in pad is pad 0");

    SDL_JoystickSetVirtualButton(first, SDL_CONTROLLER_BUTTON_A, 1);
    next_frame();
    check(rt::pad_button(0, rt::PAD_A) && rt::pad_button_pressed(0, rt::PAD_A), "A held and pressed");
    next_frame();
    check(rt::pad_button(0, rt::PAD_A) && !rt::pad_button_pressed(0, rt::PAD_A), "A held, pressed no more");
    SDL_JoystickSetVirtualButton(first, SDL_CONTROLLER_BUTTON_A, 0);
    next_frame();
    check(!rt::pad_button(0, rt::PAD_A) && rt::pad_button_released(0, rt::PAD_A), "A let go");

    // Down and up again before the next snapshot: seen once all the same.
    SDL_JoystickSetVirtualButton(first, SDL_CONTROLLER_BUTTON_DPAD_LEFT, 1);
    SDL_JoystickUpdate();
    SDL_JoystickSetVirtualButton(first, SDL_CONTROLLER_BUTTON_DPAD_LEFT, 0);
    next_frame();
    check(rt::pad_button(0, rt::PAD_LEFT) && rt::pad_button_pressed(0, rt::PAD_LEFT), "a press shorter than a frame");
    next_frame();
    check(rt::pad_button_released(0, rt::PAD_LEFT), "... and let go in the next snapshot");

    SDL_JoystickSetVirtualAxis(first, SDL_CONTROLLER_AXIS_LEFTX, 3000);
    SDL_JoystickSetVirtualAxis(first, SDL_CONTROLLER_AXIS_LEFTY, -3000);
    // A trigger's whole travel is the joystick axis's: -32768 at rest, 32767 pulled home.
    SDL_JoystickSetVirtualAxis(first, SDL_CONTROLLER_AXIS_TRIGGERLEFT, -32768 + 2 * 2000);
    next_frame();
    print_axes();
    check(rt::pad_axis(0, rt::PAD_LEFT_X) == 0 && rt::pad_axis(0, rt::PAD_LEFT_Y) == 0 &&
              rt::pad_axis(0, rt::PAD_LEFT_TRIGGER) == 0,
          "inside the dead zones the stick and trigger read 0");
    SDL_JoystickSetVirtualAxis(first, SDL_CONTROLLER_AXIS_LEFTX, 32767);
    SDL_JoystickSetVirtualAxis(first, SDL_CONTROLLER_AXIS_LEFTY, 0);
    SDL_JoystickSetVirtualAxis(first, SDL_CONTROLLER_AXIS_RIGHTY, -16384);
    SDL_JoystickSetVirtualAxis(first, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    next_frame();
    print_axes();
    check(rt::pad_axis(0, rt::PAD_LEFT_X) == 1000 && rt::pad_axis(0, rt::PAD_LEFT_Y) == 0 &&
              rt::pad_axis(0, rt::PAD_RIGHT_Y) == -375 && rt::pad_axis(0, rt::PAD_RIGHT_TRIGGER) == 1000,
          "full right, half up and a trigger pulled home");

    const int second_index = plug_in();
    next_frame();
    check(second_index >= 0 && rt::pad_count() == 2 && rt::pad_connected(1), "a second pad is pad 1");
    SDL_JoystickClose(first);
    SDL_JoystickDetachVirtual(first_index);
    next_frame();
    check(rt::pad_count() == 1 && !rt::pad_connected(0) && rt::pad_connected(1) &&
              rt::pad_axis(0, rt::PAD_LEFT_X) == 0,
          "pad 0 unplugged: pad 1 keeps its number");
    plug_in();
    next_frame();
    check(rt::pad_count() == 2 && rt::pad_connected(0), "a pad plugged in again takes the free number 0");

    std::printf("type now\n");
    std::fflush(stdout);
    std::string typed;
    const std::string wanted = "a\xc3\xa9\xe2\x82\xac";
    for (int frame = 0; frame < 60 * 15 && typed.size() < wanted.size(); ++frame) {
        next_frame();
        typed += rt::key_text();
    }
    check(typed == wanted, ("the text typed reads \"a\xc3\xa9\xe2\x82\xac\", not \"" + typed + "\"").c_str());
    std::printf("all %d checks passed\n", checks_passed);
    return 0;
}
