// Image files from anywhere: every byte string must load as an image of sane
// size or as absent, through the same entry points the programs use.
#include "runtime/runtime.h"
#include "runtime/testing.h"
#include "input_file.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

std::unique_ptr<fuzz_input::InputFile> input;

void check_size(int w, int h)
{
    if (w < 0 || h < 0 || w > 16384 || h > 16384 || (w == 0) != (h == 0))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    rt::testing::reset();
    rt::image_use_png();
    rt::image_use_tga();
    input = std::make_unique<fuzz_input::InputFile>("atelier-fuzz-image", "input");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string& scratch_file = input->write(data, size);

    if (rt::sprite_load(1, scratch_file, rt::SPRITE_TEXTURE | rt::SPRITE_OWN_ALPHA)) {
        check_size(rt::sprite_width(1), rt::sprite_height(1));
        // Touch every pixel so that a surface shorter than it claims is caught.
        if (rt::draw_begin(rt::sprite_output(1))) {
            volatile std::uint32_t sum = 0;
            for (int y = 0; y < rt::sprite_height(1); ++y)
                for (int x = 0; x < rt::sprite_width(1); ++x)
                    sum = sum + static_cast<std::uint32_t>(rt::draw_point(x, y));
            rt::draw_end();
        }
    } else if (rt::sprite_width(1) != 0 || rt::sprite_height(1) != 0) {
        std::abort();
    }
    rt::sprite_free(1);

    if (rt::image_load(2, scratch_file))
        check_size(rt::image_width(2), rt::image_height(2));
    rt::image_free(2);
    return 0;
}
