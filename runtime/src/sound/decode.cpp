// A sound file's decoder chosen by its first bytes, whatever its name.
#include "sound/convert.h"
#include "sound/decoders.h"

namespace rt::sound {

bool decode_sound(const std::uint8_t* data, std::size_t size, std::vector<std::int16_t>& mix_samples,
                  std::string& why)
{
    Decoded decoded;
    if (is_wav(data, size)) {
        if (!decode_wav(data, size, decoded, why))
            return false;
    } else if (is_ogg(data, size)) {
        if (!decode_vorbis(data, size, decoded, why))
            return false;
    } else {
        why = "it is not a WAV or Ogg Vorbis file";
        return false;
    }
    return to_mix_form(decoded.samples.data(), decoded.frames(), decoded.channels, decoded.rate, mix_samples, why);
}

} // namespace rt::sound
