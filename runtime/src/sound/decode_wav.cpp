// WAV through SDL's reader, which takes the file from memory and checks its
// chunks; only its 8- and 16-bit results are taken.
#include "sound/decoders.h"

#include <SDL.h>

#include <climits>
#include <cstring>

namespace rt::sound {

bool is_wav(const std::uint8_t* data, std::size_t size)
{
    return size >= 12 && std::memcmp(data, "RIFF", 4) == 0 && std::memcmp(data + 8, "WAVE", 4) == 0;
}

bool decode_wav(const std::uint8_t* data, std::size_t size, Decoded& out, std::string& why)
{
    if (size > INT_MAX) {
        why = "it is too large";
        return false;
    }
    // A data chunk shorter than its header says is a cut file, not a shorter sound.
    SDL_SetHint(SDL_HINT_WAVE_TRUNCATION, "verystrict");
    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
    SDL_AudioSpec layout{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (!rw || !SDL_LoadWAV_RW(rw, 1, &layout, &buffer, &length)) {
        why = std::string("it is not a whole WAV file (") + SDL_GetError() + ")";
        return false;
    }
    bool ok = true;
    const int bytes = SDL_AUDIO_BITSIZE(layout.format) / 8;
    if (layout.format != AUDIO_U8 && layout.format != AUDIO_S16LSB) {
        why = "its samples are not 8- or 16-bit PCM";
        ok = false;
    } else if (layout.channels != 1 && layout.channels != 2) {
        why = "it has " + std::to_string(layout.channels) + " channels (1 or 2 are read)";
        ok = false;
    } else if (longer_than_allowed(length / (bytes * layout.channels), layout.freq)) {
        why = "it is longer than 10 minutes";
        ok = false;
    }
    if (ok) {
        out.channels = layout.channels;
        out.rate = layout.freq;
        const std::size_t count = length / (bytes * layout.channels) * layout.channels;
        out.samples.resize(count);
        for (std::size_t i = 0; i < count; ++i)
            out.samples[i] = bytes == 1 ? static_cast<std::int16_t>((buffer[i] - 128) * 256)
                                        : static_cast<std::int16_t>(buffer[2 * i] | buffer[2 * i + 1] << 8);
    }
    SDL_FreeWAV(buffer);
    return ok;
}

} // namespace rt::sound
