// Writing a PNG file chunk by chunk, for files that an encoder would not
// make: streams split or padded at will, chunks left out.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <vector>

namespace png_chunks {

// Appends a chunk of the given four-letter type: length, type, data and CRC.
inline void append_chunk(std::vector<std::uint8_t>& file, const char* type, const std::vector<std::uint8_t>& data)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        file.push_back(static_cast<std::uint8_t>(data.size() >> shift));
    const std::size_t start = file.size();
    file.insert(file.end(), type, type + 4);
    file.insert(file.end(), data.begin(), data.end());
    const auto crc = static_cast<std::uint32_t>(crc32(0, file.data() + start, static_cast<uInt>(data.size() + 4)));
    for (int shift = 24; shift >= 0; shift -= 8)
        file.push_back(static_cast<std::uint8_t>(crc >> shift));
}

} // namespace png_chunks
