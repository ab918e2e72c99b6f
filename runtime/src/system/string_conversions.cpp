// Text conversions: fields of a separated line and the leading numbers of a
// text, read the same way everywhere (no locale).
#include "system/system.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace rt {
namespace {

// Index of the first character after the leading blanks and tabs.
std::size_t skip_blanks(const std::string& s)
{
    std::size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t'))
        ++i;
    return i;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

} // namespace

std::string string_field(const std::string& s, int k, const std::string& sep)
{
    if (k < 1)
        return {};
    if (sep.empty())
        return k == 1 ? s : std::string();
    std::size_t start = 0;
    for (int field = 1; field < k; ++field) {
        std::size_t at = s.find(sep, start);
        if (at == std::string::npos)
            return {};
        start = at + sep.size();
    }
    std::size_t end = s.find(sep, start);
    return s.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

int string_to_int(const std::string& s)
{
    std::size_t i = skip_blanks(s);
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        negative = s[i++] == '-';
    // Accumulated as a negative number, whose range holds INT_MIN.
    long long value = 0;
    for (; i < s.size() && is_digit(s[i]); ++i) {
        value = value * 10 - (s[i] - '0');
        if (value < INT_MIN)
            return negative ? INT_MIN : INT_MAX;
    }
    if (negative)
        return static_cast<int>(value);
    return value < -static_cast<long long>(INT_MAX) ? INT_MAX : static_cast<int>(-value);
}

float string_to_float(const std::string& s)
{
    std::size_t i = skip_blanks(s);
    std::size_t start = i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        ++i;
    bool negative = start < s.size() && s[start] == '-';
    std::size_t digits_from = i;
    while (i < s.size() && is_digit(s[i]))
        ++i;
    std::size_t whole_digits = i - digits_from;
    std::size_t fraction_digits = 0;
    if (i < s.size() && s[i] == '.') {
        std::size_t j = i + 1;
        while (j < s.size() && is_digit(s[j]))
            ++j;
        fraction_digits = j - i - 1;
        if (whole_digits + fraction_digits > 0)
            i = j;
    }
    if (whole_digits + fraction_digits == 0)
        return 0.0f;
    // from_chars takes neither a plus sign nor a bare trailing point.
    std::string number(s, digits_from, i - digits_from);
    if (number.back() == '.')
        number.pop_back();
    if (number.front() == '.')
        number.insert(number.begin(), '0');
    float value = 0.0f;
#if defined(__cpp_lib_to_chars)
    auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value, std::chars_format::fixed);
    if (ec == std::errc::result_out_of_range) {
        // Too large when the whole part is not zero, otherwise too small.
        std::size_t point = number.find('.');
        std::string whole = number.substr(0, point);
        value = whole.find_first_not_of('0') != std::string::npos ? HUGE_VALF : 0.0f;
    }
    (void)end;
#else
    // A library without floating-point from_chars (libc++ on wasm): strtof rounds
    // to nearest the same way, gives HUGE_VALF for too large and 0 for too small,
    // and no program changes the C locale that would change its decimal point.
    value = std::strtof(number.c_str(), nullptr);
#endif
    return negative ? -value : value;
}

std::string int_to_string(int n) { return std::to_string(n); }

} // namespace rt
