// The headless backend: frames are presented into memory, input comes from
// the script (applied by the system core), and the clock follows the frame
// count, so a run repeats exactly on every machine.
#include "backend/backend.h"
#include "system/system.h"

#include <cstdio>
#include <set>

namespace rt::backend {
namespace {

class Headless final : public Backend {
public:
    const char* name() const override { return "headless"; }

    bool open_window(int w, int, int, int, int, const std::string&, int) override
    {
        windows_.insert(w);
        return true;
    }
    void close_window(int w) override { windows_.erase(w); }
    bool window_exists(int w) const override { return windows_.count(w) != 0; }

    bool open_fullscreen(int, int, const std::string&) override
    {
        screen_window_ = -1;
        return true;
    }
    bool open_in_window(int w, int, int, int, int, int) override
    {
        screen_window_ = w;
        return true;
    }
    void close_screen() override { screen_window_ = -1; }
    int screen_window() const override { return screen_window_; }

    void present(const core::Surface&) override {}
    void pump() override {}

    // Never blocks: the close code in a frame whose script closes the window.
    int wait_event() override { return sys::state().close_this_frame ? EVENT_CLOSE : OTHER_EVENT; }
    int poll_event() override
    {
        sys::State& s = sys::state();
        if (s.close_this_frame && !s.close_reported) {
            s.close_reported = true;
            return EVENT_CLOSE;
        }
        return 0;
    }

    void mouse_examined(bool) override {}
    void mouse_released() override {}

    void message_box(const std::string& title, const std::string& text) override
    {
        std::fprintf(stderr, "message_box: %s: %s\n", title.c_str(), text.c_str());
        std::fflush(stderr);
    }
    std::string open_file(const std::string&, const std::string&, const std::string&, int) override
    {
        const auto& answer = sys::state().settings.open_file;
        return answer ? *answer : std::string();
    }

    // 10000 + floor((n - 1) * 1000 / 60) during frame n, unless the script sets the clock.
    int time_ms() override
    {
        const sys::State& s = sys::state();
        return static_cast<int>((s.clock_ms + (s.frame - s.clock_frame) * 1000 / 60) & 0x7FFFFFFF);
    }

    void release() override
    {
        windows_.clear();
        screen_window_ = -1;
    }

private:
    // The code for any event other than a close request.
    static constexpr int OTHER_EVENT = 1;
    std::set<int> windows_;
    int screen_window_ = -1;
};

} // namespace

std::unique_ptr<Backend> make_headless() { return std::make_unique<Headless>(); }

} // namespace rt::backend
