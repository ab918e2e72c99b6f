/*
 * Turns the pad and text lines of the input script into events, and writes text back in the quoted
 * form that a text line takes. The pad parser works on words split beforehand, while the text
 * parser takes the raw line, because blanks and # inside the quotes belong to the text. Both build
 * their event locally and add it to the script as the last step, so a refused line leaves the
 * script unchanged. An empty result means success; otherwise it is the message to show, without a
 * line number.
 */
#include "backend/script_pads.h"
#include "backend/pad_input.h"
#include "common/echo.h"

#include <charconv>
#include <cstdio>

namespace rt::backend {
namespace {

std::string quoted(std::string_view word) { return "'" + common::echoed(word) + "'"; }

// std::from_chars accepts a minus but no plus, so a leading plus is stepped over first. An empty
// word, a lone "+", trailing characters as in "12x" and values outside low to high all fail, and
// out is then left untouched.
bool whole_number(std::string_view word, int low, int high, int& out)
{
    const char* first = word.data();
    const char* last = word.data() + word.size();
    if (first != last && *first == '+')
        ++first;
    long long v = 0;
    auto [end, ec] = std::from_chars(first, last, v);
    if (first == last || ec != std::errc() || end != last || v < low || v > high)
        return false;
    out = static_cast<int>(v);
    return true;
}

template <class NameOf>
std::string name_list(int count, NameOf name_of)
{
    std::string names;
    for (int i = 0; i < count; ++i)
        names += (i ? ", " : "") + std::string(name_of(i));
    return names;
}

// Gives -1 for a character that is no hex digit, which parse_text_line tests for; 'c' gives 12.
int hex_digit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

// Takes an unsigned char so that UTF-8 bytes from 0x80 up do not turn negative and pass for
// control bytes.
bool is_control(unsigned char c) { return c < 0x20 || c == 0x7f; }

} // namespace

// count may be larger than the number of words kept in args, so each action checks it before
// reading args[2] or args[3].
std::string parse_pad_line(long long frame, const std::string_view* args, std::size_t count, Script& out)
{
    if (count < 2)
        return "pad: expected 'pad P connect', 'pad P disconnect', 'pad P button NAME down|up' or 'pad P axis NAME V'";
    ScriptEvent e{};
    if (!whole_number(args[0], 0, PAD_LIMIT - 1, e.a))
        return "pad: the pad number must be from 0 to " + std::to_string(PAD_LIMIT - 1) + ", not " + quoted(args[0]);
    const std::string_view action = args[1];
    if (action == "connect" || action == "disconnect") {
        if (count != 2)
            return "pad " + std::string(action) + ": expected nothing after " + std::string(action);
        e.kind = action == "connect" ? ScriptEvent::Kind::pad_connect : ScriptEvent::Kind::pad_disconnect;
    } else if (action == "button") {
        if (count != 4)
            return "pad button: expected 'pad P button NAME down' or 'pad P button NAME up'";
        e.b = pad_button_by_name(args[2]);
        if (e.b < 0)
            return "pad button: expected one of " + name_list(PAD_BUTTONS, pad_button_name) + ", not " +
                   quoted(args[2]);
        if (args[3] != "down" && args[3] != "up")
            return "pad button: expected down or up, not " + quoted(args[3]);
        e.kind = ScriptEvent::Kind::pad_button;
        e.c = args[3] == "down";
    } else if (action == "axis") {
        if (count != 4)
            return "pad axis: expected 'pad P axis NAME V'";
        e.b = pad_axis_by_name(args[2]);
        if (e.b < 0)
            return "pad axis: expected one of " + name_list(PAD_AXES, pad_axis_name) + ", not " + quoted(args[2]);
        // The lower bound depends on the axis, so the name has to be resolved before the value can
        // be checked.
        const int low = pad_axis_minimum(e.b);
        if (!whole_number(args[3], low, 1000, e.c))
            return "pad axis: " + std::string(args[2]) + " takes a whole number from " + std::to_string(low) +
                   " to 1000, not " + quoted(args[3]);
        e.kind = ScriptEvent::Kind::pad_axis;
    } else {
        return "pad: expected connect, disconnect, button or axis, not " + quoted(action);
    }
    out.emplace(frame, e);
    return {};
}

std::string parse_text_line(long long frame, std::string_view line, Script& out)
{
    // Past the frame number and the verb.
    std::size_t i = 0;
    for (int word = 0; word < 2; ++word) {
        while (i < line.size() && is_blank(line[i]))
            ++i;
        while (i < line.size() && !is_blank(line[i]))
            ++i;
    }
    while (i < line.size() && is_blank(line[i]))
        ++i;
    if (i == line.size() || line[i] != '"')
        return "text: expected a double-quoted string after text";
    ScriptEvent e{};
    e.kind = ScriptEvent::Kind::text;
    // Starts just past the opening quote and leaves i on the closing one. An escaped quote never
    // reaches the closing test, because the escape branch steps over it.
    for (++i;; ++i) {
        if (i == line.size())
            return "text: the string has no closing quote";
        const char c = line[i];
        if (c == '"')
            break;
        if (is_control(static_cast<unsigned char>(c))) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", static_cast<unsigned char>(c));
            return std::string("text: a control byte in the string: write it as ") + hex;
        }
        if (c != '\\') {
            e.text += c;
            continue;
        }
        // A backslash at the very end of the line gives '\0' here and so ends up as an unknown
        // escape, without reading past the line.
        const char next = i + 1 < line.size() ? line[i + 1] : '\0';
        if (next == '"' || next == '\\') {
            e.text += next;
            ++i;
        } else if (next == 'x') {
            const int high = i + 2 < line.size() ? hex_digit(line[i + 2]) : -1;
            const int low = i + 3 < line.size() ? hex_digit(line[i + 3]) : -1;
            if (high < 0 || low < 0)
                return "text: \\x takes two hex digits, as in \\x23";
            // For \x41 this is 4 * 16 + 1 = 65, the letter A. Adding 3 here and 1 in the loop
            // passes all four characters of the escape.
            e.text += static_cast<char>(high * 16 + low);
            i += 3;
        } else {
            return "text: unknown escape " + quoted(line.substr(i, 2)) + " (\\\", \\\\ or \\xNN)";
        }
    }
    for (++i; i < line.size() && is_blank(line[i]);)
        ++i;
    if (i < line.size() && line[i] != '#')
        return "text: expected nothing but a comment after the closing quote, not " + quoted(line.substr(i));
    out.emplace(frame, std::move(e));
    return {};
}

// The inverse of the unescaping in parse_text_line: a newline becomes \x0a and a quote \", while
// bytes from 0x80 up pass through, so UTF-8 stays readable.
std::string quoted_text(std::string_view text)
{
    std::string q = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') {
            q += '\\';
            q += c;
        } else if (is_control(static_cast<unsigned char>(c))) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", static_cast<unsigned char>(c));
            q += hex;
        } else {
            q += c;
        }
    }
    return q + "\"";
}

} // namespace rt::backend
