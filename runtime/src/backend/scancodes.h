// SDL scan codes to the DirectInput key numbers that programs use.
#pragma once

#include <SDL.h>

namespace rt::backend {

// The DirectInput number of an SDL scan code, 0 for a key without one.
int directinput_key(SDL_Scancode code);

} // namespace rt::backend
