// The run-time settings: ATELIER_* environment variables, read once at start.
//
//   ATELIER_BACKEND         sdl or headless; unset: sdl where a display opens, else headless
//   ATELIER_SCRIPT          headless: the input script
//   ATELIER_FRAMES          end the process with exit code 0 once frame N is presented;
//                           0 means no limit (the unit tests run so); headless default 600
//   ATELIER_CAPTURE         folder receiving captures (made if missing)
//   ATELIER_CAPTURE_FRAMES  all, or a comma list of N and N-M; default the last frame, at exit
//   ATELIER_OPEN_FILE       headless: what open_file_dialog answers; unset means cancelled
//   ATELIER_FAIL            comma list of screen, quad, keyboard, mouse, pad: that init gives 0
//   ATELIER_SEED            seed of random; headless default 1
//   ATELIER_WINDOWED        sdl: 1 opens full-screen programs in a window of the screen's size
//   ATELIER_THREADS         threads that draw, 1 to 256; 1 draws at once on the calling thread;
//                           unset: as many as serve the machine
//   ATELIER_LOG             1 says each failed load, open or initialisation on stderr
//   ATELIER_SCALE           sdl: integer scales the back buffer by the largest whole factor that fits
//   ATELIER_RECORD          the run's input written to this file as a script that replays it
//
// An empty value means unset. A value that does not parse ends the process
// with exit code 2 and one line on stderr.
#include "common/echo.h"
#include "platform/platform.h"
#include "system/system.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>

namespace rt::system {
namespace {

constexpr long long MAX_THREADS = 256;

[[noreturn]] void bad_setting(const std::string& name, const std::string& value, const char* expected)
{
    std::fprintf(stderr, "atelier: %s=%s: %s\n", name.c_str(), common::echoed(value).c_str(), expected);
    std::fflush(stderr);
    std::_Exit(2);
}

bool parse_count(const std::string& text, long long& out)
{
    if (text.empty())
        return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && out >= 0;
}

std::vector<std::string> split_commas(const std::string& text)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t comma = text.find(',', start);
        if (comma == std::string::npos)
            comma = text.size();
        std::string part = text.substr(start, comma - start);
        while (!part.empty() && part.front() == ' ')
            part.erase(part.begin());
        while (!part.empty() && part.back() == ' ')
            part.pop_back();
        if (!part.empty())
            parts.push_back(part);
        start = comma + 1;
    }
    return parts;
}

CaptureFrames parse_capture_frames(const std::string& name, const std::string& text)
{
    CaptureFrames frames;
    frames.last_only = false;
    if (text == "all") {
        frames.all = true;
        return frames;
    }
    for (const std::string& part : split_commas(text)) {
        long long first = 0, last = 0;
        std::size_t dash = part.find('-');
        bool ok = dash == std::string::npos
                      ? parse_count(part, first) && (last = first, true)
                      : parse_count(part.substr(0, dash), first) && parse_count(part.substr(dash + 1), last);
        if (!ok || first < 1 || last < first)
            bad_setting(name, text, "expected all, or a comma list of frame numbers N and ranges N-M");
        frames.ranges.emplace_back(first, last);
    }
    if (frames.ranges.empty())
        bad_setting(name, text, "expected all, or a comma list of frame numbers N and ranges N-M");
    return frames;
}

} // namespace

bool CaptureFrames::contains(long long n) const
{
    if (all)
        return true;
    for (const auto& [first, last] : ranges)
        if (n >= first && n <= last)
            return true;
    return false;
}

std::map<std::string, std::string> environment_settings()
{
    std::map<std::string, std::string> values;
    for (const std::string& entry : platform::environment()) {
        if (entry.rfind("ATELIER_", 0) != 0)
            continue;
        const std::size_t equals = entry.find('=');
        if (equals == std::string::npos)
            continue;
        values.emplace(entry.substr(0, equals), entry.substr(equals + 1));
    }
    return values;
}

Settings parse_settings(const std::map<std::string, std::string>& values)
{
    Settings s;
    auto find = [&](const char* name) -> const std::string* {
        auto it = values.find(name);
        return it == values.end() || it->second.empty() ? nullptr : &it->second;
    };
    if (const std::string* v = find("ATELIER_BACKEND")) {
        if (!backend::known(*v))
            bad_setting("ATELIER_BACKEND", *v, ("expected " + backend::names()).c_str());
        s.backend = *v;
    }
    if (const std::string* v = find("ATELIER_SCRIPT"))
        s.script = *v;
    if (const std::string* v = find("ATELIER_FRAMES")) {
        if (!parse_count(*v, s.frames))
            bad_setting("ATELIER_FRAMES", *v, "expected a number of frames (0 for no limit)");
    }
    if (const std::string* v = find("ATELIER_CAPTURE"))
        s.capture_dir = *v;
    if (const std::string* v = find("ATELIER_CAPTURE_FRAMES"))
        s.capture_frames = parse_capture_frames("ATELIER_CAPTURE_FRAMES", *v);
    if (const std::string* v = find("ATELIER_OPEN_FILE"))
        s.open_file = *v;
    if (const std::string* v = find("ATELIER_FAIL")) {
        s.fail = split_commas(*v);
        for (const std::string& f : s.fail)
            if (f != "screen" && f != "quad" && f != "keyboard" && f != "mouse" && f != "pad")
                bad_setting("ATELIER_FAIL", *v, "expected a comma list of screen, quad, keyboard, mouse, pad");
    }
    if (const std::string* v = find("ATELIER_SEED")) {
        std::uint32_t seed = 0;
        auto [end, ec] = std::from_chars(v->data(), v->data() + v->size(), seed);
        if (ec != std::errc() || end != v->data() + v->size())
            bad_setting("ATELIER_SEED", *v, "expected a whole number from 0 to 4294967295");
        s.seed = seed;
    }
    if (const std::string* v = find("ATELIER_THREADS")) {
        long long threads = 0;
        if (!parse_count(*v, threads) || threads < 1 || threads > MAX_THREADS)
            bad_setting("ATELIER_THREADS", *v, "expected a number of threads from 1 to 256");
        s.threads = static_cast<unsigned>(threads);
    }
    if (const std::string* v = find("ATELIER_WINDOWED"))
        s.windowed = *v == "1";
    if (const std::string* v = find("ATELIER_LOG"); v && !v->empty()) {
        if (*v != "0" && *v != "1")
            bad_setting("ATELIER_LOG", *v, "expected 1 (say each failure) or 0");
        s.log = *v == "1";
    }
    if (const std::string* v = find("ATELIER_SCALE"); v && !v->empty()) {
        if (*v != "integer" && *v != "fit")
            bad_setting("ATELIER_SCALE", *v, "expected integer (whole factors only) or fit");
        s.whole_scale = *v == "integer";
    }
    if (const std::string* v = find("ATELIER_RECORD"))
        s.record = *v;
    return s;
}

} // namespace rt::system
