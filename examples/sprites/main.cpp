// sprites: numbered sprites and their key colour, four ways side by side; Escape quits.
//
// A sprite is a picture held by the runtime under a number. sprite_display
// copies every pixel; sprite_display_keyed skips the pixels of the sprite's
// key colour, and a sprite has no key until one is given: either its own,
// with sprite_set_transparent(n, colour), or the default for sprites made
// later, with sprite_set_transparent(-1, colour). BMP files always load;
// "star.bmp" lies beside this file, in the folder the program starts in.
//
// A sprite sheet holds many pictures in one sprite: "walk.bmp" (made by the
// asset generator, assets/src/walk_sheet.cpp) is eight 32x48 frames of a
// walk, side by side. sprite_display_part_keyed shows one frame of it, the
// rectangle at (frame x 32, 0), and the walker below steps through them.
#include "runtime/runtime.h"

namespace {

constexpr int WINDOW = 0;
constexpr int SCREEN_WIDTH = 640;
constexpr int SCREEN_HEIGHT = 480;
constexpr rt::Colour MAGENTA = rt::rgb(255, 0, 255);

// Sprite numbers.
constexpr int STAR_PLAIN = 1;   // loaded before any key is set
constexpr int STAR_OWN_KEY = 2; // given its own key
constexpr int STAR_DEFAULT = 3; // loaded after the default key is set
constexpr int RING = 4;         // made and drawn by the program
constexpr int WALK = 5;         // the sheet of the walk cycle

constexpr int WALK_FRAME_WIDTH = 32, WALK_FRAME_HEIGHT = 48, WALK_FRAMES = 8;
constexpr int WALK_TOP = 420;
constexpr int FLIPS_PER_WALK_FRAME = 6;

constexpr int PANEL_WIDTH = 160;
constexpr int SPRITE_TOP = 120;

int slide_x = 0; // the star that slides along the bottom, clipped at the edges
int flips = 0;   // frames shown so far: the walker's frame and place follow

void make_ring()
{
    rt::sprite_create(RING, 48, 48);
    rt::draw_begin(rt::sprite_output(RING));
    rt::draw_box(0, 0, 48, 48, MAGENTA);
    rt::draw_circle(24, 24, 22, rt::rgb(40, 200, 255));
    rt::draw_circle(24, 24, 12, MAGENTA);
    rt::draw_end();
}

void load_sprites()
{
    rt::sprite_load(STAR_PLAIN, "star.bmp");
    rt::sprite_load(STAR_OWN_KEY, "star.bmp");
    rt::sprite_set_transparent(STAR_OWN_KEY, MAGENTA);
    rt::sprite_set_transparent(-1, MAGENTA); // every sprite made from here on
    rt::sprite_load(STAR_DEFAULT, "star.bmp");
    rt::sprite_load(WALK, "walk.bmp");
    make_ring();
}

void draw_checkerboard()
{
    rt::draw_begin(rt::screen_output());
    for (int y = 0; y < SCREEN_HEIGHT; y += 16)
        for (int x = 0; x < SCREEN_WIDTH; x += 16)
            rt::draw_box(x, y, 16, 16, (x / 16 + y / 16) % 2 ? rt::rgb(60, 60, 80) : rt::rgb(90, 90, 110));
    rt::draw_end();
}

// Draws sprite n centred in panel p with the way it was drawn written below.
void draw_panel(int p, int n, bool keyed, const char* line1, const char* line2)
{
    const int x = p * PANEL_WIDTH + (PANEL_WIDTH - rt::sprite_width(n)) / 2;
    if (keyed)
        rt::sprite_display_keyed(n, x, SPRITE_TOP);
    else
        rt::sprite_display(n, x, SPRITE_TOP);
    rt::draw_begin(rt::screen_output());
    rt::draw_mode(rt::DRAW_TRANSPARENT_TEXT);
    rt::draw_colour(rt::rgb(255, 255, 255));
    rt::draw_text(p * PANEL_WIDTH + (PANEL_WIDTH - rt::text_width(line1)) / 2, 190, line1);
    rt::draw_text(p * PANEL_WIDTH + (PANEL_WIDTH - rt::text_width(line2)) / 2, 205, line2);
    rt::draw_end();
}

void draw_frame()
{
    draw_checkerboard();
    draw_panel(0, STAR_PLAIN, false, "sprite_display", "every pixel");
    draw_panel(1, STAR_PLAIN, true, "keyed, no key", "set: every pixel");
    draw_panel(2, STAR_OWN_KEY, true, "keyed, its own", "key: magenta");
    draw_panel(3, RING, true, "made in code,", "default key");
    rt::sprite_display_keyed(STAR_DEFAULT, slide_x, 360);
    // One frame of the sheet, the walker moving a pixel a flip and wrapping round.
    const int walk_frame = flips / FLIPS_PER_WALK_FRAME % WALK_FRAMES;
    const int walk_x = flips % (SCREEN_WIDTH + WALK_FRAME_WIDTH) - WALK_FRAME_WIDTH;
    rt::sprite_display_part_keyed(WALK, walk_x, WALK_TOP, walk_frame * WALK_FRAME_WIDTH, 0, WALK_FRAME_WIDTH,
                                  WALK_FRAME_HEIGHT);
    rt::draw_begin(rt::screen_output());
    rt::draw_mode(rt::DRAW_TRANSPARENT_TEXT);
    rt::draw_colour(rt::rgb(255, 255, 0));
    rt::draw_text(8, 8, "Sprites and their key colour - Escape quits");
    rt::draw_end();
}

} // namespace

int main()
{
    if (!rt::screen_init() || !rt::keyboard_init())
        return 1;
    rt::window_open(WINDOW, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, "",
                    rt::WINDOW_TITLE_BAR | rt::WINDOW_CLOSE_BOX | rt::WINDOW_CENTRED);
    rt::screen_open_windowed(rt::window_handle(WINDOW), 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, 1, 0, 0);
    load_sprites();
    do {
        if (rt::window_event() == rt::EVENT_CLOSE)
            break;
        rt::key_examine();
        rt::screen_clear(rt::rgb(0, 0, 0));
        draw_frame();
        rt::screen_flip();
        slide_x = slide_x >= SCREEN_WIDTH ? -48 : slide_x + 2;
        ++flips;
    } while (!rt::key_down(rt::KEY_ESCAPE));
    return 0;
}
