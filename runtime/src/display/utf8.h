// Reading the UTF-8 of texts: well-formed sequences give their code point,
// every other byte stands for itself (as a Latin-1 character would).
#pragma once

#include <cstddef>
#include <string_view>

namespace rt::display {

// Calls f(code) for each character of s.
template <class F>
void for_each_code_point(std::string_view s, F f)
{
    const std::size_t n = s.size();
    std::size_t i = 0;
    while (i < n) {
        const unsigned char b0 = static_cast<unsigned char>(s[i]);
        std::size_t len = 0;
        unsigned code = 0;
        if (b0 >= 0xC2 && b0 <= 0xDF) {
            len = 2;
            code = b0 & 0x1Fu;
        } else if (b0 >= 0xE0 && b0 <= 0xEF) {
            len = 3;
            code = b0 & 0x0Fu;
        } else if (b0 >= 0xF0 && b0 <= 0xF4) {
            len = 4;
            code = b0 & 0x07u;
        }
        bool formed = len > 0 && i + len <= n;
        for (std::size_t k = 1; formed && k < len; ++k) {
            const unsigned char b = static_cast<unsigned char>(s[i + k]);
            formed = (b & 0xC0u) == 0x80u;
            code = (code << 6) | (b & 0x3Fu);
        }
        // Overlong forms, surrogates and code points past U+10FFFF are not well formed.
        if (formed && ((len == 3 && (code < 0x800 || (code >= 0xD800 && code <= 0xDFFF))) ||
                       (len == 4 && (code < 0x10000 || code > 0x10FFFF))))
            formed = false;
        if (formed) {
            f(code);
            i += len;
        } else {
            f(static_cast<unsigned>(b0));
            ++i;
        }
    }
}

} // namespace rt::display
