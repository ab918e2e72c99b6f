// Font files from anywhere: every byte string loads as a font that draws
// and measures any text, or as absent, through the calls programs make.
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

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    rt::testing::reset();
    if (!rt::screen_open(96, 48, 32, ""))
        std::abort();
    input = std::make_unique<fuzz_input::InputFile>("atelier-fuzz-font", "input.ttf");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string& scratch_file = input->write(data, size);
    // Sizes of every kind, small to large, taken from the input's length.
    const int pixels = 1 + static_cast<int>(size * 2654435761u % 97);
    const int loaded = rt::font_load(1, scratch_file, pixels);
    rt::draw_begin(rt::screen_output());
    rt::draw_font(1);
    if (!loaded && rt::text_height() != 13)
        std::abort();
    if (loaded && (rt::text_height() < 1 || rt::text_height() > 8 * pixels))
        std::abort();
    const char* texts[] = {"Ag", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", "\x01\x7F\xFF", "WWWWWWWWWWWWWWWWWWWW"};
    int mode = 0;
    for (const char* text : texts) {
        rt::draw_mode(mode);
        mode ^= rt::DRAW_TRANSPARENT_TEXT;
        rt::draw_text(-5, 40 - rt::text_height(), text);
        if (rt::text_width(text) < 0)
            std::abort();
    }
    rt::draw_end();
    rt::font_free(1);
    return 0;
}
