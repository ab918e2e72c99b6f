// The headless input script: one event a line, "N VERB ARGS", applied to the
// raw input at the start of frame N. The text is read in one pass, without
// copying it; a UTF-8 byte-order mark before the first line is skipped.
#include "backend/script.h"
#include "backend/script_file.h"
#include "backend/script_pads.h"
#include "common/echo.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace rt::backend {
namespace {

using common::echoed;

// Prints "file:line: what" and ends the process with status 2. The second argument brings its own
// line number. _Exit runs no destructors or exit handlers, hence the explicit flush before it.
[[noreturn]] void script_failure(const std::string& file, const std::string& where_and_what)
{
    std::fprintf(stderr, "%s:%s\n", echoed(file, common::MAX_ECHOED_PATH).c_str(), where_and_what.c_str());
    std::fflush(stderr);
    std::_Exit(2);
}

// Frames a script can name: enough for years of frames, and frame + 1 (a tap's
// release) never overflows.
constexpr long long MAX_SCRIPT_FRAME = 2147483647;

// A line's words; a line with more words than any verb takes is only counted.
struct Words {
    static constexpr std::size_t KEPT = 6;
    std::array<std::string_view, KEPT> word{};
    std::size_t count = 0;
    std::string_view line; // the whole line, its comment not cut: a text line's string may hold '#'
    // The index must stay below KEPT. A word the line does not have reads as an empty view, while
    // count tells how many there really were.
    std::string_view operator[](std::size_t i) const { return word[i]; }
};

// Counting '\r' as blank lets lines that end in CR LF parse like the others.
bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

// The words are views into the line, so they hold only as long as the script's text does.
Words split_words(std::string_view line)
{
    Words w;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && is_blank(line[i]))
            ++i;
        const std::size_t start = i;
        while (i < line.size() && !is_blank(line[i]))
            ++i;
        // Blanks at the end of a line leave start at the end too, and no empty word is counted.
        if (i > start) {
            if (w.count < Words::KEPT)
                w.word[w.count] = line.substr(start, i - start);
            ++w.count;
        }
    }
    return w;
}

// A word inside quotes in an error line.
std::string quoted(std::string_view word) { return "'" + echoed(word) + "'"; }

bool to_int(std::string_view word, long long& out)
{
    const char* first = word.data();
    const char* last = word.data() + word.size();
    // from_chars takes a minus sign but no plus sign, so a leading plus is stepped over here.
    if (first != last && *first == '+')
        ++first;
    auto [end, ec] = std::from_chars(first, last, out);
    // The whole word must be used up: "12x" stops early and is refused, as are an empty word, a
    // lone "+" and a number too large for long long.
    return first != last && ec == std::errc() && end == last;
}

bool to_int32(std::string_view word, int& out)
{
    long long v = 0;
    if (!to_int(word, v) || v < -2147483647LL - 1 || v > 2147483647LL)
        return false;
    out = static_cast<int>(v);
    return true;
}

// Parses one line; "" when it is good, otherwise what is wrong.
std::string parse_line(const Words& w, Script& out)
{
    // The caller passes no line without words, so the first word exists. An event is stored only
    // after its line's checks have passed.
    long long frame = 0;
    if (!to_int(w[0], frame) || frame < 1 || frame > MAX_SCRIPT_FRAME)
        return "frame number must be a whole number from 1 to " + std::to_string(MAX_SCRIPT_FRAME) + ", not " +
               quoted(w[0]);
    if (w.count < 2)
        return "missing verb after the frame number";
    const std::string verb = echoed(w[1]);
    const std::size_t args = w.count - 2;
    // Gives "" when the number of arguments is right, so the checks of a verb can be chained and
    // the first message that is not empty is returned.
    auto want = [&](std::size_t n, const char* usage) -> std::string {
        return args == n ? std::string() : verb + ": expected " + usage;
    };
    auto key_code = [&](std::string_view word, int& k) -> std::string {
        // The range matters beyond the message: the headless backend indexes its 256 keys with
        // this number without checking it again.
        if (!to_int32(word, k) || k < 0 || k > 255)
            return verb + ": key must be a scan code from 0 to 255, not " + quoted(word);
        return {};
    };
    ScriptEvent e{};
    std::string err;
    if (verb == "key") {
        // The count is checked first, and || stops there if it is wrong, so a missing key is
        // reported as wrong usage and not as a bad number.
        if (!(err = want(2, "'key K down' or 'key K up'")).empty() || !(err = key_code(w[2], e.a)).empty())
            return err;
        if (w[3] != "down" && w[3] != "up")
            return "key: expected down or up, not " + quoted(w[3]);
        e.kind = ScriptEvent::Kind::key;
        e.b = w[3] == "down";
        out.emplace(frame, e);
    } else if (verb == "tap") {
        if (!(err = want(1, "'tap K'")).empty() || !(err = key_code(w[2], e.a)).empty())
            return err;
        // A tap becomes two key events: "5 tap 30" presses key 30 in frame 5 and releases it in
        // frame 6.
        e.kind = ScriptEvent::Kind::key;
        e.b = 1;
        out.emplace(frame, e);
        e.b = 0;
        out.emplace(frame + 1, e);
    } else if (verb == "mouse" || verb == "move") {
        if (!(err = want(2, verb == "mouse" ? "'mouse X Y'" : "'move DX DY'")).empty())
            return err;
        if (!to_int32(w[2], e.a) || !to_int32(w[3], e.b))
            return verb + ": expected two whole numbers, not '" + echoed(w[2]) + " " + echoed(w[3]) + "'";
        // Both verbs carry two numbers and differ only in kind: mouse gives a position, move a
        // distance from the present one.
        e.kind = verb == "mouse" ? ScriptEvent::Kind::mouse : ScriptEvent::Kind::move;
        out.emplace(frame, e);
    } else if (verb == "button") {
        if (!(err = want(2, "'button B down' or 'button B up'")).empty())
            return err;
        // Buttons count from 1 and index arrays of four directly when the event is applied, so 0
        // and 4 must not get through.
        if (!to_int32(w[2], e.a) || e.a < 1 || e.a > 3)
            return "button: expected 1 (left), 2 (right) or 3 (middle), not " + quoted(w[2]);
        if (w[3] != "down" && w[3] != "up")
            return "button: expected down or up, not " + quoted(w[3]);
        e.kind = ScriptEvent::Kind::button;
        e.b = w[3] == "down";
        out.emplace(frame, e);
    } else if (verb == "wheel") {
        if (!(err = want(1, "'wheel N'")).empty())
            return err;
        if (!to_int32(w[2], e.a))
            return "wheel: expected a whole number of notches, not " + quoted(w[2]);
        e.kind = ScriptEvent::Kind::wheel;
        out.emplace(frame, e);
    } else if (verb == "close") {
        if (!(err = want(0, "no arguments after close")).empty())
            return err;
        e.kind = ScriptEvent::Kind::close;
        out.emplace(frame, e);
    } else if (verb == "pointer") {
        if (!(err = want(2, "'pointer X Y'")).empty())
            return err;
        if (!to_int32(w[2], e.a) || !to_int32(w[3], e.b))
            return "pointer: expected two whole numbers, not '" + echoed(w[2]) + " " + echoed(w[3]) + "'";
        // Unlike mouse, pointer adds no movement when applied: going from x 100 to 150, mouse adds
        // 50 to moved_x and pointer adds nothing.
        e.kind = ScriptEvent::Kind::pointer;
        out.emplace(frame, e);
    } else if (verb == "time") {
        if (!(err = want(1, "'time MS'")).empty())
            return err;
        if (!to_int32(w[2], e.a) || e.a < 0)
            return "time: expected milliseconds from 0 to 2147483647, not " + quoted(w[2]);
        // The headless clock reads this value in the named frame and runs on from it: after "61
        // time 5000", frame 121 reads 6000.
        e.kind = ScriptEvent::Kind::time;
        out.emplace(frame, e);
    } else if (verb == "seed") {
        long long seed = 0;
        if (!(err = want(1, "'seed S'")).empty())
            return err;
        // Seeds use the full unsigned 32-bit range, so they are read as long long; to_int32 would
        // refuse the upper half.
        if (!to_int(w[2], seed) || seed < 0 || seed > 0xFFFFFFFFLL)
            return "seed: expected a whole number from 0 to 4294967295, not " + quoted(w[2]);
        e.kind = ScriptEvent::Kind::seed;
        // Seeds above 2147483647 are held as negative numbers, and the cast back to unsigned
        // restores them: 4294967295 is stored as -1.
        e.a = static_cast<int>(static_cast<std::uint32_t>(seed));
        out.emplace(frame, e);
    } else if (verb == "pad") {
        // The pointer starts at the first argument, with four kept words from there on. args may
        // be larger than that, so it has to be checked before the words are read.
        return parse_pad_line(frame, w.word.data() + 2, args, out);
    } else if (verb == "text") {
        // The uncut line is passed on because the words have lost the spacing and anything after a
        // '#'.
        return parse_text_line(frame, w.line, out);
    } else if (verb == "end") {
        if (!(err = want(0, "no arguments after end")).empty())
            return err;
        e.kind = ScriptEvent::Kind::end;
        out.emplace(frame, e);
    } else {
        return "unknown verb '" + verb + "' (key, tap, mouse, move, pointer, button, wheel, pad, text, close, time, seed, end)";
    }
    return {};
}

} // namespace

// Stops at the first bad line, with error set to its number and the reason. Events from the lines
// before it stay in out.
bool parse_script(std::string_view text, Script& out, std::string& error)
{
    // Left in place, the mark would stick to the first word and keep it from reading as a frame
    // number.
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    long long number = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        const std::string_view whole = line;
        // The last line may lack a newline; then everything left is taken and the loop ends.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        // Blank and comment lines count too, so the number in a message matches what an editor
        // shows.
        ++number;
        // Cutting the comment before the split leaves a line that is only a comment with no words,
        // and it is skipped below.
        if (std::size_t hash = line.find('#'); hash != std::string_view::npos)
            line = line.substr(0, hash);
        Words w = split_words(line);
        w.line = whole;
        if (w.count == 0)
            continue;
        std::string what = parse_line(w, out);
        if (!what.empty()) {
            error = std::to_string(number) + ": " + what;
            return false;
        }
    }
    return true;
}

Script read_script(const std::string& path)
{
    std::string text, why;
    if (!read_script_file(path, text, why))
        script_failure(path, "0: cannot read the script: " + why);
    Script script;
    std::string error;
    // A bad script ends the process here, so a caller never gets one that was read only in part.
    if (!parse_script(text, script, error))
        script_failure(path, error);
    return script;
}

} // namespace rt::backend
