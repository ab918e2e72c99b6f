// The input script of the headless backend: one event a line, "N VERB ARGS",
// applied to the raw input at the start of frame N.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace rt::backend {

// One change of the input script, applied at the start of its frame.
struct ScriptEvent {
    enum class Kind {
        key, mouse, move, button, wheel, close, pointer, time, seed, end,
        pad_connect, pad_disconnect, pad_button, pad_axis, text
    } kind;
    int a = 0; // key, x, dx, button, notches, pointer x, milliseconds, seed (its 32 bits), pad
    int b = 0; // down(1)/up(0), y, dy, pointer y, pad button or axis
    int c = 0; // a pad button down(1)/up(0), a pad axis's value
    std::string text; // the UTF-8 bytes a text line types
};
// Events by frame; lines of one frame keep file order.
using Script = std::multimap<long long, ScriptEvent>;

// Parses script text; on a bad line, false with "LINE: what is wrong" in error.
bool parse_script(std::string_view text, Script& out, std::string& error);

// Reads and parses the script file; where it cannot be read or a line does
// not parse, the process ends with exit code 2 and "FILE:LINE: what is wrong".
Script read_script(const std::string& path);

} // namespace rt::backend
