// The input script's game pad and typed-text lines:
//   N pad P connect | disconnect | button NAME down|up | axis NAME V
//   N text "..."   (escapes \" \\ \xNN; a # inside the quotes is text)
#pragma once

#include "backend/script.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace rt::backend {

// The words after "pad" (count of them, the first four kept in args); "" when they are good (the event is added), otherwise what is wrong.
std::string parse_pad_line(long long frame, const std::string_view* args, std::size_t count, Script& out);
// A whole "N text ..." line, its comment not yet cut; "" when good, otherwise what is wrong.
std::string parse_text_line(long long frame, std::string_view line, Script& out);

// The text as the quoted string of a text line, every byte that needs it escaped.
std::string quoted_text(std::string_view text);

} // namespace rt::backend
