// One heightwire frame, headless, beside a bare 800x600 clear-and-flip of the
// same full screen. Prints the ratio, with the heap allocations per frame.
#include "support.h"

#include <cstdio>
#include <string>

#include "heightwire.h"
#include "runtime/testing.h"

namespace {

// Starts the program on the generated hills sample.
void start_program()
{
    const std::string sample = ATELIER_ASSETS_DIR "/heightwire/samples/hills.bmp";
    rt::testing::reset({{"ATELIER_OPEN_FILE", sample}});
    heightwire::start_up();
    if (rt::image_width(heightwire::HEIGHT_IMAGE) != 128)
        std::fprintf(stderr, "heightwire benchmark: %s did not load; every height is 255\n", sample.c_str());
}

} // namespace

int main(int argc, char** argv)
{
    return bench::frame_beside_floor<start_program, heightwire::frame>(
        argc, argv, "heightwire", "BM_HeightwireFrame", "800x600");
}
