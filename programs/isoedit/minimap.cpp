// The minimap with its view marker, and the frame and command panel over it.
#include <cmath>

#include "isoedit.h"

namespace isoedit {

float minimap_scale_x = 0.0f;
float minimap_scale_y = 0.0f;
rt::Colour minimap_colour = 0;
int tiles_across = 0;
int tiles_down = 0;
float view_marker_origin_x = 0.0f;
float view_marker_origin_y = 0.0f;

namespace {

constexpr rt::Colour VIEW_MARKER_COLOUR = rt::rgb(255, 255, 100);
constexpr int MINIMAP_SIZE = 128;

int nearest(float value) { return static_cast<int>(std::lrint(value)); }

// Plots one cell in its tile's colour, or in the colour of the previous plot
// when the tile has none. The minimap must be the drawing target.
void plot_cell(int column, int row, bool (*colour_of)(int, rt::Colour&))
{
    rt::Colour colour;
    if (colour_of(map(column, row).sprite, colour))
        minimap_colour = colour;
    const int mx = minimap_x(column);
    const int my = minimap_y(row);
    if (mx < MINIMAP_SIZE && my < MINIMAP_SIZE)
        rt::draw_plot(mx, my, minimap_colour);
}

} // namespace

int minimap_x(int column) { return nearest(static_cast<float>(column) / minimap_scale_x); }

int minimap_y(int row) { return nearest(static_cast<float>(row) / minimap_scale_y); }

bool build_colour(int tile, rt::Colour& colour)
{
    switch (tile) {
    case 3: colour = rt::rgb(55, 150, 62); return true;
    case 4: colour = rt::rgb(46, 98, 52); return true;
    case 5: colour = rt::rgb(43, 91, 48); return true;
    case 6: colour = rt::rgb(76, 162, 86); return true;
    case 7: colour = rt::rgb(69, 147, 78); return true;
    case 8: colour = rt::rgb(77, 164, 87); return true;
    default: return false;
    }
}

// Differs from the build's table: a darker first grass, and colours for the
// petrol station, the forest and the building.
bool replot_colour(int tile, rt::Colour& colour)
{
    switch (tile) {
    case 3: colour = rt::rgb(55, 118, 62); return true;
    case 20: colour = rt::rgb(255, 255, 10); return true;
    case 22: colour = rt::rgb(48, 93, 45); return true;
    case 27: colour = rt::rgb(0, 255, 87); return true;
    default: return build_colour(tile, colour);
    }
}

int build_minimap()
{
    view_marker_origin_x = 64.0f;
    view_marker_origin_y = 64.0f;
    minimap_scale_x = 2.0f;
    minimap_scale_y = 1.0f;

    rt::image_create(MINIMAP_IMAGE, MINIMAP_SIZE, MINIMAP_SIZE);
    rt::draw_begin(rt::image_output(MINIMAP_IMAGE));
    // Where several columns share a pixel, the highest column is plotted last.
    for (int r = 1; r <= MAP_ROWS; ++r)
        for (int c = 1; c <= MAP_COLUMNS; ++c)
            plot_cell(c, r, build_colour);
    rt::draw_end();

    rt::sprite_create(VIEW_MARKER_SPRITE, MINIMAP_SIZE, MINIMAP_SIZE);
    rt::draw_begin(rt::sprite_output(VIEW_MARKER_SPRITE));
    rt::draw_box(0, 0, MINIMAP_SIZE, MINIMAP_SIZE, rt::rgb(255, 0, 255));

    tiles_across = static_cast<int>(static_cast<float>(screen_width) / 64.0f) - 1;
    tiles_down = static_cast<int>(static_cast<float>(screen_height) / 64.0f) - 2;
    const float span = static_cast<float>(tiles_across + tiles_down);
    const float ox = view_marker_origin_x;
    const float oy = view_marker_origin_y;
    const float sx = minimap_scale_x;
    const float sy = minimap_scale_y;
    // P0 is the screen's top-left corner, P0-P3 its top edge, P0-P1 its left edge.
    const int x0 = nearest(ox), y0 = nearest(oy);
    const int x1 = nearest(ox + span / sx), y1 = nearest(oy + span / sy);
    const int x2 = nearest(ox + span / sx / 2.0f * 3.0f), y2 = nearest(oy + span / sy / 2.0f);
    const int x3 = nearest(ox + span / sx / 2.0f), y3 = nearest(oy - span / sy / 2.0f);
    rt::draw_line(x0, y0, x1, y1, VIEW_MARKER_COLOUR);
    rt::draw_line(x1, y1, x2, y2, VIEW_MARKER_COLOUR);
    rt::draw_line(x2, y2, x3, y3, VIEW_MARKER_COLOUR);
    rt::draw_line(x3, y3, x0, y0, VIEW_MARKER_COLOUR);
    rt::draw_end();
    return 0;
}

int update_minimap_cell(int column, int row)
{
    rt::draw_begin(rt::image_output(MINIMAP_IMAGE));
    plot_cell(column, row, replot_colour);
    rt::draw_end();
    return 0;
}

int draw_minimap_image()
{
    rt::draw_image(rt::image_handle(MINIMAP_IMAGE), 11, screen_height - 139);
    return 0;
}

int draw_minimap_overlays()
{
    // Puts the marker's reference point on minimap pixel (view_map_x, view_map_y).
    rt::sprite_display_keyed(VIEW_MARKER_SPRITE, view_map_x - 53, screen_height - 203 + view_map_y);
    rt::sprite_display_keyed(MINIMAP_FRAME_SPRITE, 0, screen_height - 150);
    rt::sprite_display_keyed(COMMAND_PANEL_SPRITE, 0, screen_height - rt::sprite_height(COMMAND_PANEL_SPRITE));
    return 0;
}

} // namespace isoedit
