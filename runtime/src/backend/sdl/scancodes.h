// SDL scan codes to the DirectInput key numbers that programs use.
#pragma once

#include <string>

namespace rt::backend {

// The DirectInput number of an SDL scan code, 0 for a key without one.
int directinput_key(int sdl_scancode);
// The same for the key SDL names so ("Left", "Keypad +"), 0 for none.
int directinput_key_named(const std::string& sdl_name);
// One past the largest SDL scan code.
int sdl_scancode_count();

} // namespace rt::backend
