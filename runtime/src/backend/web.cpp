// The web backend: the back buffer on a page's canvas (web/runtime/web-page.js
// does the page's side), a frame presented on each of the browser's animation
// frames at 60 a second, awaited through ASYNCIFY, and the page's keyboard,
// pointer and wheel events fed to the raw input in DirectInput numbering, the
// characters its keys type, and its game pads (web/runtime/web-pads.js).
#include "backend/backend.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>

namespace rt::backend {
namespace {

// The page's side, in web-page.js: Module.atelierWeb.
EM_JS(int, web_page_present, (), { return typeof Module.atelierWeb === 'object' ? 1 : 0; });
EM_JS(void, web_set_title, (const char* title), { Module.atelierWeb.setTitle(UTF8ToString(title)); });
EM_JS(void, web_open_screen, (int width, int height, int full_screen),
      { Module.atelierWeb.openScreen(width, height, full_screen !== 0); });
EM_JS(void, web_close_screen, (), { Module.atelierWeb.closeScreen(); });
EM_JS(void, web_present, (const void* pixels, int width, int height, int pitch),
      { Module.atelierWeb.present(pixels, width, height, pitch); });
EM_ASYNC_JS(void, web_next_frame, (), { await Module.atelierWeb.nextFrame(); });
// Copies the oldest queued event into out[0..4] and gives 1, or gives 0.
EM_JS(int, web_take_event, (int* out), { return Module.atelierWeb.takeEvent(out); });
EM_ASYNC_JS(void, web_wait_for_event, (), { await Module.atelierWeb.waitForEvent(); });
EM_JS(void, web_capture_pointer, (int captured), { Module.atelierWeb.capturePointer(captured !== 0); });
EM_ASYNC_JS(void, web_message_box, (const char* title, const char* text),
            { await Module.atelierWeb.messageBox(UTF8ToString(title), UTF8ToString(text)); });
// The chosen file's path in the in-memory file system, malloc'd; null when cancelled.
EM_ASYNC_JS(char*, web_open_file, (const char* title, const char* patterns), {
    const path = await Module.atelierWeb.openFile(UTF8ToString(title), UTF8ToString(patterns));
    if (path === null)
        return 0;
    const size = lengthBytesUTF8(path) + 1;
    const out = _malloc(size);
    stringToUTF8(path, out, size);
    return out;
});
// The page's clock: the wall's at full speed, a 60th of a second a frame while paused or slowed.
EM_JS(double, web_now_ms, (), { return Module.atelierWeb.now(); });
// The game pads' side, in web-pads.js: Module.atelierWebPads.
EM_JS(int, web_start_pads, (), { return Module.atelierWebPads ? Module.atelierWebPads.start() : 0; });
EM_JS(void, web_poll_pads, (), { if (Module.atelierWebPads) Module.atelierWebPads.poll(); });

// Kinds of the page's queued events (web-page.js), with their values a..d.
enum EventKind {
    KEY = 1,          // DirectInput number, down
    POINTER = 2,      // x, y in back-buffer pixels, dx, dy since the last one
    POINTER_MOVE = 3, // dx, dy of a locked pointer
    BUTTON = 4,       // 1 left, 2 right, 3 middle; down
    WHEEL = 5,        // notches, + away from the user
    FOCUS_LOST = 6,
    CLOSE = 7,
    WINDOW = 8,       // shown, resized, focused
    PAD_CONNECT = 9,  // pad number
    PAD_DISCONNECT = 10,
    PAD_BUTTON = 11,  // pad, button, down
    PAD_STICK = 12,   // pad, stick (0 left, 1 right), device x, device y
    PAD_TRIGGER = 13, // pad, trigger (0 left, 1 right), device value
    TEXT = 14,        // a Unicode code point typed
};

// Codes window_wait_event gives for events other than a close request, as on the desktop.
constexpr int EVENT_KEY = 1;
constexpr int EVENT_MOUSE = 2;
constexpr int EVENT_WINDOW = 3;
constexpr int EVENT_OTHER = 4;

// A code point as UTF-8.
std::string utf8(int c)
{
    std::string s;
    const auto u = static_cast<unsigned>(c);
    if (u < 0x80) {
        s += static_cast<char>(u);
    } else if (u < 0x800) {
        s += static_cast<char>(0xC0 | (u >> 6));
        s += static_cast<char>(0x80 | (u & 0x3F));
    } else if (u < 0x10000) {
        s += static_cast<char>(0xE0 | (u >> 12));
        s += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (u & 0x3F));
    } else if (u < 0x110000) {
        s += static_cast<char>(0xF0 | (u >> 18));
        s += static_cast<char>(0x80 | ((u >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (u & 0x3F));
    }
    return s;
}

class Web final : public Backend {
public:
    const char* name() const override { return "web"; }

    bool open_window(int w, int, int, int, int, const std::string& caption, int) override
    {
        windows_.insert(w);
        web_set_title(caption.c_str());
        return true;
    }
    void close_window(int w) override
    {
        if (screen_window_ == w)
            close_screen();
        windows_.erase(w);
    }
    bool window_exists(int w) const override { return windows_.count(w) != 0; }

    bool open_fullscreen(int width, int height, const std::string& title) override
    {
        close_screen();
        web_set_title(title.c_str());
        web_open_screen(width, height, 1);
        width_ = width;
        height_ = height;
        full_screen_ = true;
        return true;
    }
    bool open_in_window(int w, int width, int height, int, int, int, int, int) override
    {
        close_screen();
        if (!window_exists(w))
            return false;
        web_open_screen(width, height, 0);
        width_ = width;
        height_ = height;
        screen_window_ = w;
        full_screen_ = false;
        return true;
    }
    void close_screen() override
    {
        web_close_screen();
        screen_window_ = -1;
        full_screen_ = false;
        width_ = height_ = 0;
    }
    int screen_window() const override { return screen_window_; }

    void present(const BackBuffer& back_buffer) override
    {
        web_present(back_buffer.pixels, back_buffer.width, back_buffer.height, back_buffer.pitch);
        web_next_frame();
    }

    bool start_pads() override { return web_start_pads() != 0; }

    void pump(RawInput& input) override
    {
        web_poll_pads();
        int e[5];
        while (web_take_event(e)) {
            const int code = handle(e, input);
            if (code == EVENT_CLOSE)
                pending_close_ = true;
            else if (code)
                pending_other_ = code;
        }
    }

    // Sleeps in the browser's event loop until the page queues an event.
    int wait_event(RawInput& input) override
    {
        for (;;) {
            pump(input);
            if (int code = take_pending())
                return code;
            web_wait_for_event();
        }
    }
    int poll_event(RawInput& input) override
    {
        pump(input);
        return take_pending();
    }

    // Only a full-screen program locks the pointer, once a click allows it;
    // a windowed one follows the pointer over the canvas.
    void mouse_examined(bool released, RawInput&) override { web_capture_pointer(full_screen_ && !released ? 1 : 0); }
    void mouse_release(bool released) override
    {
        if (released)
            web_capture_pointer(0);
    }

    void message_box(const std::string& title, const std::string& text) override
    {
        web_message_box(title.c_str(), text.c_str());
    }
    std::string open_file(const std::string& title, const std::string&, const std::string& patterns, int) override
    {
        char* chosen = web_open_file(title.c_str(), patterns.c_str());
        if (!chosen)
            return {};
        std::string path(chosen);
        std::free(chosen);
        return path;
    }

    int time_ms() override { return static_cast<int>(static_cast<long long>(web_now_ms()) & 0x7FFFFFFF); }

private:
    int take_pending()
    {
        if (pending_close_) {
            pending_close_ = false;
            pending_other_ = 0;
            return EVENT_CLOSE;
        }
        const int code = pending_other_;
        pending_other_ = 0;
        return code;
    }

    // Applies one queued event to the raw input and gives its code.
    int handle(const int* e, RawInput& in)
    {
        switch (e[0]) {
        case KEY:
            if (e[1] > 0 && e[1] < 256) {
                in.keys[static_cast<std::size_t>(e[1])] = e[2] ? 1 : 0;
                if (e[2])
                    in.keys_pressed[static_cast<std::size_t>(e[1])] = 1;
            }
            return EVENT_KEY;
        case POINTER:
            in.mouse_x = e[1];
            in.mouse_y = e[2];
            in.moved_x += e[3];
            in.moved_y += e[4];
            return EVENT_MOUSE;
        case POINTER_MOVE:
            // A locked pointer has no position of its own: it moves inside the screen.
            in.moved_x += e[1];
            in.moved_y += e[2];
            in.mouse_x = std::clamp(in.mouse_x + e[1], 0, std::max(0, width_ - 1));
            in.mouse_y = std::clamp(in.mouse_y + e[2], 0, std::max(0, height_ - 1));
            return EVENT_MOUSE;
        case BUTTON:
            if (e[1] >= 1 && e[1] <= 3) {
                in.buttons[static_cast<std::size_t>(e[1])] = e[2] != 0;
                if (e[2])
                    in.buttons_pressed[static_cast<std::size_t>(e[1])] = true;
            }
            return EVENT_MOUSE;
        case WHEEL:
            in.wheel += e[1];
            return EVENT_MOUSE;
        case FOCUS_LOST:
            // Keys let go outside the page would stay held otherwise.
            in.keys.fill(0);
            in.buttons.fill(false);
            return EVENT_WINDOW;
        case CLOSE:
            return EVENT_CLOSE;
        case WINDOW:
            return EVENT_WINDOW;
        case PAD_CONNECT:
            pad_connect(in.pads, e[1]);
            return EVENT_OTHER;
        case PAD_DISCONNECT:
            pad_disconnect(in.pads, e[1]);
            return EVENT_OTHER;
        case PAD_BUTTON:
            pad_set_button(in.pads, e[1], e[2], e[3] != 0);
            return EVENT_OTHER;
        case PAD_STICK:
            if (e[2] == 0 || e[2] == 1) {
                int x = 0, y = 0;
                pad_stick_from_device(e[3], e[4], x, y);
                pad_set_axis(in.pads, e[1], PAD_LEFT_X + 2 * e[2], x);
                pad_set_axis(in.pads, e[1], PAD_LEFT_Y + 2 * e[2], y);
            }
            return EVENT_OTHER;
        case PAD_TRIGGER:
            if (e[2] == 0 || e[2] == 1)
                pad_set_axis(in.pads, e[1], PAD_LEFT_TRIGGER + e[2], pad_trigger_from_device(e[3]));
            return EVENT_OTHER;
        case TEXT:
            in.text += utf8(e[1]);
            return EVENT_KEY;
        default:
            return 0;
        }
    }

    std::set<int> windows_;
    int screen_window_ = -1;
    bool full_screen_ = false;
    int width_ = 0, height_ = 0;
    bool pending_close_ = false;
    int pending_other_ = 0;
};

} // namespace

std::unique_ptr<Backend> make_web(const Config&)
{
    if (!web_page_present())
        return nullptr;
    return std::make_unique<Web>();
}

} // namespace rt::backend
