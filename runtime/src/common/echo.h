// Text from outside (a script word, a setting's value, a path) as it is shown
// inside one line of an error message.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace rt::common {

// At most max bytes of text (never half a character), then "..." if it was
// longer. Text shows as it is, backslashes and UTF-8 too; each byte of a
// control character, of an invisible one that could disguise the line
// (bidirectional controls, zero-width marks) and of malformed UTF-8 is
// written as \xNN, so the line stays one line and nothing in it reaches the
// terminal as a command.
std::string echoed(std::string_view text, std::size_t max = 40);
// Paths are shown longer than words.
constexpr std::size_t MAX_ECHOED_PATH = 256;

} // namespace rt::common
