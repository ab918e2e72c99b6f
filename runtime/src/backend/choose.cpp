// The backends this build has, in the order they are preferred, and the
// choice among them. A backend is added by its own file and a line here.
#include "backend/backend.h"

#include <iterator>

namespace rt::backend {

// Each gives null when it cannot start here (no display, say).
#ifdef __EMSCRIPTEN__
std::unique_ptr<Backend> make_web(const Config& config);
#else
std::unique_ptr<Backend> make_sdl(const Config& config);
#endif
std::unique_ptr<Backend> make_headless(const Config& config);

namespace {

struct Entry {
    const char* name;
    std::unique_ptr<Backend> (*make)(const Config&);
};

// Preferred first; the last one always starts.
constexpr Entry BACKENDS[] = {
#ifdef __EMSCRIPTEN__
    {"web", make_web},
#else
    {"sdl", make_sdl},
#endif
    {"headless", make_headless},
};

} // namespace

Choice choose(const std::string& wanted, const Config& config)
{
    Choice choice;
    for (const Entry& entry : BACKENDS)
        if (!wanted.empty() && wanted == entry.name) {
            if ((choice.backend = entry.make(config)))
                return choice;
            choice.fell_back = true;
        }
    for (const Entry& entry : BACKENDS) {
        if (wanted == entry.name)
            continue;
        if ((choice.backend = entry.make(config)))
            return choice;
        choice.fell_back = true;
    }
    return choice;
}

bool known(const std::string& name)
{
    for (const Entry& entry : BACKENDS)
        if (name == entry.name)
            return true;
    return false;
}

std::string names()
{
    std::string out;
    for (std::size_t i = 0; i < std::size(BACKENDS); ++i) {
        if (i > 0)
            out += i + 1 == std::size(BACKENDS) ? " or " : ", ";
        out += BACKENDS[i].name;
    }
    return out;
}

} // namespace rt::backend
