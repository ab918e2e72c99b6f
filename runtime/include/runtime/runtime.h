// Atelier game runtime: the whole contract that programs call.
//
// Objects (windows, sprites, quads, images, files, folder listings) are
// numbered by the program. Making an object under a number in use replaces
// it; an operation on an absent object does nothing and its sizes read 0.
// Everything still open is released when the process ends.
//
// Pixels in memory are 32-bit words 0x00RRGGBB (what draw_buffer hands out);
// Colour values are 0x00BBGGRR. Paths use backslashes as separators and are
// matched without regard to letter case where the exact name is missing.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

// ---------------------------------------------------------------- Types

// A colour 0x00BBGGRR, red in the low byte; draw_point gives -1 for "none".
using Colour = std::int32_t;

// An opaque value naming a window, a drawing target or an image; 0 is none.
using Handle = std::intptr_t;

// Builds a Colour from its three channels (each 0 to 255).
constexpr Colour rgb(int r, int g, int b) { return r + 256 * g + 65536 * b; }
// The red channel: the low byte of a Colour.
constexpr int colour_red(Colour c) { return c & 255; }
// The green channel: the second byte of a Colour.
constexpr int colour_green(Colour c) { return (c >> 8) & 255; }
// The blue channel: the third byte of a Colour.
constexpr int colour_blue(Colour c) { return (c >> 16) & 255; }

// A two-dimensional array declared with upper bounds (n, m): it holds the
// indices 0..n and 0..m, zero-filled when created, the second index varying
// fastest in memory (element (i, j) lies at i * (m + 1) + j).
template <class T>
class Grid {
public:
    Grid() = default;
    // A grid with upper bounds (n, m), as create makes it.
    Grid(int n, int m) { create(n, m); }

    // Makes the grid anew with upper bounds (n, m), every element zero.
    void create(int n, int m)
    {
        n_ = n < 0 ? -1 : n;
        m_ = m < 0 ? -1 : m;
        cells_.assign(static_cast<std::size_t>(n_ + 1) * static_cast<std::size_t>(m_ + 1), T{});
    }
    // Upper bound of the first index.
    int upper_first() const { return n_; }
    // Upper bound of the second index.
    int upper_second() const { return m_; }
    // True when (i, j) lies within the bounds.
    bool contains(int i, int j) const { return i >= 0 && i <= n_ && j >= 0 && j <= m_; }
    // Element (i, j); the indices must lie within the bounds.
    T& operator()(int i, int j)
    {
        assert(contains(i, j));
        return cells_[static_cast<std::size_t>(i) * static_cast<std::size_t>(m_ + 1) + static_cast<std::size_t>(j)];
    }
    const T& operator()(int i, int j) const
    {
        assert(contains(i, j));
        return cells_[static_cast<std::size_t>(i) * static_cast<std::size_t>(m_ + 1) + static_cast<std::size_t>(j)];
    }
    // The elements in memory order.
    T* data() { return cells_.data(); }
    const T* data() const { return cells_.data(); }
    // The number of elements: (n + 1) * (m + 1).
    std::size_t size() const { return cells_.size(); }

private:
    int n_ = -1;
    int m_ = -1;
    std::vector<T> cells_;
};

// ---------------------------------------------------------------- Constants

// Scan codes (DirectInput numbering) of the keys the examples use.
constexpr int KEY_ANY = -1;
constexpr int KEY_ESCAPE = 1;
constexpr int KEY_TAB = 15;
constexpr int KEY_RETURN = 28;
constexpr int KEY_SPACE = 57;
constexpr int KEY_PAD_MINUS = 74;
constexpr int KEY_PAD_PLUS = 78;
constexpr int KEY_UP = 200;
constexpr int KEY_PAGE_UP = 201;
constexpr int KEY_LEFT = 203;
constexpr int KEY_RIGHT = 205;
constexpr int KEY_DOWN = 208;
constexpr int KEY_PAGE_DOWN = 209;

// Every other key in the same numbering (keys sent with an E0 prefix have 0x80 added).
constexpr int KEY_1 = 2;
constexpr int KEY_2 = 3;
constexpr int KEY_3 = 4;
constexpr int KEY_4 = 5;
constexpr int KEY_5 = 6;
constexpr int KEY_6 = 7;
constexpr int KEY_7 = 8;
constexpr int KEY_8 = 9;
constexpr int KEY_9 = 10;
constexpr int KEY_0 = 11;
constexpr int KEY_MINUS = 12;
constexpr int KEY_EQUALS = 13;
constexpr int KEY_BACKSPACE = 14;
constexpr int KEY_Q = 16;
constexpr int KEY_W = 17;
constexpr int KEY_E = 18;
constexpr int KEY_R = 19;
constexpr int KEY_T = 20;
constexpr int KEY_Y = 21;
constexpr int KEY_U = 22;
constexpr int KEY_I = 23;
constexpr int KEY_O = 24;
constexpr int KEY_P = 25;
constexpr int KEY_LEFT_BRACKET = 26;
constexpr int KEY_RIGHT_BRACKET = 27;
constexpr int KEY_LEFT_CONTROL = 29;
constexpr int KEY_A = 30;
constexpr int KEY_S = 31;
constexpr int KEY_D = 32;
constexpr int KEY_F = 33;
constexpr int KEY_G = 34;
constexpr int KEY_H = 35;
constexpr int KEY_J = 36;
constexpr int KEY_K = 37;
constexpr int KEY_L = 38;
constexpr int KEY_SEMICOLON = 39;
constexpr int KEY_APOSTROPHE = 40;
constexpr int KEY_GRAVE = 41;
constexpr int KEY_LEFT_SHIFT = 42;
constexpr int KEY_BACKSLASH = 43;
constexpr int KEY_Z = 44;
constexpr int KEY_X = 45;
constexpr int KEY_C = 46;
constexpr int KEY_V = 47;
constexpr int KEY_B = 48;
constexpr int KEY_N = 49;
constexpr int KEY_M = 50;
constexpr int KEY_COMMA = 51;
constexpr int KEY_PERIOD = 52;
constexpr int KEY_SLASH = 53;
constexpr int KEY_RIGHT_SHIFT = 54;
constexpr int KEY_PAD_MULTIPLY = 55;
constexpr int KEY_LEFT_ALT = 56;
constexpr int KEY_CAPS_LOCK = 58;
constexpr int KEY_F1 = 59;
constexpr int KEY_F2 = 60;
constexpr int KEY_F3 = 61;
constexpr int KEY_F4 = 62;
constexpr int KEY_F5 = 63;
constexpr int KEY_F6 = 64;
constexpr int KEY_F7 = 65;
constexpr int KEY_F8 = 66;
constexpr int KEY_F9 = 67;
constexpr int KEY_F10 = 68;
constexpr int KEY_NUM_LOCK = 69;
constexpr int KEY_SCROLL_LOCK = 70;
constexpr int KEY_PAD_7 = 71;
constexpr int KEY_PAD_8 = 72;
constexpr int KEY_PAD_9 = 73;
constexpr int KEY_PAD_4 = 75;
constexpr int KEY_PAD_5 = 76;
constexpr int KEY_PAD_6 = 77;
constexpr int KEY_PAD_1 = 79;
constexpr int KEY_PAD_2 = 80;
constexpr int KEY_PAD_3 = 81;
constexpr int KEY_PAD_0 = 82;
constexpr int KEY_PAD_PERIOD = 83;
constexpr int KEY_NON_US_BACKSLASH = 86;
constexpr int KEY_F11 = 87;
constexpr int KEY_F12 = 88;
constexpr int KEY_PAD_ENTER = 156;
constexpr int KEY_RIGHT_CONTROL = 157;
constexpr int KEY_PAD_DIVIDE = 181;
constexpr int KEY_PRINT_SCREEN = 183;
constexpr int KEY_RIGHT_ALT = 184;
constexpr int KEY_PAUSE = 197;
constexpr int KEY_HOME = 199;
constexpr int KEY_END = 207;
constexpr int KEY_INSERT = 210;
constexpr int KEY_DELETE = 211;
constexpr int KEY_LEFT_GUI = 219;
constexpr int KEY_RIGHT_GUI = 220;
constexpr int KEY_MENU = 221;

// Mouse buttons for mouse_button.
constexpr int MOUSE_LEFT = 1;
constexpr int MOUSE_RIGHT = 2;
constexpr int MOUSE_MIDDLE = 3;

// Game pad buttons for pad_button, in the common layout (A below, B right, X left, Y above).
constexpr int PAD_A = 0;
constexpr int PAD_B = 1;
constexpr int PAD_X = 2;
constexpr int PAD_Y = 3;
constexpr int PAD_BACK = 4;
constexpr int PAD_GUIDE = 5;
constexpr int PAD_START = 6;
constexpr int PAD_LEFT_STICK = 7;
constexpr int PAD_RIGHT_STICK = 8;
constexpr int PAD_LEFT_SHOULDER = 9;
constexpr int PAD_RIGHT_SHOULDER = 10;
constexpr int PAD_UP = 11;
constexpr int PAD_DOWN = 12;
constexpr int PAD_LEFT = 13;
constexpr int PAD_RIGHT = 14;

// Game pad axes for pad_axis: sticks -1000 to 1000 (+ right, + down), triggers 0 to 1000.
constexpr int PAD_LEFT_X = 0;
constexpr int PAD_LEFT_Y = 1;
constexpr int PAD_RIGHT_X = 2;
constexpr int PAD_RIGHT_Y = 3;
constexpr int PAD_LEFT_TRIGGER = 4;
constexpr int PAD_RIGHT_TRIGGER = 5;

// Game pads are numbered 0 to PAD_LIMIT - 1; more connected at once are not seen.
constexpr int PAD_LIMIT = 8;

// Window flags for window_open; combine with |. Every window can be resized, with or without WINDOW_SIZABLE.
constexpr int WINDOW_CENTRED = 1;
constexpr int WINDOW_TITLE_BAR = 2;
constexpr int WINDOW_CLOSE_BOX = 4;
constexpr int WINDOW_SIZABLE = 8;

// The code window_wait_event returns when the window's close is asked for.
constexpr int EVENT_CLOSE = 16;
// The codes of the other window events: a key, the mouse, the window itself (moved, resized, shown), anything else.
constexpr int EVENT_KEY = 1;
constexpr int EVENT_MOUSE = 2;
constexpr int EVENT_WINDOW = 3;
constexpr int EVENT_OTHER = 4;

// Sprite load and create modes; combine with |.
constexpr int SPRITE_TEXTURE = 4;
constexpr int SPRITE_OWN_ALPHA = 8;

// Drawing modes for draw_mode; combine with |.
constexpr int DRAW_TRANSPARENT_TEXT = 1;
constexpr int DRAW_OUTLINED = 4;

// Texture sampling for quad_quality.
constexpr int QUAD_NEAREST = 0;
constexpr int QUAD_BILINEAR = 1;

// How quad_rotate takes its angle.
constexpr int ROTATE_TO = 0;
constexpr int ROTATE_BY = 1;

// Blend factors for quad_blend (the Direct3D numbering).
constexpr int BLEND_ZERO = 1;
constexpr int BLEND_ONE = 2;
constexpr int BLEND_SRC_COLOUR = 3;
constexpr int BLEND_INV_SRC_COLOUR = 4;
constexpr int BLEND_SRC_ALPHA = 5;
constexpr int BLEND_INV_SRC_ALPHA = 6;
constexpr int BLEND_DEST_ALPHA = 7;
constexpr int BLEND_INV_DEST_ALPHA = 8;
constexpr int BLEND_DEST_COLOUR = 9;
constexpr int BLEND_INV_DEST_COLOUR = 10;
constexpr int BLEND_SRC_ALPHA_SAT = 11;
// Source factors only, each naming a whole pair: source alpha and inverse source alpha, or the reverse.
constexpr int BLEND_BOTH_SRC_ALPHA = 12;
constexpr int BLEND_BOTH_INV_SRC_ALPHA = 13;

// ---------------------------------------------------------------- Screen

// Starts the display; nonzero on success.
int screen_init();
// Opens a full screen of width x height (depth 32); nonzero on success. The pointer is hidden; an empty title is the program's name.
int screen_open(int width, int height, int depth, const std::string& title);
// Opens a width x height back buffer inside a window; auto_stretch 1 stretches it over the inner area.
int screen_open_windowed(Handle window, int x, int y, int width, int height, int auto_stretch, int right_margin,
                         int bottom_margin);
// Width of the open screen's back buffer, 0 when none is open.
int screen_width();
// Height of the open screen's back buffer, 0 when none is open.
int screen_height();
// Fills the back buffer with a Colour.
void screen_clear(Colour c);
// Presents the back buffer: paced to 60 frames a second in a window, to the retrace in full screen.
void screen_flip();

// ---------------------------------------------------------------- Sprites

// Sets the key colour of sprite n, or with n = -1 of every sprite made later.
void sprite_set_transparent(int n, Colour c);
// Loads sprite n from an image file (mode SPRITE_TEXTURE, SPRITE_OWN_ALPHA); nonzero on success.
int sprite_load(int n, const std::string& path, int mode = 0);
// Makes sprite n of width x height, black; nonzero on success.
int sprite_create(int n, int width, int height, int mode = 0);
// Copies sprite n with its top-left at (x, y), skipping key-coloured pixels, clipped to the screen.
void sprite_display_keyed(int n, int x, int y);
// Copies sprite n with its top-left at (x, y), every pixel opaque, clipped to the screen.
void sprite_display(int n, int x, int y);
// Copies the part_width x part_height rectangle of sprite n at (part_x, part_y) with its top-left at (x, y), clipped to the sprite and the screen.
void sprite_display_part(int n, int x, int y, int part_x, int part_y, int part_width, int part_height);
// sprite_display_part skipping the sprite's key-coloured pixels, as sprite_display_keyed does.
void sprite_display_part_keyed(int n, int x, int y, int part_x, int part_y, int part_width, int part_height);
// Width of sprite n, 0 when absent.
int sprite_width(int n);
// Height of sprite n, 0 when absent.
int sprite_height(int n);
// Releases sprite n.
void sprite_free(int n);

// ---------------------------------------------------------------- Images

// Lets later loads decode PNG files.
void image_use_png();
// Lets later loads decode TGA files.
void image_use_tga();
// Loads image m from a file; nonzero on success.
int image_load(int m, const std::string& path);
// Makes image m of width x height, black; nonzero on success.
int image_create(int m, int width, int height);
// Width of image m, 0 when absent.
int image_width(int m);
// Height of image m, 0 when absent.
int image_height(int m);
// A handle of image m for draw_image, 0 when absent.
Handle image_handle(int m);
// Releases image m.
void image_free(int m);

// ---------------------------------------------------------------- Textured quads

// Starts the textured-quad layer; nonzero on success.
int quad_init();
// Makes quad q showing texture sprite n at the sprite's size; nonzero on success.
int quad_create(int q, int n);
// Makes quad q showing the part_width x part_height rectangle of sprite n at (part_x, part_y), clipped to it, at its size; nonzero on success.
int quad_create_part(int q, int n, int part_x, int part_y, int part_width, int part_height);
// Starts a batch of quads; 2D drawing inside it still happens in call order.
void quad_begin();
// Ends the batch of quads.
void quad_end();
// Texture sampling of later quads: QUAD_NEAREST, or QUAD_BILINEAR (any nonzero value).
void quad_quality(int filter);
// Blend factors of later quads (BLEND_* numbers): result = src * s + dest * d.
void quad_blend(int source, int destination);
// Turns quad q clockwise about its centre: mode ROTATE_TO sets the angle, ROTATE_BY (any other) adds to it.
void quad_rotate(int q, float degrees, int mode);
// Sets the drawn size of quad q and resets its rotation.
void quad_zoom(int q, float width, float height);
// Places the corners of quad q freely: texture (0,0), (1,0), (1,1), (0,1) at the four points.
void quad_transform(int q, float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4);
// Draws quad q offset by (x, y) at opacity 0 to 255; anticlockwise quads are not drawn.
void quad_display(int q, float x, float y, int opacity = 255);
// Releases quad q.
void quad_free(int q);

// ---------------------------------------------------------------- 2D drawing

// The back buffer as a drawing target.
Handle screen_output();
// Sprite n as a drawing target, 0 when absent.
Handle sprite_output(int n);
// Image m as a drawing target, 0 when absent.
Handle image_output(int m);
// Starts drawing on a target in mode 0 with black and the default font; nonzero on success.
int draw_begin(Handle target);
// Ends drawing on the current target.
void draw_end();
// Drawing mode: DRAW_TRANSPARENT_TEXT, DRAW_OUTLINED.
void draw_mode(int flags);
// The pen: colour of later lines, shapes and text.
void draw_colour(Colour c);
// Background colour of text drawn without DRAW_TRANSPARENT_TEXT (white after draw_begin).
void draw_background(Colour c);
// Opacity 0..255 of later lines, boxes, ellipses, circles, triangles, plots and text: each byte becomes round((new × a + old × (255 − a)) / 255); 255 after draw_begin.
void draw_opacity(int opacity);
// Sets one pixel; a point outside the target is ignored.
void draw_plot(int x, int y, Colour c);
// The Colour of one pixel, -1 outside the target or with none.
Colour draw_point(int x, int y);
// A line in the pen colour, both ends included, clipped.
void draw_line(int x1, int y1, int x2, int y2);
// A line in Colour c, both ends included, clipped; the pen is unchanged.
void draw_line(int x1, int y1, int x2, int y2, Colour c);
// A width x height box with its top-left at (x, y) in the pen colour; filled unless DRAW_OUTLINED.
void draw_box(int x, int y, int width, int height);
// A box in Colour c; the pen is unchanged.
void draw_box(int x, int y, int width, int height, Colour c);
// An ellipse centred on (x, y) with radii rx, ry in the pen colour; filled unless DRAW_OUTLINED.
void draw_ellipse(int x, int y, int rx, int ry);
// An ellipse in Colour c; the pen is unchanged.
void draw_ellipse(int x, int y, int rx, int ry, Colour c);
// A circle inside the box (x - r, y - r) to (x + r, y + r), right and bottom edges excluded; radius 1 is the 2x2 square at (x, y).
void draw_circle(int x, int y, int r);
// A circle in Colour c; the pen is unchanged.
void draw_circle(int x, int y, int r, Colour c);
// The triangle of three points in the pen colour, filled unless DRAW_OUTLINED; triangles sharing an edge neither overlap nor leave a gap.
void draw_triangle(int x1, int y1, int x2, int y2, int x3, int y3);
// A triangle in Colour c; the pen is unchanged.
void draw_triangle(int x1, int y1, int x2, int y2, int x3, int y3, Colour c);
// Text in the current font (UTF-8; the default font shows Latin-1) with its top-left at (x, y).
void draw_text(int x, int y, std::string_view text);
// Width in pixels of a text in the current font.
int text_width(std::string_view text);
// Height in pixels of a line of the current font.
int text_height();
// Scale 1..8 of later text in the built-in font, text_width and text_height: each font pixel a scale x scale block (1 at start).
void draw_text_scale(int scale);
// Loads font f (1 and up) from a TrueType or OpenType file at pixel_height pixels to the em (1 to 512); nonzero on success.
int font_load(int f, const std::string& path, int pixel_height);
// The font of later text, text_width and text_height: font f antialiased in the pen colour, or 0 (or an absent f) the default font.
void draw_font(int f);
// Releases font f.
void font_free(int f);
// Copies a whole image, opaque, with its top-left at (x, y) on the current target.
void draw_image(Handle image, int x, int y);
// The current target's pixel memory (32-bit words 0x00RRGGBB), valid until draw_end; null with none.
std::uint8_t* draw_buffer();
// Bytes from one row of draw_buffer to the next.
int draw_buffer_pitch();
// A program's row function: draws row y of the current target, whose first pixel is at row, and nothing else.
using DrawRow = void (*)(void* context, int y, std::uint32_t* row);
// One row function in each form of the pixel loops, as atelier_program compiles a program's NAME_loops.cpp once per form.
struct DrawRowForms { DrawRow portable, sse2, avx2; };
// Calls the pixel loops' form of row for every row of [top, bottom) on the current target, spread over the drawing threads, each row once on one thread.
void draw_rows(const DrawRowForms& row, int top, int bottom, void* context);

// ---------------------------------------------------------------- Windows and requesters

// Opens window w with an inner area of inner_width x inner_height (flags WINDOW_*); nonzero on success. An empty caption shows the program's name.
int window_open(int w, int x, int y, int inner_width, int inner_height, const std::string& caption, int flags);
// The handle of window w for screen_open_windowed, 0 when absent.
Handle window_handle(int w);
// Waits for the next window event and returns its code; EVENT_CLOSE when the close is asked for.
int window_wait_event();
// Returns the next window event without waiting (EVENT_CLOSE, EVENT_KEY, ...), 0 when none is pending.
int window_event();
// Closes window w.
void window_close(int w);
// Shows a modal box with one OK button.
void message_box(const std::string& title, const std::string& text);
// Asks for a file to open; patterns are "name|pattern|name|pattern"; "" when cancelled.
std::string open_file_dialog(const std::string& title, const std::string& file, const std::string& patterns,
                             int selected);

// ---------------------------------------------------------------- Keyboard

// Starts the keyboard; nonzero on success.
int keyboard_init();
// Takes this frame's snapshot of the 256 keys.
void key_examine();
// Nonzero while key k is held in the snapshot; KEY_ANY asks for any key.
int key_down(int k);
// 1 once, in the snapshot in which key k is let go.
int key_released(int k);
// 1 once, in the snapshot in which key k goes down; KEY_ANY: any key.
int key_pressed(int k);
// The UTF-8 text typed since the previous key_examine, with the layout, dead keys and input methods applied.
std::string key_text();

// ---------------------------------------------------------------- Game pads

// Starts the game pads; nonzero on success. Until it succeeds no pad is seen.
int pad_init();
// Takes this frame's snapshot of every pad: connected or not, buttons and axes.
void pad_examine();
// How many pads are connected in the snapshot.
int pad_count();
// Nonzero when pad p (0 to PAD_LIMIT - 1) is connected; a pad keeps its number until it goes, a new one takes the lowest free.
int pad_connected(int p);
// Nonzero while button b (PAD_A ... PAD_RIGHT) of pad p is held; one pressed since the last snapshot reads as held.
int pad_button(int p, int b);
// 1 once, in the snapshot in which button b of pad p goes down.
int pad_button_pressed(int p, int b);
// 1 once, in the snapshot in which button b of pad p is let go.
int pad_button_released(int p, int b);
// Axis a (PAD_LEFT_X ... PAD_RIGHT_TRIGGER) of pad p: -1000 to 1000, triggers 0 to 1000, 0 inside the dead zone.
int pad_axis(int p, int a);

// ---------------------------------------------------------------- Mouse

// Starts the mouse; nonzero on success.
int mouse_init();
// Takes this frame's snapshot; in a window it also hides and confines the pointer while in front.
void mouse_examine();
// Pointer x in screen pixels, clamped to the screen.
int mouse_x();
// Pointer y in screen pixels, clamped to the screen.
int mouse_y();
// Signed horizontal movement since the previous snapshot.
int mouse_dx();
// Signed vertical movement since the previous snapshot.
int mouse_dy();
// Wheel notches turned since the previous snapshot, + away from the user.
int mouse_wheel();
// Nonzero while button b (MOUSE_LEFT, MOUSE_RIGHT, MOUSE_MIDDLE) is held.
int mouse_button(int b);
// 1 once, in the snapshot in which button b goes down.
int mouse_button_pressed(int b);
// 1 once, in the snapshot in which button b is let go.
int mouse_button_released(int b);
// 1 gives the pointer back to the desktop, 0 takes it again.
void mouse_release(int release);

// ---------------------------------------------------------------- Sound
//
// One mix, 48,000 sample frames a second of 16-bit stereo, 800 of them for
// each presented frame: a sound played in a frame starts at the first of
// that frame's samples. Voices are summed and the sum clipped to 16 bits;
// at volume 100 and pan 0 a voice is its file's samples unchanged. At most
// 32 voices sound at once: a play beyond them takes the place of the oldest.

// Starts sound, needed before sound_load; nonzero on success, 0 with ATELIER_FAIL=sound. Without a sound device the mix plays to nothing.
int sound_init();
// Loads sound s from a WAV (8- or 16-bit PCM, ADPCM, A-law or mu-law; mono or stereo; 1000 to 384000 Hz) or Ogg Vorbis file of at most 10 minutes; nonzero on success.
int sound_load(int s, const std::string& path);
// Plays sound s once from its start, in a new voice beside those already sounding it.
void sound_play(int s);
// Plays sound s from its start over and over, in a new voice, until sound_stop.
void sound_loop(int s);
// Stops every voice of sound s.
void sound_stop(int s);
// Volume of every voice of sound s, 0 to 100 (the default): each sample is scaled by volume / 100.
void sound_volume(int s, int volume);
// Pan of every voice of sound s, -100 left to 100 right: the far side is scaled by (100 - |pan|) / 100.
void sound_pan(int s, int pan);
// The number of voices of sound s sounding now.
int sound_playing(int s);
// Stops and releases sound s.
void sound_free(int s);

// ---------------------------------------------------------------- Time and random numbers

// Millisecond tick count from 0 to 2147483647, where it wraps to 0 (after 24.8 days, sooner when a script's time line sets it near the end): compare two times by how far apart they are, never by which is larger.
int time_ms();
// A random integer from 0 to max inclusive.
int random(int max);
// A random integer from low to high inclusive (the two swapped when high < low), from random's sequence.
int random_range(int low, int high);
// Restarts the random sequence from a seed.
void random_seed(int seed);
// Asks for the highest ordinary priority the process may take, never a real-time one.
void process_raise_priority();

// ---------------------------------------------------------------- Files and folders

// Opens file f for reading lines; nonzero on success.
int file_open_read(int f, const std::string& path);
// The next line of file f without its end mark (CR, LF, CR LF or NUL); "" at the end.
std::string file_read_line(int f);
// Nonzero when file f has no more lines (or is not open).
int file_eof(int f);
// Opens file f for writing lines; nonzero when the file can be made in its folder. Nothing is saved before file_close.
int file_open_write(int f, const std::string& path);
// Writes one line and an LF to file f, open for writing.
void file_write_line(int f, const std::string& line);
// Closes file f; one open for writing is saved whole under its name, or, when that fails, not at all.
void file_close(int f);
// A folder of the program's own for its saves, made if missing (per user: XDG_DATA_HOME, APPDATA, IndexedDB); "" if none.
std::string save_folder();
// Starts listing folder path into listing d (pattern such as "*.*"); nonzero if listable.
int dir_examine(int d, const std::string& path, const std::string& pattern);
// Moves to the next entry of listing d, "." and ".." included; nonzero while there is one.
int dir_next(int d);
// Type of the current entry: 1 file, 2 folder.
int dir_entry_type(int d);
// Name of the current entry, without its folder.
std::string dir_entry_name(int d);
// Ends listing d.
void dir_close(int d);

// ---------------------------------------------------------------- Text

// Field k (from 1) of s split at sep; "" past the end.
std::string string_field(const std::string& s, int k, const std::string& sep);
// The leading integer of s after blanks and tabs, 0 if none.
int string_to_int(const std::string& s);
// The leading decimal number of s (point as separator), 0 if none.
float string_to_float(const std::string& s);
// The decimal text of n.
std::string int_to_string(int n);

} // namespace rt
