// The editor's pointer, the frame around its minimap and the command panel.
// Frame and panel share one look: blue-grey steel with bevelled edges, brass
// rivets, and a dark inset where the help lines are written.
#include "editor_pieces.h"
#include "glyphs.h"
#include "numeric.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace gen {
namespace {

const Colour steel{92, 104, 124};
const Colour brass{214, 176, 92};
const Colour inset_colour{16, 24, 42};

Colour brushed(Colour c, int x, int y)
{
    const double streak = noise(x / 23.0, y / 1.5, 1 << 12, 1 << 12, 2001u) - 0.5;
    return shade(c, 1.0 + 0.07 * streak + 0.03 * (hash01(x, y, 2002u) - 0.5));
}

void rivet(Picture& p, double cx, double cy, double r)
{
    for (int y = static_cast<int>(cy - r - 1); y <= static_cast<int>(cy + r + 1); ++y)
        for (int x = static_cast<int>(cx - r - 1); x <= static_cast<int>(cx + r + 1); ++x) {
            const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
            const double d = std::sqrt(dx * dx + dy * dy);
            if (d > r + 0.5 || !p.contains(x, y) || p.is_magenta(x, y)) continue;
            if (d > r - 0.5) {
                p.set(x, y, shade(p.get(x, y), 0.6));
            } else {
                const double light = 1.0 - 0.35 * (dx + dy) / r;
                Colour c = shade(brass, light);
                if (dx + dy < -r * 0.6 && d < r * 0.6) c = Colour{255, 240, 190};
                p.set(x, y, c);
            }
        }
}

// A raised border of the given width inside the rectangle: lit on the top
// and left, shaded on the bottom and right.
void bevel(Picture& p, int x0, int y0, int x1, int y1, int width, double strength)
{
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            if (!p.contains(x, y) || p.is_magenta(x, y)) continue;
            const int dl = x - x0, dt = y - y0, dr = x1 - 1 - x, db = y1 - 1 - y;
            const int m = std::min(std::min(dl, dt), std::min(dr, db));
            if (m >= width) continue;
            const int near = std::min(dl, dt), far = std::min(dr, db);
            const bool lit_side = near < far || (near == far && dl + dt < dr + db);
            p.set(x, y, shade(p.get(x, y), lit_side ? 1.0 + strength : 1.0 - strength));
        }
}

void sunken(Picture& p, int x0, int y0, int x1, int y1)
{
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const double t = static_cast<double>(y - y0) / (y1 - y0);
            Colour c = shade(inset_colour, 1.0 + 0.35 * t);
            if ((y - y0) % 2 == 1) c = shade(c, 0.92);
            p.set(x, y, c);
        }
    for (int x = x0 - 1; x <= x1; ++x) {
        p.set(x, y0 - 1, shade(steel, 0.45));
        p.set(x, y1, shade(steel, 1.35));
    }
    for (int y = y0 - 1; y <= y1; ++y) {
        p.set(x0 - 1, y, shade(steel, 0.5));
        p.set(x1, y, shade(steel, 1.3));
    }
}

void letters(Picture& p, int x, int y, const std::string& text, Colour ink, int scale = 1)
{
    for (std::size_t i = 0; i < text.size(); ++i)
        for (int row = 0; row < 7; ++row)
            for (int col = 0; col < 5; ++col)
                if (glyph_dot(text[i], col, row))
                    for (int sy = 0; sy < scale; ++sy)
                        for (int sx = 0; sx < scale; ++sx)
                            p.set(x + (static_cast<int>(i) * 6 + col) * scale + sx, y + row * scale + sy, ink);
}

void keycap(Picture& p, int x, int y, const std::string& label)
{
    const int w = glyph_text_width(label) + 6, h = 11;
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            const bool corner = (i == 0 || i == w - 1) && (j == 0 || j == h - 1);
            if (corner) continue;
            Colour c{206, 210, 218};
            if (j >= h - 2) c = Colour{132, 136, 148};
            else if (j == 0 || i == 0) c = Colour{236, 238, 244};
            p.set(x + i, y + j, c);
        }
    letters(p, x + 3, y + 1, label, Colour{40, 44, 56});
}

void mouse_icon(Picture& p, int x, int y)
{
    for (int j = 0; j < 13; ++j)
        for (int i = 0; i < 9; ++i) {
            const double dx = (i + 0.5 - 4.5) / 4.5, dy = (j + 0.5 - 6.5) / 6.5;
            if (dx * dx + dy * dy > 1.0) continue;
            Colour c = shade(Colour{206, 210, 218}, 1.05 - 0.25 * (dx + dy));
            if (j == 5 && i != 4) c = Colour{120, 124, 136};   // seam between the buttons
            if (i == 4 && j < 5) c = Colour{120, 124, 136};
            if (i == 4 && j >= 1 && j <= 3) c = Colour{4, 211, 251};   // the wheel
            p.set(x + i, y + j, c);
        }
}

} // namespace

Picture cursor_picture()
{
    const std::vector<Point> arrow = {{0, 0}, {0, 15.5}, {4, 12}, {7, 18.5}, {9.5, 17.5}, {6.6, 11.2}, {11.5, 11.2}};
    Picture p(13, 20);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            if (inside_polygon(arrow, x + 0.5, y + 0.5) || (x == 0 && y == 0)) p.set(x, y, Colour{250, 250, 250});
    // Outline and a soft blue shading away from the tip.
    Picture shaded = p;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            if (p.is_magenta(x, y)) continue;
            const bool edge = x == 0 || y == 0 || !p.contains(x + 1, y) || !p.contains(x, y + 1) || p.is_magenta(x - 1, y) ||
                              p.is_magenta(x + 1, y) || p.is_magenta(x, y - 1) || p.is_magenta(x, y + 1);
            if (edge) shaded.set(x, y, Colour{16, 20, 32});
            else shaded.set(x, y, blend(Colour{252, 252, 255}, Colour{150, 200, 236}, clamp((x + y) / 22.0, 0, 1)));
        }
    return shaded;
}

Picture minimap_frame()
{
    // Drawn at (0, 450) over the 128 x 128 minimap at (11, 461): an 11-pixel
    // border around a see-through window, reaching the screen's bottom edge.
    constexpr int size = 150, border = 11;
    Picture p(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const bool hole = x >= border && x < size - border && y >= border && y < size - border;
            if (!hole) p.set(x, y, brushed(steel, x, y));
        }
    bevel(p, 0, 0, size, size, 3, 0.28);
    bevel(p, border - 3, border - 3, size - border + 3, size - border + 3, 2, -0.3);
    // A thin dark lip right around the window.
    for (int i = border - 1; i <= size - border; ++i) {
        p.set(i, border - 1, Colour{20, 24, 34});
        p.set(i, size - border, Colour{20, 24, 34});
        p.set(border - 1, i, Colour{20, 24, 34});
        p.set(size - border, i, Colour{20, 24, 34});
    }
    for (double c : {5.0, size - 5.0})
        for (double d : {5.0, size - 5.0}) rivet(p, c, d, 2.6);
    const double middle = size / 2.0;
    rivet(p, middle, 5.0, 2.2);
    rivet(p, middle, size - 5.0, 2.2);
    rivet(p, 5.0, middle, 2.2);
    rivet(p, size - 5.0, middle, 2.2);
    return p;
}

Picture command_panel()
{
    // Rests on the bottom edge; its left end meets the minimap frame's right
    // side, and its dark inset holds the three help lines written at
    // x 300 and y 480, 495 and 510 on the screen.
    constexpr int width = 800, height = 140, screen_top = 600 - height;
    constexpr int left = 150, slope = 12;
    Picture p(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = left; x < width; ++x) {
            if (x < left + slope - y) continue;   // bevelled top-left corner
            p.set(x, y, brushed(steel, x, y + screen_top));
        }
    bevel(p, left, 0, width, height, 3, 0.28);
    for (int y = 0; y < slope; ++y) p.set(left + slope - y, y, shade(steel, 1.3));

    // Inset behind the help lines, with a pictogram of each line's control.
    const int ix0 = 254, ix1 = 788, iy0 = 474 - screen_top, iy1 = 532 - screen_top;
    sunken(p, ix0, iy0, ix1, iy1);
    keycap(p, 264, 481 - screen_top, "TAB");
    mouse_icon(p, 272, 495 - screen_top);
    keycap(p, 264, 511 - screen_top, "ESC");

    // Brass name plate below the inset.
    const std::string name = "TARVELLO";
    const int pw = glyph_text_width(name) * 2 + 20, ph = 22;
    const int px0 = 300, py0 = 546 - screen_top;
    for (int y = py0; y < py0 + ph; ++y)
        for (int x = px0; x < px0 + pw; ++x) p.set(x, y, brushed(brass, x * 3, y));
    bevel(p, px0, py0, px0 + pw, py0 + ph, 2, 0.25);
    letters(p, px0 + 11, py0 + 5, name, Colour{92, 64, 24}, 2);
    letters(p, px0 + 10, py0 + 4, name, Colour{250, 226, 160}, 2);
    rivet(p, px0 + 5, py0 + ph / 2.0, 2.0);
    rivet(p, px0 + pw - 5, py0 + ph / 2.0, 2.0);

    // Engraved grooves and rivets along the plate's edges.
    for (int x = left + 18; x < width - 8; ++x) {
        p.set(x, height - 14, shade(steel, 0.62));
        p.set(x, height - 13, shade(steel, 1.25));
    }
    for (int x = left + 24; x < width - 8; x += 64) {
        rivet(p, x, 7, 2.2);
        rivet(p, x, height - 6, 2.2);
    }
    rivet(p, left + 12, height / 2.0, 2.4);
    rivet(p, width - 7, height / 2.0, 2.4);
    return p;
}

} // namespace gen
