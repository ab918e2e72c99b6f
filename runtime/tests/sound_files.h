// Sound files made by the tests themselves: WAV files of any header, and an
// Ogg Vorbis file encoded with libvorbisenc.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sound_files {

using Bytes = std::vector<std::uint8_t>;

inline void put(Bytes& b, std::uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// A WAV file of the given format tag, channels, rate and bits holding data as its samples.
inline Bytes wav(const Bytes& data, int channels, int rate, int bits, int format = 1)
{
    Bytes b = {'R', 'I', 'F', 'F'};
    put(b, static_cast<std::uint32_t>(36 + data.size()), 4);
    for (char c : std::string("WAVEfmt "))
        b.push_back(static_cast<std::uint8_t>(c));
    put(b, 16, 4);
    put(b, static_cast<std::uint32_t>(format), 2);
    put(b, static_cast<std::uint32_t>(channels), 2);
    put(b, static_cast<std::uint32_t>(rate), 4);
    put(b, static_cast<std::uint32_t>(rate * channels * bits / 8), 4);
    put(b, static_cast<std::uint32_t>(channels * bits / 8), 2);
    put(b, static_cast<std::uint32_t>(bits), 2);
    for (char c : std::string("data"))
        b.push_back(static_cast<std::uint8_t>(c));
    put(b, static_cast<std::uint32_t>(data.size()), 4);
    b.insert(b.end(), data.begin(), data.end());
    return b;
}

// 16-bit samples as a WAV file's bytes.
inline Bytes pcm16(const std::vector<std::int16_t>& samples)
{
    Bytes b;
    for (std::int16_t s : samples)
        put(b, static_cast<std::uint16_t>(s), 2);
    return b;
}

// An Ogg Vorbis file of `frames` mono frames at `rate` made by sample(i) (-1..1).
Bytes vorbis(int rate, int frames, float (*sample)(int));

} // namespace sound_files
