// BMP with run-length compression (RLE8, RLE4) through SDL2's BMP reader,
// which stb_image does not read. The header is checked here first: a side
// over the limit, or far more pixels than the runs of the file could hold,
// is refused before anything is allocated.
#include "display/decoders.h"

#if !defined(__EMSCRIPTEN__) // the browser build has no SDL: such files load as absent there
#include <SDL.h>
#endif

#include <memory>

namespace rt::display {

namespace {

std::uint32_t le16(const std::uint8_t* p) { return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8); }
std::uint32_t le32(const std::uint8_t* p) { return le16(p) | (le16(p + 2) << 16); }

constexpr std::uint32_t BI_RLE8 = 1;
constexpr std::uint32_t BI_RLE4 = 2;

// A run of two bytes gives at most 255 pixels; room is left for end-of-line marks.
constexpr unsigned long long MAX_PIXELS_PER_BYTE = 256;

} // namespace

bool is_bmp_run_length(const std::uint8_t* data, std::size_t size)
{
    if (size < 14 + 40 || le32(data + 14) < 40)
        return false;
    const std::uint32_t compression = le32(data + 30);
    return compression == BI_RLE8 || compression == BI_RLE4;
}

bool decode_bmp_run_length(const std::uint8_t* data, std::size_t size, bool keep_alpha, Surface& out)
{
    if (!is_bmp_run_length(data, size) || size > static_cast<std::size_t>(INT32_MAX))
        return false;
    const std::uint32_t header = le32(data + 14);
    const std::uint32_t offset = le32(data + 10);
    const auto width = static_cast<std::int32_t>(le32(data + 18));
    const auto height = static_cast<std::int32_t>(le32(data + 22)); // run-length rows are always bottom-up
    const std::uint32_t bpp = le16(data + 28);
    const std::uint32_t compression = le32(data + 30);
    if (width <= 0 || height <= 0 || width > MAX_SURFACE_SIDE || height > MAX_SURFACE_SIDE)
        return false;
    if ((compression == BI_RLE8 && bpp != 8) || (compression == BI_RLE4 && bpp != 4))
        return false;
    if (offset < 14 + header || offset >= size)
        return false;
    const unsigned long long pixels = static_cast<unsigned long long>(width) * static_cast<unsigned long long>(height);
    if (pixels > (size - offset) * MAX_PIXELS_PER_BYTE)
        return false;

#if defined(__EMSCRIPTEN__)
    (void)keep_alpha;
    (void)out;
    return false;
#else
    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
    if (!rw)
        return false;
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> loaded(SDL_LoadBMP_RW(rw, 1), SDL_FreeSurface);
    if (!loaded || loaded->w != width || loaded->h != height)
        return false;
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> argb(
        SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0), SDL_FreeSurface);
    if (!argb || SDL_LockSurface(argb.get()) != 0)
        return false;
    out.allocate(width, height);
    const std::uint32_t alpha_mask = keep_alpha ? 0xFFFFFFFFu : 0x00FFFFFFu;
    for (int y = 0; y < height; ++y) {
        const auto* src = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(argb->pixels) +
                                                                 static_cast<std::ptrdiff_t>(y) * argb->pitch);
        std::uint32_t* row = out.row(y);
        for (int x = 0; x < width; ++x)
            row[x] = src[x] & alpha_mask;
    }
    SDL_UnlockSurface(argb.get());
    return true;
#endif
}

} // namespace rt::display
