// isomap's whole frame, headless, beside its floor: a bare clear-and-flip of
// the same 800x600 windowed screen. Prints the frames per second and the ratio,
// with the heap allocations per frame.
#include "support.h"

#include "isomap.h"

int main(int argc, char** argv)
{
    return bench::frame_beside_floor<bench::fresh_start<isomap::start_up>, isomap::frame>(
        argc, argv, "isomap", "BM_IsomapFrame", "800x600");
}
