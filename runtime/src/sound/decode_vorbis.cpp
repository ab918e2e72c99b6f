// Ogg Vorbis through libvorbisfile, reading the file from memory.
#include "sound/decoders.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>

namespace rt::sound {
namespace {

// The read cursor that libvorbisfile's callbacks share. It doesn't own the bytes, and at stays
// within 0..size, so size - at can't wrap.
struct Memory {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at = 0;
};

// Works like fread: only whole items are copied and counted. With 10 bytes left, 3 items of 4 give
// 8 bytes and a result of 2; at the end the result is 0.
std::size_t read_memory(void* to, std::size_t item, std::size_t count, void* source)
{
    auto* m = static_cast<Memory*>(source);
    const std::size_t n = item == 0 ? 0 : std::min(count * item, m->size - m->at) / item * item;
    std::memcpy(to, m->data + m->at, n);
    m->at += n;
    return item == 0 ? 0 : n / item;
}

// Works like fseek: 0 on success, -1 with the position unchanged when the target lies outside the
// file. The end itself is a valid target.
int seek_memory(void* source, ogg_int64_t offset, int whence)
{
    auto* m = static_cast<Memory*>(source);
    const long long base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? static_cast<long long>(m->at)
                                                                       : static_cast<long long>(m->size);
    // As base is within 0..size, an offset beyond size either way can't land inside; refusing it
    // first keeps base + offset from overflowing.
    if (offset > static_cast<long long>(m->size) || offset < -static_cast<long long>(m->size))
        return -1;
    const long long to = base + offset;
    if (to < 0 || to > static_cast<long long>(m->size))
        return -1;
    m->at = static_cast<std::size_t>(to);
    return 0;
}

long tell_memory(void* source) { return static_cast<long>(static_cast<Memory*>(source)->at); }

// True when the file ends with a whole page that ends the stream: a cut
// file would otherwise play as a shorter sound. The page is sought from the
// end, so a body that happens to hold "OggS" is passed over.
bool ends_with_last_page(const std::uint8_t* data, std::size_t size)
{
    // An Ogg page header has 27 fixed bytes, the last being the number of segment sizes that
    // follow.
    if (size < 27)
        return false;
    for (std::size_t at = size - 27;; --at) {
        // The size table must fit in the file before it is summed below.
        if (std::memcmp(data + at, "OggS", 4) == 0 && at + 27 + data[at + 26] <= size) {
            const std::size_t segments = data[at + 26];
            std::size_t length = 27 + segments;
            for (std::size_t i = 0; i < segments; ++i)
                length += data[at + 27 + i];
            // Only a page that ends exactly at the file's end decides, by its end-of-stream flag
            // (4). Sizes 255 and 10 make a page of 27 + 2 + 265 = 294 bytes.
            if (at + length == size)
                return (data[at + 5] & 4) != 0;
        }
        // at is unsigned, so the loop must leave here before --at wraps.
        if (at == 0)
            return false;
    }
}

} // namespace

bool is_ogg(const std::uint8_t* data, std::size_t size) { return size >= 4 && std::memcmp(data, "OggS", 4) == 0; }

bool decode_vorbis(const std::uint8_t* data, std::size_t size, Decoded& out, std::string& why)
{
    if (!ends_with_last_page(data, size)) {
        why = "it is cut short: its last page does not end the stream";
        return false;
    }
    Memory memory{data, size};
    OggVorbis_File file;
    // No close callback: the bytes stay the caller's, and ov_clear frees only the decoder's own
    // state.
    const ov_callbacks callbacks{read_memory, seek_memory, nullptr, tell_memory};
    if (ov_open_callbacks(&memory, &file, nullptr, 0, callbacks) != 0) {
        why = "it is not an Ogg Vorbis file";
        return false;
    }
    bool ok = true;
    const vorbis_info* info = ov_info(&file, -1);
    if (!info || (info->channels != 1 && info->channels != 2)) {
        why = "it has " + std::to_string(info ? info->channels : 0) + " channels (1 or 2 are read)";
        ok = false;
    } else {
        out.channels = info->channels;
        out.rate = static_cast<int>(info->rate);
    }
    char buffer[8192];
    int first_link = -1;
    while (ok) {
        int link = 0;
        // Asks for little-endian, 2-byte, signed samples. The result is a byte count, often less
        // than the buffer holds; a gap in the data also comes back negative and so refuses the
        // file.
        const long got = ov_read(&file, buffer, sizeof buffer, 0, 2, 1, &link);
        if (got == 0)
            break;
        if (got < 0) {
            why = "its data is damaged";
            ok = false;
            break;
        }
        if (first_link < 0)
            first_link = link;
        const vorbis_info* now = ov_info(&file, link);
        // Chained streams may change format from link to link, but out has room for one channel
        // count and one rate.
        if (link != first_link && (!now || now->channels != out.channels || now->rate != out.rate)) {
            why = "its parts differ in channels or rate";
            ok = false;
            break;
        }
        const std::size_t before = out.samples.size();
        out.samples.resize(before + static_cast<std::size_t>(got) / 2);
        for (long i = 0; i + 1 < got; i += 2)
            out.samples[before + static_cast<std::size_t>(i / 2)] = static_cast<std::int16_t>(
                static_cast<std::uint8_t>(buffer[i]) | static_cast<std::uint8_t>(buffer[i + 1]) << 8);
        // Checked after each block, so an overlong file stops early instead of being decoded whole
        // into memory.
        if (longer_than_allowed(out.frames(), out.rate)) {
            why = "it is longer than 10 minutes";
            ok = false;
        }
    }
    ov_clear(&file);
    // Samples gathered before the failure are dropped.
    if (!ok)
        out = Decoded{};
    return ok;
}

} // namespace rt::sound
