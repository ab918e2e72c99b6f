// Text from outside (a script word, a setting's value, a path) as it is shown
// inside one line of an error message.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace rt::common {

// At most max bytes of text, then "..." if it was longer; a backslash, a
// control byte and any byte outside ASCII are written as \\ and \xNN, so the
// line stays one line and nothing in it reaches the terminal as a command.
std::string echoed(std::string_view text, std::size_t max = 40);
// Paths are shown longer than words.
constexpr std::size_t MAX_ECHOED_PATH = 256;

} // namespace rt::common
