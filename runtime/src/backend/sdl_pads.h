// The sdl backend's game pads: SDL's game controller API, which names a
// device's buttons and axes in the common layout through its mapping
// database (SDL's own, SDL_GAMECONTROLLERCONFIG, and a gamecontrollerdb.txt
// in the working folder). Pads plugged in or out while the program runs
// arrive as events; a new pad takes the lowest free number.
#pragma once

#include "backend/backend.h"

#include <SDL.h>

#include <array>

namespace rt::backend {

class SdlPads {
public:
    SdlPads() = default;
    SdlPads(const SdlPads&) = delete;
    SdlPads& operator=(const SdlPads&) = delete;
    ~SdlPads() { stop(); }

    // Starts SDL's game controllers; the pads already there arrive as events.
    bool start();
    // Closes every pad and SDL's game controllers; called before SDL_Quit.
    void stop();
    // Applies a controller event to the raw pads; false for any other event.
    bool handle(const SDL_Event& e, RawInput& in);

private:
    struct Pad {
        SDL_GameController* controller = nullptr;
        SDL_JoystickID id = -1;
        std::array<int, PAD_AXES> device_axes{}; // the last reading of each axis
    };
    void add(int device_index, RawInput& in);
    void remove(SDL_JoystickID id, RawInput& in);
    void axis(int p, int a, int value, RawInput& in);
    // The number of the open pad with this instance id, -1 for none.
    int number(SDL_JoystickID id) const;

    bool started_ = false;
    std::array<Pad, PAD_LIMIT> pads_{};
};

} // namespace rt::backend
