// The sdl backend, for people: real windows, a back buffer scaled with its
// shape kept (letterboxed) over a window's inner area or the desktop's full screen,
// pacing by sleeping in a window and by the retrace in full screen, the
// pointer hidden and confined while the program reads the mouse.
#include "backend/backend.h"
#include "backend/display_loss.h"
#include "backend/file_requester.h"
#include "backend/present_fit.h"
#include "backend/scancodes.h"
#include "backend/sdl_pads.h"
#include "backend/window_manager.h"
#include "platform/platform.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <thread>

namespace rt::backend {
namespace {

// Codes window_wait_event gives for events other than a close request.
constexpr int EVENT_KEY = 1;
constexpr int EVENT_MOUSE = 2;
constexpr int EVENT_WINDOW = 3;
constexpr int EVENT_OTHER = 4;

using Clock = std::chrono::steady_clock;
// Whole nanoseconds, so the division gives 16,666,666 ns a frame.
constexpr auto WINDOW_FRAME = std::chrono::nanoseconds(1'000'000'000 / 60);

// A rectangle in window units, kept as fractions because display pixels need not divide evenly
// into them.
struct Rect {
    float x = 0, y = 0, w = 0, h = 0;
};

// Owns the numbered windows in windows_, the window made for a full screen, and the renderer and
// texture of the one screen that can be open at a time. window_ merely points at whichever window
// shows that screen, so it must be cleared whenever the screen closes. make_sdl has already
// started SDL when an object is made, and the destructor ends it.
class Sdl final : public Backend {
public:
    explicit Sdl(const Config& config) : windowed_(config.windowed), whole_scale_(config.whole_scale) {}
    ~Sdl() override
    {
        // Pads, textures and windows all belong to SDL, so they have to go before SDL_Quit.
        pads_.stop();
        release();
        SDL_Quit();
    }

    const char* name() const override { return "sdl"; }

    bool open_window(int w, int x, int y, int inner_width, int inner_height, const std::string& caption,
                     int flags) override
    {
        // Opening a number already in use replaces its window, and closes the screen too if it was
        // shown there.
        close_window(w);
        Uint32 sdl_flags = SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        // A borderless window results when neither the title bar nor the close box is asked for;
        // either flag alone brings the whole frame.
        if (!(flags & WINDOW_TITLE_BAR) && !(flags & WINDOW_CLOSE_BOX))
            sdl_flags |= SDL_WINDOW_BORDERLESS;
        int px = (flags & WINDOW_CENTRED) ? SDL_WINDOWPOS_CENTERED : x;
        int py = (flags & WINDOW_CENTRED) ? SDL_WINDOWPOS_CENTERED : y;
        SDL_Window* window = SDL_CreateWindow(caption.c_str(), px, py, inner_width, inner_height, sdl_flags);
        if (!window)
            return false;
        windows_[w] = window;
        return true;
    }

    void close_window(int w) override
    {
        auto it = windows_.find(w);
        if (it == windows_.end())
            return;
        // The renderer is bound to this window, so the screen must be taken down before the window
        // is destroyed.
        if (screen_window_ == w)
            close_screen();
        SDL_DestroyWindow(it->second);
        windows_.erase(it);
    }

    bool window_exists(int w) const override { return windows_.count(w) != 0; }

    bool open_fullscreen(int width, int height, const std::string& title) override
    {
        close_screen();
        Uint32 flags = SDL_WINDOW_SHOWN | SDL_WINDOW_ALLOW_HIGHDPI |
                       (windowed_ ? SDL_WINDOW_RESIZABLE : SDL_WINDOW_FULLSCREEN_DESKTOP);
        // Stays at the program's own size, centred, unless the display bounds are fetched into it
        // below.
        SDL_Rect place{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height};
        // With no window manager to make it full screen, a borderless window
        // covering the display stands in, and the picture is letterboxed into it.
        if (!windowed_ && !window_manager_present() && SDL_GetDisplayBounds(0, &place) == 0)
            flags = SDL_WINDOW_SHOWN | SDL_WINDOW_BORDERLESS | SDL_WINDOW_ALLOW_HIGHDPI;
        SDL_Window* window = SDL_CreateWindow(title.c_str(), place.x, place.y, place.w, place.h, flags);
        if (!window)
            return false;
        own_window_ = window;
        window_ = window;
        screen_width_ = width;
        screen_height_ = height;
        letterbox_ = true;
        // A failure can leave a renderer without a texture behind; close_screen frees whatever was
        // made, along with the window.
        if (!make_renderer(width, height, !windowed_)) {
            close_screen();
            return false;
        }
        SDL_ShowCursor(SDL_DISABLE);
        cursor_hidden_ = true;
        return true;
    }

    bool open_in_window(int w, int width, int height, int x, int y, int auto_stretch, int right_margin,
                        int bottom_margin) override
    {
        // Comes before the lookup, so an unknown window number still closes the screen that was
        // open.
        close_screen();
        auto it = windows_.find(w);
        if (it == windows_.end())
            return false;
        window_ = it->second;
        screen_window_ = w;
        screen_width_ = width;
        screen_height_ = height;
        letterbox_ = false;
        offset_x_ = x;
        offset_y_ = y;
        stretch_ = auto_stretch != 0;
        right_margin_ = right_margin;
        bottom_margin_ = bottom_margin;
        SDL_SetWindowResizable(window_, SDL_TRUE);
        if (!make_renderer(width, height, false)) {
            close_screen();
            return false;
        }
        return true;
    }

    // Can be called with nothing open, or with a screen half made, since each handle is tested
    // first. The numbered windows stay open; the window made for a full screen is destroyed.
    void close_screen() override
    {
        // Undoes both ways of capturing the pointer, whichever was in use, because a numbered
        // window lives on after its screen.
        if (window_) {
            SDL_SetWindowGrab(window_, SDL_FALSE);
            SDL_SetRelativeMouseMode(SDL_FALSE);
            SDL_ShowCursor(SDL_ENABLE);
        }
        cursor_hidden_ = false;
        // SDL frees a renderer's textures along with it, so the texture goes first, then the
        // renderer, then the window beneath it.
        if (texture_)
            SDL_DestroyTexture(texture_);
        if (renderer_)
            SDL_DestroyRenderer(renderer_);
        if (own_window_)
            SDL_DestroyWindow(own_window_);
        texture_ = nullptr;
        renderer_ = nullptr;
        own_window_ = nullptr;
        window_ = nullptr;
        screen_window_ = -1;
        captured_ = false;
        // A zero time makes the next screen start its own beat rather than continue the old one.
        next_frame_ = {};
    }

    int screen_window() const override { return screen_window_; }

    // Uploads the picture, draws it over a black background and then waits, so this call sets the
    // pace of the program's frames. With no screen open it returns at once without waiting.
    void present(const BackBuffer& back_buffer) override
    {
        if (!renderer_ || !texture_)
            return;
        // The back buffer's pitch counts pixels; SDL wants bytes, and a pixel takes 4.
        SDL_UpdateTexture(texture_, nullptr, back_buffer.pixels, back_buffer.pitch * 4);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        const PresentRect r = output_rect();
        const SDL_Rect dst{r.x, r.y, r.w, r.h};
        SDL_RenderCopy(renderer_, texture_, nullptr, &dst);
        SDL_RenderPresent(renderer_);
        if (vsync_active_)
            check_vsync_waits();
        else
            wait_for_next_frame();
    }

    bool start_pads() override { return pads_.start(); }

    // Drains SDL's queue into the raw input without blocking. The codes would be lost to a later
    // wait_event or poll_event, so they are remembered: a close request separately, so that later
    // events cannot overwrite it, and of the others just the last.
    void pump(RawInput& in) override
    {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            int code = handle(e, in);
            if (code == EVENT_CLOSE)
                pending_close_ = true;
            else if (code)
                pending_other_ = code;
        }
    }

    int wait_event(RawInput& in) override
    {
        // Events that pump has already taken are no longer in SDL's queue, so waiting without this
        // check could block although something had happened.
        if (int code = take_pending())
            return code;
        SDL_Event e;
        for (;;) {
            // A failing wait is reported as an ordinary event, so the loop cannot spin on the
            // error.
            if (!SDL_WaitEvent(&e))
                return EVENT_OTHER;
            if (int code = handle(e, in))
                return code;
        }
    }

    // The same as wait_event but without blocking: 0 means that nothing was pending. It stops at
    // the first event that has a code and leaves the rest queued.
    int poll_event(RawInput& in) override
    {
        if (int code = take_pending())
            return code;
        SDL_Event e;
        while (SDL_PollEvent(&e))
            if (int code = handle(e, in))
                return code;
        return 0;
    }

    void mouse_examined(bool released, RawInput&) override
    {
        if (!window_)
            return;
        // Capturing needs the input focus; otherwise a program reading the mouse in the background
        // would take the pointer from the window in front.
        const bool in_front = (SDL_GetWindowFlags(window_) & SDL_WINDOW_INPUT_FOCUS) != 0;
        set_captured(!released && in_front);
    }

    void mouse_release(bool released) override
    {
        // Has to be set before set_captured, which reads it to decide whether a full screen shows
        // the pointer. Passing false captures nothing by itself; that waits for the next
        // mouse_examined.
        released_ = released;
        if (released)
            set_captured(false);
    }

    void message_box(const std::string& title, const std::string& text) override
    {
        // The pointer is needed for the box's button.
        bool was_captured = captured_;
        set_captured(false);
        // Tries the platform's box, then SDL's, and at last stderr, so the text still comes out
        // somewhere when neither box can be shown.
        if (!platform::system_message_box(title, text) &&
            SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), text.c_str(), window_) != 0) {
            std::fprintf(stderr, "message_box: %s: %s\n", title.c_str(), text.c_str());
            std::fflush(stderr);
        }
        if (was_captured)
            set_captured(true);
    }

    std::string open_file(const std::string& title, const std::string& file, const std::string& patterns,
                          int selected) override
    {
        bool was_captured = captured_;
        set_captured(false);
        std::string chosen = ask_for_file(title, file, patterns, selected);
        if (was_captured)
            set_captured(true);
        return chosen;
    }

    // Keeps the low 31 bits, so the result is never negative and starts again at 0 after
    // 2,147,483,647 ms, about 24.8 days.
    int time_ms() override { return static_cast<int>(SDL_GetTicks64() & 0x7FFFFFFF); }

private:
    // Frees every window and the presentation.
    void release()
    {
        // Takes the renderer and the full screen's own window with it, leaving just the numbered
        // windows to destroy.
        close_screen();
        for (auto& [number, window] : windows_)
            SDL_DestroyWindow(window);
        windows_.clear();
        pending_close_ = false;
        pending_other_ = 0;
    }

    // Makes the renderer and texture for window_, which must be set already. On failure it returns
    // with whatever it had made still in the members, and the callers clean up through
    // close_screen.
    bool make_renderer(int width, int height, bool want_vsync)
    {
        // SDL reads this hint when a texture is created, so it must be set before that; "0" picks
        // nearest-pixel scaling, which keeps pixel edges hard.
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
        Uint32 flags = SDL_RENDERER_ACCELERATED | (want_vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
        renderer_ = SDL_CreateRenderer(window_, -1, flags);
        // Falls back step by step: an accelerated renderer, then whichever SDL offers, then the
        // software one, which is asked for without retrace waiting.
        if (!renderer_)
            renderer_ = SDL_CreateRenderer(window_, -1, want_vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
        if (!renderer_)
            renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        if (!renderer_)
            return false;
        // This format is 32 bits a pixel with the top byte unused, which matches the 4 bytes a
        // pixel in present.
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, width, height);
        if (!texture_)
            return false;
        update_vsync(want_vsync);
        return true;
    }

    // Full screen follows the retrace; where the renderer cannot wait for it,
    // and always in a window, the frame is paced by sleeping.
    void update_vsync(bool want)
    {
        if (!renderer_)
            return;
        SDL_RenderSetVSync(renderer_, want ? 1 : 0);
        // Whether the wait is really on is read back from the renderer rather than assumed from
        // the request.
        SDL_RendererInfo info{};
        vsync_active_ = want && SDL_GetRendererInfo(renderer_, &info) == 0 &&
                        (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
        // Both pacing methods start afresh, so times measured in the old mode do not count in the
        // new one.
        next_frame_ = {};
        last_present_ = {};
        quick_presents_ = 0;
    }

    // Some renderers accept the retrace flag without waiting for it; a run of
    // presents clearly quicker than the display's refresh gives them sleep pacing.
    void check_vsync_waits()
    {
        auto now = Clock::now();
        SDL_DisplayMode mode{};
        const int hz = SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate > 0 ? mode.refresh_rate : 60;
        // At 60 Hz a refresh takes about 16.7 ms, so a present under about 12.5 ms after the last
        // one counts as quick.
        const auto quick = std::chrono::nanoseconds(1'000'000'000 / hz) * 3 / 4;
        if (last_present_ != Clock::time_point{} && now - last_present_ < quick)
            ++quick_presents_;
        else
            quick_presents_ = 0;
        last_present_ = now;
        // It takes 30 quick presents in a row, as a single slower one sets the count back to 0.
        // The switch to sleeping lasts until update_vsync runs again.
        if (quick_presents_ >= 30) {
            vsync_active_ = false;
            next_frame_ = {};
        }
    }

    void wait_for_next_frame()
    {
        auto now = Clock::now();
        if (next_frame_ == Clock::time_point{} || now > next_frame_ + WINDOW_FRAME) {
            // First frame, or far behind: start the beat again from now.
            next_frame_ = now + WINDOW_FRAME;
            return;
        }
        if (now < next_frame_)
            std::this_thread::sleep_until(next_frame_);
        // Advances from the planned time, not from now, so small delays do not add up. A frame 5
        // ms late skips the sleep, and the one after it is still due at its original time.
        next_frame_ += WINDOW_FRAME;
    }

    bool is_fullscreen() const
    {
        // SDL's desktop full-screen flag consists of several bits, one of them shared with plain
        // full screen, so the whole mask is compared.
        return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
    }

    // Display pixels per window unit: more than 1 on a high-DPI display.
    void output_per_window_unit(double& kx, double& ky) const
    {
        int out_w = 0, out_h = 0, win_w = 0, win_h = 0;
        SDL_GetWindowSize(window_, &win_w, &win_h);
        // Without a usable renderer size the window's own size is taken, which makes both factors
        // 1.
        if (!renderer_ || SDL_GetRendererOutputSize(renderer_, &out_w, &out_h) != 0)
            out_w = win_w, out_h = win_h;
        // A window 800 units wide with 1600 pixels of output gives 2. A width of 0 gives 1, which
        // avoids dividing by zero.
        kx = win_w > 0 ? static_cast<double>(out_w) / win_w : 1.0;
        ky = win_h > 0 ? static_cast<double>(out_h) / win_h : 1.0;
    }

    // Where the back buffer lies, in display pixels, so that it is drawn sharp
    // on a high-DPI display: its shape kept inside the window's area (the rest
    // black), by whole factors with ATELIER_SCALE=integer; unstretched, at its own size.
    PresentRect output_rect() const
    {
        if (!window_ || screen_width_ <= 0 || screen_height_ <= 0)
            return {};
        double kx = 1, ky = 1;
        output_per_window_unit(kx, ky);
        int win_w = 0, win_h = 0;
        SDL_GetWindowSize(window_, &win_w, &win_h);
        auto px = [](double units, double k) { return static_cast<int>(std::lround(units * k)); };
        if (letterbox_ || is_fullscreen())
            return fit_back_buffer(0, 0, px(win_w, kx), px(win_h, ky), screen_width_, screen_height_, whole_scale_);
        // Offsets and margins are in window units and are converted last. With a window 1000 wide,
        // an offset of 100 and a right margin of 50, 850 units are left, or 1700 pixels at a
        // factor of 2.
        const int left = px(offset_x_, kx), top = px(offset_y_, ky);
        if (!stretch_)
            return {left, top, px(screen_width_, kx), px(screen_height_, ky)};
        // Margins larger than the window would give a negative size, so at least one pixel is
        // kept.
        return fit_back_buffer(left, top, std::max(1, px(win_w - offset_x_ - right_margin_, kx)),
                               std::max(1, px(win_h - offset_y_ - bottom_margin_, ky)), screen_width_,
                               screen_height_, whole_scale_);
    }

    // Where the back buffer lies in the window, in window units.
    Rect target_rect() const
    {
        // Converts output_rect back to window units, as SDL reports the pointer in those; drawing
        // and pointer thus share one layout.
        double kx = 1, ky = 1;
        output_per_window_unit(kx, ky);
        const PresentRect r = output_rect();
        return {static_cast<float>(r.x / kx), static_cast<float>(r.y / ky), static_cast<float>(r.w / kx),
                static_cast<float>(r.h / ky)};
    }

    // Back-buffer pixels per window unit, horizontally and vertically.
    void pointer_scale(float& sx, float& sy) const
    {
        Rect r = target_rect();
        // A back buffer 320 wide shown over 640 units gives 0.5: two units of pointer travel make
        // one pixel.
        sx = r.w > 0 ? static_cast<float>(screen_width_) / r.w : 1.0f;
        sy = r.h > 0 ? static_cast<float>(screen_height_) / r.h : 1.0f;
    }

    // The result is not clamped: a pointer over the black border or beyond the picture gives
    // negative values or values past the screen's size.
    void pointer_to_screen(int wx, int wy, RawInput& in)
    {
        if (!window_)
            return;
        Rect r = target_rect();
        float sx = 1, sy = 1;
        pointer_scale(sx, sy);
        // Rounds down rather than towards zero, so a point half a pixel left of the picture gives
        // -1 and not column 0.
        in.mouse_x = static_cast<int>(std::floor((static_cast<float>(wx) - r.x) * sx));
        in.mouse_y = static_cast<int>(std::floor((static_cast<float>(wy) - r.y) * sy));
    }

    // Captures or frees the pointer: relative mode in full screen, confinement to the window
    // otherwise. Freeing must take the same branch as capturing did, so the mode may not change
    // while the pointer is captured.
    void set_captured(bool captured)
    {
        if (!window_)
            return;
        const bool full = letterbox_ || is_fullscreen();
        if (captured != captured_) {
            if (full)
                SDL_SetRelativeMouseMode(captured ? SDL_TRUE : SDL_FALSE);
            else
                SDL_SetWindowGrab(window_, captured ? SDL_TRUE : SDL_FALSE);
            captured_ = captured;
        }
        // A full screen hides the pointer unless the program has given it back.
        const bool hidden = captured || (full && !released_);
        if (hidden != cursor_hidden_) {
            SDL_ShowCursor(hidden ? SDL_DISABLE : SDL_ENABLE);
            cursor_hidden_ = hidden;
        }
    }

    void toggle_fullscreen()
    {
        if (!window_)
            return;
        const bool was_captured = captured_;
        // Freed before the switch, since set_captured chooses how to free the pointer by the
        // present mode; it is captured again below in the new one.
        set_captured(false);
        const bool to_full = !is_fullscreen();
        SDL_SetWindowFullscreen(window_, to_full ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        // A screen opened as full screen may have had a window the size of the display, so on
        // leaving it is given the size of the back buffer.
        if (!to_full && letterbox_)
            SDL_SetWindowSize(window_, screen_width_, screen_height_);
        update_vsync(to_full);
        if (was_captured)
            set_captured(true);
    }

    int take_pending()
    {
        // A close request wins and drops the other pending code, so it is reported once and
        // nothing older follows it.
        if (pending_close_) {
            pending_close_ = false;
            pending_other_ = 0;
            return EVENT_CLOSE;
        }
        int code = pending_other_;
        pending_other_ = 0;
        return code;
    }

    // Applies one event to the raw input and gives its code.
    int handle(const SDL_Event& e, RawInput& in)
    {
        switch (e.type) {
        case SDL_QUIT:
            return EVENT_CLOSE;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_CLOSE)
                return EVENT_CLOSE;
            // Capture is not taken back when the focus returns; the next mouse_examined does that.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // Keys let go in another window would stay held otherwise.
                in.keys.fill(0);
                in.buttons.fill(false);
                set_captured(false);
            }
            return EVENT_WINDOW;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const bool down = e.type == SDL_KEYDOWN;
            const SDL_Scancode code = e.key.keysym.scancode;
            // Alt+Enter is kept from the program: its press is not recorded in keys. Repeats are
            // ignored, or holding the keys would flip the mode back and forth.
            if (down && !e.key.repeat && (e.key.keysym.mod & KMOD_ALT) &&
                (code == SDL_SCANCODE_RETURN || code == SDL_SCANCODE_KP_ENTER)) {
                toggle_fullscreen();
                return EVENT_KEY;
            }
            if (down && !e.key.repeat && code == SDL_SCANCODE_F12)
                in.screenshot_asked = true;
            // A result of 0 means the key has no counterpart and is skipped. keys follows the
            // present state, while keys_pressed keeps the press, so a tap that goes down and up
            // within one pump still shows.
            if (int key = directinput_key(code)) {
                in.keys[static_cast<std::size_t>(key)] = down ? 1 : 0;
                if (down)
                    in.keys_pressed[static_cast<std::size_t>(key)] = 1;
            }
            return EVENT_KEY;
        }
        case SDL_MOUSEMOTION: {
            if (!window_)
                return EVENT_MOUSE;
            pointer_to_screen(e.motion.x, e.motion.y, in);
            float sx = 1, sy = 1;
            pointer_scale(sx, sy);
            // Movement is scaled to back-buffer pixels and the fraction is carried over. At a
            // scale of 0.5, a first step of 1 unit adds nothing and leaves 0.5; a second makes 1.0
            // and moves one pixel. Slow movement would be lost otherwise.
            residual_x_ += static_cast<float>(e.motion.xrel) * sx;
            residual_y_ += static_cast<float>(e.motion.yrel) * sy;
            const float whole_x = std::trunc(residual_x_), whole_y = std::trunc(residual_y_);
            in.moved_x += static_cast<long long>(whole_x);
            in.moved_y += static_cast<long long>(whole_y);
            residual_x_ -= whole_x;
            residual_y_ -= whole_y;
            return EVENT_MOUSE;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // Left, right and middle become 1, 2 and 3; SDL itself numbers the middle button 2.
            // Other buttons give 0 and are not recorded.
            int b = e.button.button == SDL_BUTTON_LEFT ? 1 : e.button.button == SDL_BUTTON_RIGHT ? 2
                    : e.button.button == SDL_BUTTON_MIDDLE                               ? 3
                                                                                         : 0;
            if (b) {
                in.buttons[static_cast<std::size_t>(b)] = e.type == SDL_MOUSEBUTTONDOWN;
                if (e.type == SDL_MOUSEBUTTONDOWN)
                    in.buttons_pressed[static_cast<std::size_t>(b)] = true;
            }
            return EVENT_MOUSE;
        }
        case SDL_TEXTINPUT:
            in.text += e.text.text;
            return EVENT_KEY;
        case SDL_MOUSEWHEEL: {
            int notches = e.wheel.y;
            // With reversed scrolling SDL delivers the opposite sign, so it is turned back to keep
            // one meaning for the direction.
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED)
                notches = -notches;
            in.wheel += notches;
            return EVENT_MOUSE;
        }
        default:
            // Event types not dealt with above, controller events among them, are offered to the
            // pads.
            pads_.handle(e, in);
            return EVENT_OTHER;
        }
    }

    const bool windowed_;              // full-screen programs open in a window
    bool released_ = false;            // the program has given the pointer back
    int screen_width_ = 0, screen_height_ = 0;
    std::map<int, SDL_Window*> windows_;
    SDL_Window* window_ = nullptr;     // the window that shows the screen
    SDL_Window* own_window_ = nullptr; // made for a full screen
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    // The number of the window showing the screen, or -1 when there is no screen or it has its own
    // window.
    int screen_window_ = -1;
    // Set for a screen opened as full screen, even when it is shown in a window; such a screen
    // also captures the pointer the full-screen way.
    bool letterbox_ = false;
    bool whole_scale_ = false; // ATELIER_SCALE=integer
    bool stretch_ = true;
    int offset_x_ = 0, offset_y_ = 0, right_margin_ = 0, bottom_margin_ = 0;
    bool vsync_active_ = false;
    // Zero means that no beat is running yet.
    Clock::time_point next_frame_{};
    Clock::time_point last_present_{};
    int quick_presents_ = 0;
    bool captured_ = false;
    bool cursor_hidden_ = false;
    // Parts of a pixel that the pointer has moved but that are not yet reported, always less than
    // one either way.
    float residual_x_ = 0, residual_y_ = 0;
    // Codes from events that pump took, held for take_pending.
    bool pending_close_ = false;
    int pending_other_ = 0;
    SdlPads pads_;
};

// True when SDL's video can show a picture to a person: drivers that draw
// nowhere only count when asked for by name.
bool real_display_opened(bool driver_named)
{
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver)
        return false;
    const std::string name = driver;
    if (name == "windows" && !driver_named) {
        // Under Wine without an X server the driver starts but can make no window.
        SDL_Window* probe = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_HIDDEN);
        if (!probe)
            return false;
        SDL_DestroyWindow(probe);
    }
    return driver_named || (name != "offscreen" && name != "dummy" && name != "evdev");
}

// Looks through the drivers built into the SDL in use; finding one does not mean that it can start
// here.
bool has_video_driver(const char* wanted)
{
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i)
        if (const char* name = SDL_GetVideoDriver(i); name && std::string(name) == wanted)
            return true;
    return false;
}

} // namespace

// SDL is started for each backend made and ended with it.
std::unique_ptr<Backend> make_sdl(const Config& config)
{
    const char* named = std::getenv("SDL_VIDEODRIVER");
    // A variable that is set but empty counts as not naming a driver.
    const bool driver_named = named && *named;
    auto set = [](const char* v) { return v && *v; };
    // Ctrl+C and SIGTERM end the process as usual, rather than becoming a
    // close request that a program reading no window events never sees.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Without a desktop to talk to, only the console's own display is worth
    // trying, on systems that have one.
    if (!driver_named && has_video_driver("kmsdrm") && !set(std::getenv("DISPLAY")) &&
        !set(std::getenv("WAYLAND_DISPLAY")))
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "kmsdrm");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        return nullptr;
    if (!real_display_opened(driver_named) || SDL_GetNumVideoDisplays() < 1) {
        // No Sdl object exists yet whose destructor would end SDL, so it is ended here before
        // giving up.
        SDL_Quit();
        return nullptr;
    }
    if (config.display_lost)
        watch_display_loss(config.display_lost);
    // From here on the object's destructor is what ends SDL.
    return std::make_unique<Sdl>(config);
}

} // namespace rt::backend
