// The display's shared state: the screen, the numbered sprites and images,
// the drawing target, and what the display's files offer each other.
// Nothing here is seen by programs.
#pragma once

#include "common/registry.h"
#include "display/surface.h"
#include "runtime/runtime.h"

#include <cstdint>
#include <string>

namespace rt::display {

// Drawing targets are handles: kind in bits 24-30, object number in the low 24
// bits, so that a handle fits the 32 bits that Handle has on 32-bit targets.
enum class TargetKind : std::intptr_t { none = 0, screen = 1, sprite = 2, image = 3 };
constexpr int TARGET_KIND_SHIFT = 24;
constexpr Handle TARGET_NUMBER_MASK = (Handle{1} << TARGET_KIND_SHIFT) - 1;
static_assert(common::MAX_OBJECT_NUMBER <= TARGET_NUMBER_MASK, "object numbers fit below the kind");
constexpr Handle make_target(TargetKind kind, int n)
{
    return (static_cast<Handle>(kind) << TARGET_KIND_SHIFT) | (static_cast<Handle>(n) & TARGET_NUMBER_MASK);
}
// A handle outside 0..2^31-1 is of no kind.
constexpr TargetKind target_kind(Handle h)
{
    return h < 0 || h > Handle{0x7FFFFFFF} ? TargetKind::none : static_cast<TargetKind>(h >> TARGET_KIND_SHIFT);
}
constexpr int target_number(Handle h) { return static_cast<int>(h & TARGET_NUMBER_MASK); }
// The surface a target handle names, null when it names nothing that exists.
Surface* target_surface(Handle h);

struct Font; // display/font_face.h

// The fonts loaded with font_load, and the FreeType instance that reads them,
// made at the first load.
struct Fonts {
    struct FT_LibraryRec_* library = nullptr;
    common::Registry<Font> loaded;
    Fonts();
    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;
    ~Fonts();
};

// The display's objects.
struct State {
    bool screen_open = false;
    bool fullscreen = false;
    Surface screen;                 // the back buffer
    common::Registry<Surface> sprites;
    common::Registry<Surface> images;
    Fonts fonts;
    bool default_keyed = false;     // key given by sprite_set_transparent(-1, c)
    std::uint32_t default_key = 0;  // as a pixel
    bool png_enabled = false;
    bool tga_enabled = false;
    bool quad_init_fails = false;   // handed over at start (ATELIER_FAIL=quad)
    bool log_failures = false;      // handed over at start (ATELIER_LOG=1)
    // The screen as last presented, kept for the capture written at the end
    // (see keep_presented_screen): while presented_is_screen the screen itself
    // still holds it.
    Surface presented;
    bool presented_is_screen = false;
    int text_scale = 1;             // of the built-in font, kept across drawing passes (draw_text_scale)
};
State& state();

// What is about to happen to the screen, for keep_presented_screen.
enum class ScreenChange { drawn, overwritten_whole, dropped };

// Called before anything changes the screen. When the screen still holds the
// frame last presented and that frame is to be kept, the frame moves into
// presented first: copied, or, where the screen is about to be overwritten
// whole or dropped, by taking the screen's memory, which costs nothing.
void keep_presented_screen(ScreenChange change);

// The frame last presented, as kept (see keep_presented_screen).
const Surface& presented_screen();

// The current 2D drawing state (draw_begin .. draw_end).
struct DrawState {
    Surface* target = nullptr;
    int mode = 0;
    std::uint32_t pen = 0;          // pixel
    std::uint32_t background = 0x00FFFFFFu;
    unsigned opacity = 255;         // of figures, text and plots (draw_opacity)
    int font = 0;                   // draw_font's number; 0 is the built-in font
};
DrawState& draw_state();

// The blits, fills, quads and figures recorded for the screen (screen_commands.h).
struct ScreenCommands;
ScreenCommands& screen_commands();

// Decodes an image file into a surface (BMP always, PNG and TGA when enabled).
// keep_alpha keeps the file's alpha in the top byte, otherwise the top byte is 0.
// False, with the surface untouched, for a file that is not a whole image or
// has a side over MAX_SURFACE_SIDE.
bool decode_image_file(const std::string& host_path, bool keep_alpha, Surface& out);

// Called before a sprite or image surface is replaced or freed: a drawing
// pass on it ends, so no draw call reaches freed memory.
void forget_surface(const Surface* s);

// Makes object n of a registry from a decoded or new surface, replacing any
// object of that number; null when n is out of range.
Surface* replace_object(common::Registry<Surface>& registry, int n, Surface&& content);

// Removes object n of a registry (the number then names nothing).
void remove_object(common::Registry<Surface>& registry, int n);

// True for a side a surface may have.
constexpr bool valid_side(int side) { return side > 0 && side <= MAX_SURFACE_SIDE; }

} // namespace rt::display
