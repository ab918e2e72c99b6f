// The headless input script: one event a line, "N VERB ARGS", applied to the
// raw input at the start of frame N.
#include "backend/script.h"

#include <sys/stat.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

namespace rt::backend {
namespace {

[[noreturn]] void script_failure(const std::string& file, const std::string& where_and_what)
{
    std::fprintf(stderr, "%s:%s\n", file.c_str(), where_and_what.c_str());
    std::fflush(stderr);
    std::_Exit(2);
}

bool to_int(const std::string& word, long long& out)
{
    const char* first = word.data();
    const char* last = word.data() + word.size();
    if (first != last && *first == '+')
        ++first;
    auto [end, ec] = std::from_chars(first, last, out);
    return first != last && ec == std::errc() && end == last;
}

bool to_int32(const std::string& word, int& out)
{
    long long v = 0;
    if (!to_int(word, v) || v < -2147483647LL - 1 || v > 2147483647LL)
        return false;
    out = static_cast<int>(v);
    return true;
}

// Parses one line; "" when it is good, otherwise what is wrong.
std::string parse_line(const std::vector<std::string>& w, Script& out)
{
    long long frame = 0;
    if (!to_int(w[0], frame) || frame < 1)
        return "frame number must be a whole number from 1, not '" + w[0] + "'";
    if (w.size() < 2)
        return "missing verb after the frame number";
    const std::string& verb = w[1];
    const std::size_t args = w.size() - 2;
    auto want = [&](std::size_t n, const char* usage) -> std::string {
        return args == n ? std::string() : verb + ": expected " + usage;
    };
    auto key_code = [&](const std::string& word, int& k) -> std::string {
        if (!to_int32(word, k) || k < 0 || k > 255)
            return verb + ": key must be a scan code from 0 to 255, not '" + word + "'";
        return {};
    };
    ScriptEvent e{};
    std::string err;
    if (verb == "key") {
        if (!(err = want(2, "'key K down' or 'key K up'")).empty() || !(err = key_code(w[2], e.a)).empty())
            return err;
        if (w[3] != "down" && w[3] != "up")
            return "key: expected down or up, not '" + w[3] + "'";
        e.kind = ScriptEvent::Kind::key;
        e.b = w[3] == "down";
        out.emplace(frame, e);
    } else if (verb == "tap") {
        if (!(err = want(1, "'tap K'")).empty() || !(err = key_code(w[2], e.a)).empty())
            return err;
        e.kind = ScriptEvent::Kind::key;
        e.b = 1;
        out.emplace(frame, e);
        e.b = 0;
        out.emplace(frame + 1, e);
    } else if (verb == "mouse" || verb == "move") {
        if (!(err = want(2, verb == "mouse" ? "'mouse X Y'" : "'move DX DY'")).empty())
            return err;
        if (!to_int32(w[2], e.a) || !to_int32(w[3], e.b))
            return verb + ": expected two whole numbers, not '" + w[2] + " " + w[3] + "'";
        e.kind = verb == "mouse" ? ScriptEvent::Kind::mouse : ScriptEvent::Kind::move;
        out.emplace(frame, e);
    } else if (verb == "button") {
        if (!(err = want(2, "'button B down' or 'button B up'")).empty())
            return err;
        if (!to_int32(w[2], e.a) || e.a < 1 || e.a > 3)
            return "button: expected 1 (left), 2 (right) or 3 (middle), not '" + w[2] + "'";
        if (w[3] != "down" && w[3] != "up")
            return "button: expected down or up, not '" + w[3] + "'";
        e.kind = ScriptEvent::Kind::button;
        e.b = w[3] == "down";
        out.emplace(frame, e);
    } else if (verb == "wheel") {
        if (!(err = want(1, "'wheel N'")).empty())
            return err;
        if (!to_int32(w[2], e.a))
            return "wheel: expected a whole number of notches, not '" + w[2] + "'";
        e.kind = ScriptEvent::Kind::wheel;
        out.emplace(frame, e);
    } else if (verb == "close") {
        if (!(err = want(0, "no arguments after close")).empty())
            return err;
        e.kind = ScriptEvent::Kind::close;
        out.emplace(frame, e);
    } else {
        return "unknown verb '" + verb + "' (key, tap, mouse, move, button, wheel, close)";
    }
    return {};
}

} // namespace

bool parse_script(const std::string& text, Script& out, std::string& error)
{
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        if (std::size_t hash = line.find('#'); hash != std::string::npos)
            line.erase(hash);
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string word; words >> word;)
            w.push_back(word);
        if (w.empty())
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
    struct stat st;
    if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
        script_failure(path, "0: cannot read the script: it is a folder");
    std::ifstream in(path, std::ios::binary);
    if (!in)
        script_failure(path, "0: cannot read the script: " + std::string(std::strerror(errno)));
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad())
        script_failure(path, "0: cannot read the script");
    Script script;
    std::string error;
    if (!parse_script(text.str(), script, error))
        script_failure(path, error);
    return script;
}

} // namespace rt::backend
