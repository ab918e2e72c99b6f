// The tile sprite, plotted from the table held in the program.
#include "isomap.h"

namespace isomap {

int create_tile_sprite()
{
    rt::sprite_set_transparent(-1, rt::rgb(255, 0, 255));
    const rt::Colour* value = tile_data;
    rt::sprite_create(TILE_SPRITE, TILE_SIZE, TILE_SIZE);
    if (!rt::draw_begin(rt::sprite_output(TILE_SPRITE)))
        return 0;
    // The table runs column by column, so x is the outer loop.
    for (int x = 0; x < TILE_SIZE; ++x)
        for (int y = 0; y < TILE_SIZE; ++y)
            rt::draw_plot(x, y, *value++);
    rt::draw_end();
    return 0;
}

} // namespace isomap
