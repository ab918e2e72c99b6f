/*
 * Escapes text byte by byte in one pass; max counts input bytes, so the result can be four times
 * as long, plus the dots.
 */
#include "common/echo.h"

namespace rt::common {

std::string echoed(std::string_view text, std::size_t max)
{
    static const char hex[] = "0123456789abcdef";
    std::string out;
    const std::size_t shown = text.size() < max ? text.size() : max;
    out.reserve(shown + 3);
    for (std::size_t i = 0; i < shown; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\\') {
            out += "\\\\";
        } else if (c < 0x20 || c >= 0x7f) {
            out += "\\x";
            // High digit first: 0x1b gives hex[1] and hex[11], written \x1b.
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    if (shown < text.size())
        out += "...";
    return out;
}

} // namespace rt::common
