// quads: textured quads turned, zoomed and given free corners, and four blend factor pairs; Escape quits.
//
// A quad shows a texture sprite (made or loaded with SPRITE_TEXTURE) through
// its four corners. quad_init must come first: before it no quad is made.
// Quads are drawn between quad_begin and quad_end; quad_begin sets the blend
// back to source alpha over the rest, so quad_blend goes after it. The
// result of a blend is source x first factor + destination x second factor.
#include "runtime/runtime.h"

#include <string>

namespace {

constexpr int WINDOW = 0;
constexpr int SCREEN_WIDTH = 640;
constexpr int SCREEN_HEIGHT = 480;

constexpr int TEXTURE = 1; // sprite number
constexpr int TURNING = 1; // quad numbers
constexpr int ZOOMED = 2;
constexpr int CORNERS = 3;
constexpr int PLAIN = 4;

struct BlendPair {
    int source, destination, opacity;
    const char* name;
};
// The bottom row, left to right.
constexpr BlendPair BLENDS[] = {
    {rt::BLEND_ONE, rt::BLEND_ZERO, 255, "ONE, ZERO"},
    {rt::BLEND_SRC_ALPHA, rt::BLEND_INV_SRC_ALPHA, 128, "SRC_ALPHA at 128"}, // with INV_SRC_ALPHA
    {rt::BLEND_ONE, rt::BLEND_ONE, 255, "ONE, ONE"},
    {rt::BLEND_DEST_COLOUR, rt::BLEND_ZERO, 255, "DEST_COLOUR, ZERO"},
};
constexpr int BLEND_TOP = 300;
constexpr int BLEND_STEP = 160;
constexpr int BLEND_LEFT = 48; // of the first 64x64 quad

float angle = 0.0f;

// A 64x64 texture: four coloured quarters inside a white border.
void make_texture()
{
    rt::sprite_create(TEXTURE, 64, 64, rt::SPRITE_TEXTURE);
    rt::draw_begin(rt::sprite_output(TEXTURE));
    rt::draw_box(0, 0, 64, 64, rt::rgb(255, 255, 255));
    rt::draw_box(4, 4, 28, 28, rt::rgb(230, 40, 40));
    rt::draw_box(32, 4, 28, 28, rt::rgb(40, 200, 60));
    rt::draw_box(4, 32, 28, 28, rt::rgb(40, 80, 230));
    rt::draw_box(32, 32, 28, 28, rt::rgb(240, 210, 40));
    rt::draw_end();
}

void make_quads()
{
    for (int q : {TURNING, ZOOMED, CORNERS, PLAIN})
        rt::quad_create(q, TEXTURE);
    rt::quad_zoom(ZOOMED, 128, 48);
    // Texture corners (0,0) (1,0) (1,1) (0,1), clockwise on the screen: a trapezoid.
    rt::quad_transform(CORNERS, 24, 0, 104, 0, 128, 96, 0, 96);
}

// Stripes under the blend row, so that each blend shows what it does to them.
void draw_background()
{
    rt::draw_begin(rt::screen_output());
    rt::draw_box(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, rt::rgb(30, 30, 40));
    for (int i = 0; i < 8; ++i)
        rt::draw_box(0, BLEND_TOP - 16 + i * 12, SCREEN_WIDTH, 6, i % 2 ? rt::rgb(200, 200, 200) : rt::rgb(100, 60, 140));
    rt::draw_end();
}

void draw_quads()
{
    rt::quad_begin();
    rt::quad_quality(rt::QUAD_BILINEAR); // smooth edges when turned or zoomed
    rt::quad_rotate(TURNING, angle, rt::ROTATE_TO);
    rt::quad_display(TURNING, 72, 80);
    rt::quad_display(ZOOMED, 220, 88);
    rt::quad_display(CORNERS, 440, 64);
    rt::quad_quality(rt::QUAD_NEAREST);
    for (int i = 0; i < 4; ++i) {
        rt::quad_blend(BLENDS[i].source, BLENDS[i].destination);
        rt::quad_display(PLAIN, static_cast<float>(BLEND_LEFT + i * BLEND_STEP), BLEND_TOP, BLENDS[i].opacity);
    }
    rt::quad_end();
}

void draw_labels()
{
    rt::draw_begin(rt::screen_output());
    rt::draw_mode(rt::DRAW_TRANSPARENT_TEXT);
    rt::draw_colour(rt::rgb(255, 255, 0));
    rt::draw_text(8, 8, "Textured quads and blend factors - Escape quits");
    rt::draw_colour(rt::rgb(255, 255, 255));
    rt::draw_text(60, 180, "quad_rotate");
    rt::draw_text(240, 180, "quad_zoom");
    rt::draw_text(450, 180, "quad_transform");
    for (int i = 0; i < 4; ++i) {
        const int centre = BLEND_LEFT + 32 + i * BLEND_STEP;
        rt::draw_text(centre - rt::text_width(BLENDS[i].name) / 2, BLEND_TOP + 90, BLENDS[i].name);
    }
    rt::draw_end();
}

} // namespace

int main()
{
    if (!rt::screen_init() || !rt::keyboard_init() || !rt::quad_init())
        return 1;
    rt::window_open(WINDOW, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, "",
                    rt::WINDOW_TITLE_BAR | rt::WINDOW_CLOSE_BOX | rt::WINDOW_CENTRED);
    rt::screen_open_windowed(rt::window_handle(WINDOW), 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, 1, 0, 0);
    make_texture();
    make_quads();
    do {
        if (rt::window_event() == rt::EVENT_CLOSE)
            break;
        rt::key_examine();
        rt::screen_clear(rt::rgb(0, 0, 0));
        draw_background();
        draw_quads();
        draw_labels();
        rt::screen_flip();
        angle += 1.5f;
    } while (!rt::key_down(rt::KEY_ESCAPE));
    return 0;
}
