#include "common/echo.h"

namespace rt::common {
namespace {

// The length of the UTF-8 sequence that starts at i and stands for a
// character worth showing as it is; 0 for a byte to escape: a control
// character (C0, DEL, C1), an invisible one that reorders or hides text
// (the bidirectional controls, zero-width marks, the byte-order mark), or a
// byte that does not begin a well-formed sequence.
std::size_t shown_sequence(std::string_view text, std::size_t i)
{
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c < 0x7f)
        return 1;
    std::size_t length = 0;
    char32_t code = 0;
    if (c >= 0xC2 && c <= 0xDF) {
        length = 2;
        code = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        length = 3;
        code = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        length = 4;
        code = c & 0x07;
    } else {
        return 0;
    }
    if (i + length > text.size())
        return 0;
    for (std::size_t k = 1; k < length; ++k) {
        const unsigned char next = static_cast<unsigned char>(text[i + k]);
        if ((next & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (next & 0x3F);
    }
    const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    const bool invisible = code < 0xA0 || code == 0xAD || (code >= 0x200B && code <= 0x200F) ||
                           (code >= 0x2028 && code <= 0x202E) || (code >= 0x2060 && code <= 0x206F) ||
                           code == 0xFEFF || code > 0x10FFFF;
    return overlong || surrogate || invisible ? 0 : length;
}

} // namespace

std::string echoed(std::string_view text, std::size_t max)
{
    static const char hex[] = "0123456789abcdef";
    std::string out;
    out.reserve((text.size() < max ? text.size() : max) + 3);
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t length = shown_sequence(text, i);
        if (i + (length ? length : 1) > max)
            break;
        if (length) {
            out.append(text.substr(i, length));
            i += length;
        } else {
            const unsigned char c = static_cast<unsigned char>(text[i++]);
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    if (i < text.size())
        out += "...";
    return out;
}

} // namespace rt::common
