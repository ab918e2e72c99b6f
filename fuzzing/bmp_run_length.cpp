// Run-length BMPs from anywhere: every byte string decodes to a picture of
// sane size whose every pixel can be read, or to nothing, leaving the surface
// as it was.
#include "display/decoders.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    for (const bool keep_alpha : {false, true}) {
        rt::display::Surface out;
        if (!rt::display::decode_bmp_run_length(data, size, keep_alpha, out)) {
            if (out.width != 0 || out.height != 0 || !out.pixels.empty())
                std::abort();
            continue;
        }
        if (out.width <= 0 || out.height <= 0 || out.width > rt::display::MAX_SURFACE_SIDE ||
            out.height > rt::display::MAX_SURFACE_SIDE ||
            out.pixels.size() != static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height))
            std::abort();
        // A file decodes to no more pixels than its runs could give.
        if (out.pixels.size() > size * 256)
            std::abort();
        volatile std::uint32_t sum = 0;
        for (const std::uint32_t p : out.pixels) {
            if (!keep_alpha && (p >> 24) != 0)
                std::abort();
            sum = sum + p;
        }
    }
    return 0;
}
