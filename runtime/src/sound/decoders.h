// Sound files decoded by well-kept libraries: WAV by SDL's reader, Ogg
// Vorbis by libvorbisfile. Each takes a whole file in memory and gives its
// samples as they are in the file's rate and channels, or false and why.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace rt::sound {

struct Decoded {
    std::vector<std::int16_t> samples; // interleaved
    int channels = 0;
    int rate = 0;
    long long frames() const { return channels > 0 ? static_cast<long long>(samples.size()) / channels : 0; }
};

// True for more than 10 minutes of sample frames at the rate: such a file is refused.
inline bool longer_than_allowed(long long frames, int rate) { return frames > 600LL * rate; }

bool is_wav(const std::uint8_t* data, std::size_t size);
bool is_ogg(const std::uint8_t* data, std::size_t size);

// PCM WAV of 8 or 16 bits, one or two channels, any rate.
bool decode_wav(const std::uint8_t* data, std::size_t size, Decoded& out, std::string& why);
// Ogg Vorbis of one or two channels, ending with the stream's last page.
bool decode_vorbis(const std::uint8_t* data, std::size_t size, Decoded& out, std::string& why);

// Either of them, chosen by the file's first bytes; then in the mix's form.
bool decode_sound(const std::uint8_t* data, std::size_t size, std::vector<std::int16_t>& mix_samples,
                  std::string& why);

} // namespace rt::sound
