// The headless backend: frames are presented into memory, input comes from
// the script, and the clock follows the frame count, so a run repeats
// exactly on every machine. A run ends by itself after a default number of
// frames, and random numbers start from a fixed seed.
#include "backend/backend.h"
#include "backend/script.h"

#include <algorithm>
#include <cstdio>
#include <set>

namespace rt::backend {
namespace {

// A run's default length, so a program started without a display ends by itself.
constexpr long long DEFAULT_FRAMES = 600;
constexpr std::uint32_t DEFAULT_SEED = 1;

class Headless final : public Backend {
public:
    explicit Headless(const Config& config) : open_file_(config.open_file)
    {
        if (!config.script.empty())
            script_ = read_script(config.script);
        // The script's first end, if any, is the run's length.
        for (const auto& [frame, e] : script_)
            if (e.kind == ScriptEvent::Kind::end) {
                default_frames_ = frame;
                break;
            }
    }

    const char* name() const override { return "headless"; }
    bool headless() const override { return true; }
    long long default_frame_limit() const override { return default_frames_; }
    std::optional<std::uint32_t> default_seed() const override { return DEFAULT_SEED; }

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
    bool open_in_window(int w, int, int, int, int, int, int, int) override
    {
        screen_window_ = w;
        return true;
    }
    void close_screen() override
    {
        screen_window_ = -1;
        screen_width_ = screen_height_ = 0;
    }
    int screen_window() const override { return screen_window_; }

    void present(const BackBuffer&) override {}

    void screen_opened(int width, int height, RawInput& in) override
    {
        screen_width_ = width;
        screen_height_ = height;
        apply_pending_pointer(in);
    }

    // Applies the script's changes for the frame. Pointer lines met while no
    // screen is open wait for it: they are applied once it opens, or at the
    // frame's first mouse snapshot or its end.
    void begin_frame(long long frame, RawInput& in) override
    {
        apply_pending_pointer(in);
        frame_ = frame;
        close_this_frame_ = false;
        close_reported_ = false;
        auto [first, last] = script_.equal_range(frame);
        for (auto it = first; it != last; ++it) {
            const ScriptEvent& e = it->second;
            switch (e.kind) {
            case ScriptEvent::Kind::key:
                in.keys[static_cast<std::size_t>(e.a)] = static_cast<std::uint8_t>(e.b);
                if (e.b)
                    in.keys_pressed[static_cast<std::size_t>(e.a)] = 1;
                break;
            case ScriptEvent::Kind::mouse:
            case ScriptEvent::Kind::move:
            case ScriptEvent::Kind::pointer:
                if (screen_width_ > 0)
                    apply_pointer(e, in);
                else
                    pointer_pending_ = true;
                break;
            case ScriptEvent::Kind::button:
                in.buttons[static_cast<std::size_t>(e.a)] = e.b != 0;
                if (e.b)
                    in.buttons_pressed[static_cast<std::size_t>(e.a)] = true;
                break;
            case ScriptEvent::Kind::wheel:
                in.wheel += e.a;
                break;
            case ScriptEvent::Kind::close:
                close_this_frame_ = true;
                break;
            case ScriptEvent::Kind::time:
                clock_frame_ = frame;
                clock_ms_ = e.a;
                break;
            case ScriptEvent::Kind::seed:
                in.seed = static_cast<std::uint32_t>(e.a);
                break;
            case ScriptEvent::Kind::end:
                break; // the run's length, taken when the script was read
            case ScriptEvent::Kind::pad_connect:
                pad_connect(in.pads, e.a);
                break;
            case ScriptEvent::Kind::pad_disconnect:
                pad_disconnect(in.pads, e.a);
                break;
            case ScriptEvent::Kind::pad_button:
                pad_set_button(in.pads, e.a, e.b, e.c != 0);
                break;
            case ScriptEvent::Kind::pad_axis:
                pad_set_axis(in.pads, e.a, e.b, e.c);
                break;
            case ScriptEvent::Kind::text:
                in.text += e.text;
                break;
            }
        }
    }

    void pump(RawInput&) override {}

    // Never blocks: the close code in a frame whose script closes the window.
    int wait_event(RawInput&) override { return close_this_frame_ ? EVENT_CLOSE : OTHER_EVENT; }
    int poll_event(RawInput&) override
    {
        if (close_this_frame_ && !close_reported_) {
            close_reported_ = true;
            return EVENT_CLOSE;
        }
        return 0;
    }

    void mouse_examined(bool, RawInput& in) override { apply_pending_pointer(in); }
    void mouse_release(bool) override {}

    void message_box(const std::string& title, const std::string& text) override
    {
        std::fprintf(stderr, "message_box: %s: %s\n", title.c_str(), text.c_str());
        std::fflush(stderr);
    }
    std::string open_file(const std::string&, const std::string&, const std::string&, int) override
    {
        return open_file_ ? *open_file_ : std::string();
    }

    // 10000 + floor((n - 1) * 1000 / 60) during frame n, unless the script sets the clock.
    int time_ms() override
    {
        return static_cast<int>((clock_ms_ + (frame_ - clock_frame_) * 1000 / 60) & 0x7FFFFFFF);
    }

private:
    // The pointer moves within the screen; with none open, it is not bounded.
    void apply_pointer(const ScriptEvent& e, RawInput& in) const
    {
        auto clamp_x = [&](long long x) {
            return static_cast<int>(std::clamp(x, 0LL, screen_width_ > 0 ? screen_width_ - 1LL : 0x7fffffffLL));
        };
        auto clamp_y = [&](long long y) {
            return static_cast<int>(std::clamp(y, 0LL, screen_height_ > 0 ? screen_height_ - 1LL : 0x7fffffffLL));
        };
        if (e.kind == ScriptEvent::Kind::pointer) {
            in.mouse_x = clamp_x(e.a);
            in.mouse_y = clamp_y(e.b);
        } else if (e.kind == ScriptEvent::Kind::mouse) {
            int x = clamp_x(e.a), y = clamp_y(e.b);
            in.moved_x += x - in.mouse_x;
            in.moved_y += y - in.mouse_y;
            in.mouse_x = x;
            in.mouse_y = y;
        } else {
            in.moved_x += e.a;
            in.moved_y += e.b;
            in.mouse_x = clamp_x(static_cast<long long>(in.mouse_x) + e.a);
            in.mouse_y = clamp_y(static_cast<long long>(in.mouse_y) + e.b);
        }
    }

    void apply_pending_pointer(RawInput& in)
    {
        if (!pointer_pending_)
            return;
        pointer_pending_ = false;
        auto [first, last] = script_.equal_range(frame_);
        for (auto it = first; it != last; ++it)
            if (it->second.kind == ScriptEvent::Kind::mouse || it->second.kind == ScriptEvent::Kind::move ||
                it->second.kind == ScriptEvent::Kind::pointer)
                apply_pointer(it->second, in);
    }

    // The code for any event other than a close request.
    static constexpr int OTHER_EVENT = 1;
    std::optional<std::string> open_file_;
    Script script_;
    long long frame_ = 1;
    long long default_frames_ = DEFAULT_FRAMES;
    // During frame n the clock reads clock_ms_ + floor((n - clock_frame_) * 1000 / 60).
    long long clock_frame_ = 1;
    long long clock_ms_ = 10000;
    bool close_this_frame_ = false; // the script asks for the close in this frame
    bool close_reported_ = false;   // poll_event has given it
    bool pointer_pending_ = false;  // this frame's pointer lines wait for the screen
    int screen_width_ = 0, screen_height_ = 0; // 0 while no screen is open
    std::set<int> windows_;
    int screen_window_ = -1;
};

} // namespace

std::unique_ptr<Backend> make_headless(const Config& config) { return std::make_unique<Headless>(config); }

} // namespace rt::backend
