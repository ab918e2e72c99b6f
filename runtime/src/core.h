// Shared state of the runtime's parts: pixel surfaces, the numbered object
// tables, the drawing target and the services each part offers the others.
// Nothing here is seen by programs.
#pragma once

#include "runtime/runtime.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace rt::core {

// Largest number a program may give an object; larger or negative ones are absent.
constexpr int MAX_OBJECT_NUMBER = 1 << 20;
// Largest width or height of any surface; larger images load as absent.
constexpr int MAX_SURFACE_SIDE = 16384;

// Converts between the program's Colour (0x00BBGGRR) and a pixel (0x00RRGGBB).
constexpr std::uint32_t pixel_from_colour(Colour c)
{
    return (static_cast<std::uint32_t>(c) & 0x0000FF00u) | ((static_cast<std::uint32_t>(c) & 0xFFu) << 16) |
           ((static_cast<std::uint32_t>(c) >> 16) & 0xFFu);
}
constexpr Colour colour_from_pixel(std::uint32_t p)
{
    return static_cast<Colour>((p & 0x0000FF00u) | ((p & 0xFFu) << 16) | ((p >> 16) & 0xFFu));
}

// What a texture's texels hold, found when a quad first needs it and
// forgotten whenever the pixels may change (a drawing pass on the surface).
struct TexelFacts {
    bool known = false;
    std::uint32_t key = 0;        // the key colour they were found for
    bool any_key = false;         // some texel has the key colour
    bool opaque = false;          // every texel's alpha byte is 255
    int left = 0, top = 0, right = 0, bottom = 0; // box [left, right) x [top, bottom) of the non-key texels
};

// A block of 32-bit pixels 0x00RRGGBB (own-alpha sprites keep alpha in the top byte).
struct Surface {
    int width = 0;
    int height = 0;
    int pitch = 0;                     // pixels from one row to the next
    std::vector<std::uint32_t> pixels; // pitch * height words
    bool keyed = false;                // key-coloured pixels are see-through
    std::uint32_t key = 0;             // key as a pixel 0x00RRGGBB
    bool texture = false;              // made with SPRITE_TEXTURE
    bool own_alpha = false;            // top byte holds alpha (SPRITE_OWN_ALPHA)
    TexelFacts facts;                  // see texel_facts.h

    // Makes the surface width x height, every pixel zero.
    void allocate(int w, int h)
    {
        width = w;
        height = h;
        pitch = w;
        pixels.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0u);
    }
    std::uint32_t* row(int y) { return pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(pitch); }
    const std::uint32_t* row(int y) const
    {
        return pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(pitch);
    }
};

// Objects indexed by the program's numbers; an absent or out-of-range number gives null.
template <class T>
class Registry {
public:
    T* get(int n) const
    {
        if (n < 0 || static_cast<std::size_t>(n) >= slots_.size())
            return nullptr;
        return slots_[static_cast<std::size_t>(n)].get();
    }
    // Replaces object n with a new default one; null for a number out of range.
    T* make(int n)
    {
        if (n < 0 || n > MAX_OBJECT_NUMBER)
            return nullptr;
        if (static_cast<std::size_t>(n) >= slots_.size())
            slots_.resize(static_cast<std::size_t>(n) + 1);
        slots_[static_cast<std::size_t>(n)] = std::make_unique<T>();
        return slots_[static_cast<std::size_t>(n)].get();
    }
    void erase(int n)
    {
        if (n >= 0 && static_cast<std::size_t>(n) < slots_.size())
            slots_[static_cast<std::size_t>(n)].reset();
    }
    void clear() { slots_.clear(); }
    template <class F>
    void for_each(F&& f)
    {
        for (auto& s : slots_)
            if (s)
                f(*s);
    }

private:
    std::vector<std::unique_ptr<T>> slots_;
};

// Drawing targets are handles: kind in the high bits, object number in the low 32.
enum class TargetKind : std::intptr_t { none = 0, screen = 1, sprite = 2, image = 3 };
constexpr Handle make_target(TargetKind kind, int n)
{
    return (static_cast<Handle>(kind) << 32) | static_cast<Handle>(static_cast<std::uint32_t>(n));
}
constexpr TargetKind target_kind(Handle h) { return static_cast<TargetKind>(h >> 32); }
constexpr int target_number(Handle h) { return static_cast<int>(static_cast<std::uint32_t>(h & 0xFFFFFFFF)); }
// The surface a target handle names, null when it names nothing that exists.
Surface* target_surface(Handle h);

// The display's objects.
struct Display {
    bool screen_open = false;
    bool fullscreen = false;
    Surface screen;                 // the back buffer
    Registry<Surface> sprites;
    Registry<Surface> images;
    bool default_keyed = false;     // key given by sprite_set_transparent(-1, c)
    std::uint32_t default_key = 0;  // as a pixel
    bool png_enabled = false;
    bool tga_enabled = false;
};
Display& display();

// The current 2D drawing state (draw_begin .. draw_end).
struct DrawState {
    Surface* target = nullptr;
    int mode = 0;
    std::uint32_t pen = 0;          // pixel
    std::uint32_t background = 0x00FFFFFFu;
};
DrawState& draw_state();

// Decodes an image file into a surface (BMP always, PNG and TGA when enabled).
// keep_alpha keeps the file's alpha in the top byte, otherwise the top byte is 0.
// False, with the surface untouched, for a file that is not a whole image or
// has a side over MAX_SURFACE_SIDE.
bool decode_image_file(const std::string& host_path, bool keep_alpha, Surface& out);

// Maps a program path (backslashes, any letter case) to an existing host path;
// where nothing matches, the path with host separators.
std::string resolve_path(const std::string& program_path);

// True when ATELIER_FAIL names this facility ("screen", "quad", "keyboard", "mouse"):
// its initialisation must then return 0.
bool init_fails(const std::string& facility);

// Drawing threads: 1 draws every command at once on the calling thread; more
// record blits, fills and quads onto the screen and carry them out in bands.
// 0 asks for the count that serves this machine.
void use_drawing_threads(unsigned threads);
unsigned drawing_threads();
unsigned default_drawing_threads();
// Carries out every recorded drawing command: afterwards the screen holds
// everything drawn so far. Whatever reads or changes the screen or a sprite
// outside the recorded commands calls this first.
void finish_drawing();

// Frees every object of the display and of the system half (at exit and between tests).
void release_display();
void release_quads();
void release_system();

} // namespace rt::core
