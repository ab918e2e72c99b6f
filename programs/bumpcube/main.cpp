// bumpcube: per-pixel bump lighting on a turning cube.
//
// A 256x256 texture is relit every frame from a height map (Bump.png) and a
// colour map (Diffuse.png) by a point light circling over it: the slope of
// the height map shifts where a radial light map is read, so relief catches
// the light. The texture covers the six faces of a cube turning about three
// axes, drawn as textured quads (faces turned away are culled by their
// winding) with the twelve edges on top, in front of a 50x50 isometric grid
// moved by a travelling wave. A counter shows the frames of the last second.
//
// Controls: Escape quits.
#include "bumpcube.h"

int main()
{
    // ---------------------------------------------------------------- Initialisation
    if (!bumpcube::start_up())
        return 0;

    // ---------------------------------------------------------------- Frame loop
    while (bumpcube::frame()) {
    }

    // ---------------------------------------------------------------- End
    // The runtime releases the quads, the sprite, the images, the input
    // devices and the screen when the process ends.
    return 0;
}
