// One heightedit frame, headless, beside a bare 800x600 clear-and-flip of the
// same full screen. Prints the ratio, with the heap allocations per frame.
#include "support.h"

#include "heightedit.h"

int main(int argc, char** argv)
{
    return bench::frame_beside_floor<bench::fresh_start<heightedit::start_up>, heightedit::frame>(
        argc, argv, "heightedit", "BM_HeighteditFrame", "800x600");
}
