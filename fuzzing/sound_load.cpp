// Sound files from anywhere: every byte string must decode to a sound of sane
// length in the mix's form or be refused with a reason, never crash or hang,
// through the decoders sound_load uses (SDL's WAV reader, libvorbisfile).
#include "sound/decoders.h"
#include "sound/state.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::int16_t> samples;
    std::string why;
    const bool ok = rt::sound::decode_sound(data, size, samples, why);
    if (ok && (samples.empty() || samples.size() % 2 != 0 ||
               samples.size() > static_cast<std::size_t>(rt::sound::MAX_SOUND_FRAMES) * 2 || !why.empty()))
        std::abort();
    if (!ok && why.empty())
        std::abort();
    return 0;
}
