// text: the default font, its backgrounds, measured and centred lines, and numbers as text; Escape quits.
//
// draw_text writes in the pen colour (draw_colour) on the current target,
// between draw_begin and draw_end. Unless the mode is DRAW_TRANSPARENT_TEXT
// each line is written on a box of the background colour, white after
// draw_begin. Texts are UTF-8; the font holds the Latin-1 letters.
// draw_text_scale makes later text bigger, each pixel of the font a block of
// 2 x 2 up to 8 x 8 pixels, and text_width and text_height measure it so.
//
// font_load reads a TrueType or OpenType font for draw_font: here DejaVu
// Sans, from Debian's fonts-dejavu-core, beside the program where the asset
// generator copies it for the browser page, else at the path Debian installs
// it (/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf; any .ttf path will do). Its letters are antialiased, blended with the pen over what is there,
// and cover all of Unicode that the font holds.
#include "runtime/runtime.h"

#include <string>

namespace {

constexpr int WINDOW = 0;
constexpr int SCREEN_WIDTH = 640;
constexpr int SCREEN_HEIGHT = 480;
constexpr int TRUETYPE = 1; // font number
const char* const TRUETYPE_PATHS[] = {"DejaVuSans.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};

bool truetype_loaded = false;

int frame_count = 0;

void write_centred(int y, const std::string& text)
{
    rt::draw_text((SCREEN_WIDTH - rt::text_width(text)) / 2, y, text);
}

void draw_texts()
{
    rt::draw_begin(rt::screen_output()); // mode 0: text on a white box, black pen
    rt::draw_text(20, 40, "Black on the white box that draw_begin gives");
    rt::draw_colour(rt::rgb(255, 255, 255));
    rt::draw_background(rt::rgb(40, 90, 200));
    rt::draw_text(20, 60, "White on a background of your choice");
    rt::draw_mode(rt::DRAW_TRANSPARENT_TEXT);
    rt::draw_colour(rt::rgb(255, 200, 60));
    rt::draw_text(20, 80, "With DRAW_TRANSPARENT_TEXT, only the letters");

    // Lines spaced by the font's height, each centred by its width.
    rt::draw_colour(rt::rgb(150, 230, 150));
    const char* lines[] = {"Centred with text_width,", "one line every text_height pixels,",
                           "accents shown in Latin-1: « Échap pour quitter »"};
    int y = 140;
    for (const char* line : lines) {
        write_centred(y, line);
        y += rt::text_height();
    }

    // Numbers to text and back, and fields of a line.
    const std::string record = "Ada;12;3.5";
    rt::draw_colour(rt::rgb(255, 255, 255));
    rt::draw_text(20, 240, "frame " + rt::int_to_string(frame_count));
    rt::draw_text(20, 260, "string_field(\"" + record + "\", 1, \";\") = " + rt::string_field(record, 1, ";"));
    rt::draw_text(20, 280, "string_to_int(field 2) + 1 = " + rt::int_to_string(rt::string_to_int(rt::string_field(record, 2, ";")) + 1));
    rt::draw_text(20, 300, "string_to_float(field 3) x 2 = " +
                               rt::int_to_string(static_cast<int>(rt::string_to_float(rt::string_field(record, 3, ";")) * 2)));
    // A line in the TrueType font, 28 pixels to the em; draw_font(0) goes back to the default font.
    rt::draw_colour(rt::rgb(255, 220, 120));
    if (truetype_loaded) {
        rt::draw_font(TRUETYPE);
        write_centred(330, "DejaVu Sans at 28 px: \xC3\xA9t\xC3\xA9, 20 \xE2\x82\xAC, \xCE\xB1\xCE\xB2\xCE\xB3");
        rt::draw_font(0);
    } else {
        write_centred(340, std::string("No TrueType font at ") + TRUETYPE_PATHS[1]);
    }
    rt::draw_mode(0);
    rt::draw_colour(rt::rgb(255, 255, 255));
    rt::draw_background(rt::rgb(140, 40, 90));
    rt::draw_text_scale(3);
    write_centred(384, "Three times the size");
    rt::draw_text_scale(1);
    rt::draw_colour(rt::rgb(0, 0, 0));
    rt::draw_background(rt::rgb(255, 255, 0));
    write_centred(440, "Escape quits");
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
    for (const char* path : TRUETYPE_PATHS)
        truetype_loaded = truetype_loaded || rt::font_load(TRUETYPE, path, 28) != 0;
    do {
        if (rt::window_event() == rt::EVENT_CLOSE)
            break;
        rt::key_examine();
        ++frame_count;
        rt::screen_clear(rt::rgb(30, 30, 40));
        draw_texts();
        rt::screen_flip();
    } while (!rt::key_down(rt::KEY_ESCAPE));
    return 0;
}
