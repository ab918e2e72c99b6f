/*
 * Turns SDL's controller events into the numbered pads of the raw input. An added device is opened
 * and given a slot, and later events find that slot by SDL's instance id. The slot index is the
 * pad number used in the raw input, so both sides must be connected and disconnected together.
 * Each slot also keeps raw axis readings, because a stick is computed from two axes while an event
 * brings one.
 */
#include "backend/sdl_pads.h"

namespace rt::backend {
namespace {

// SDL's buttons and axes come in the runtime's order.
static_assert(SDL_CONTROLLER_BUTTON_A == PAD_A && SDL_CONTROLLER_BUTTON_GUIDE == PAD_GUIDE &&
              SDL_CONTROLLER_BUTTON_LEFTSHOULDER == PAD_LEFT_SHOULDER && SDL_CONTROLLER_BUTTON_DPAD_RIGHT == PAD_RIGHT);
// Button and axis numbers from SDL are used as the runtime's own without a table, so a change of
// order must stop the build.
static_assert(SDL_CONTROLLER_AXIS_LEFTX == PAD_LEFT_X && SDL_CONTROLLER_AXIS_RIGHTY == PAD_RIGHT_Y &&
              SDL_CONTROLLER_AXIS_TRIGGERRIGHT == PAD_RIGHT_TRIGGER);

// Extra mappings a player may put beside the program.
constexpr const char* MAPPINGS_FILE = "gamecontrollerdb.txt";

} // namespace

void SdlPads::stop()
{
    // Controllers are closed while the subsystem still runs; quitting it first would leave their
    // pointers dangling.
    for (Pad& pad : pads_)
        if (pad.controller)
            SDL_GameControllerClose(pad.controller);
    pads_ = {};
    if (started_)
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    started_ = false;
}

bool SdlPads::start()
{
    if (started_)
        return true;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        return false;
    // The file is optional, and nothing fails without it. The 1 hands the stream to SDL, which
    // closes it after reading.
    if (SDL_RWops* file = SDL_RWFromFile(MAPPINGS_FILE, "rb"))
        SDL_GameControllerAddMappingsFromRW(file, 1);
    started_ = true;
    return true;
}

bool SdlPads::handle(const SDL_Event& e, RawInput& in)
{
    switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED:
        // For this event SDL gives a device index, while the other controller events carry an
        // instance id. The two must not be mixed.
        add(e.cdevice.which, in);
        return true;
    case SDL_CONTROLLERDEVICEREMOVED:
        remove(e.cdevice.which, in);
        return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        if (e.cbutton.button < PAD_BUTTONS)
            pad_set_button(in.pads, number(e.cbutton.which), e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN);
        return true;
    case SDL_CONTROLLERAXISMOTION:
        axis(number(e.caxis.which), e.caxis.axis, e.caxis.value, in);
        return true;
    case SDL_CONTROLLERDEVICEREMAPPED:
        return true;
    default:
        return false;
    }
}

void SdlPads::add(int device_index, RawInput& in)
{
    SDL_GameController* controller = SDL_GameControllerOpen(device_index);
    if (!controller)
        return;
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    // A pad open already (met at the start and as an event) is opened once.
    const int p = number(id) >= 0 ? -1 : pad_free_number(in.pads);
    // Opening a device twice gives the same controller with a raised count, so this close takes
    // back only the extra one and leaves the pad in use.
    if (p < 0) {
        SDL_GameControllerClose(controller);
        return;
    }
    // The slot is filled before the axes are read, since axis() stores its readings there.
    pads_[static_cast<std::size_t>(p)] = Pad{controller, id, {}};
    pad_connect(in.pads, p);
    // What is held as it arrives reads at once; later changes come as events.
    for (int b = 0; b < PAD_BUTTONS; ++b)
        if (SDL_GameControllerGetButton(controller, static_cast<SDL_GameControllerButton>(b)))
            pad_set_button(in.pads, p, b, true);
    // The first axis of a stick is worked out with its partner still at 0; the second then
    // computes both again from real readings.
    for (int a = 0; a < PAD_AXES; ++a)
        axis(p, a, SDL_GameControllerGetAxis(controller, static_cast<SDL_GameControllerAxis>(a)), in);
}

void SdlPads::remove(SDL_JoystickID id, RawInput& in)
{
    // A device that got no slot has nothing to close or disconnect.
    const int p = number(id);
    if (p < 0)
        return;
    SDL_GameControllerClose(pads_[static_cast<std::size_t>(p)].controller);
    pads_[static_cast<std::size_t>(p)] = Pad{};
    pad_disconnect(in.pads, p);
}

// Stores the raw reading, then updates the trigger or the whole stick it belongs to. An unknown
// device comes in as -1 and is ignored.
void SdlPads::axis(int p, int a, int value, RawInput& in)
{
    if (p < 0 || a < 0 || a >= PAD_AXES)
        return;
    auto& device = pads_[static_cast<std::size_t>(p)].device_axes;
    device[static_cast<std::size_t>(a)] = value;
    if (a == PAD_LEFT_TRIGGER || a == PAD_RIGHT_TRIGGER) {
        pad_set_axis(in.pads, p, a, pad_trigger_from_device(value));
        return;
    }
    // A stick's dead zone is round: both of its axes are worked out together.
    const int first = a - a % 2;
    int x = 0, y = 0;
    // Axes pair as 0 with 1 and 2 with 3, so a change of axis 3 gives first = 2 and uses the last
    // reading of axis 2.
    pad_stick_from_device(device[static_cast<std::size_t>(first)], device[static_cast<std::size_t>(first + 1)], x, y);
    pad_set_axis(in.pads, p, first, x);
    pad_set_axis(in.pads, p, first + 1, y);
}

int SdlPads::number(SDL_JoystickID id) const
{
    // The controller is checked too, because an empty slot holds the id -1 and must not match it.
    for (int p = 0; p < PAD_LIMIT; ++p)
        if (pads_[static_cast<std::size_t>(p)].controller && pads_[static_cast<std::size_t>(p)].id == id)
            return p;
    return -1;
}

} // namespace rt::backend
