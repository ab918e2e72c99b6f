// One wavegrid frame, headless, beside a bare 800x600 clear-and-flip of the
// same full screen. Prints the ratio, with the heap allocations per frame.
#include "support.h"

#include "wavegrid.h"

int main(int argc, char** argv)
{
    return bench::frame_beside_floor<bench::fresh_start<wavegrid::start_up>, wavegrid::frame>(
        argc, argv, "wavegrid", "BM_WavegridFrame", "800x600");
}
