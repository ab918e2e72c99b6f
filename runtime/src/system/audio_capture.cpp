/*
 * Streams the mix into a temporary WAV file and gives it its final name at the end of the run.
 * Start writes a header that counts no samples, append adds blocks and counts their bytes in
 * data_bytes, and finish rewrites the header with that count before closing and renaming. All
 * three share the capture in state(), where a null file means there is nothing to write, so append
 * and finish then return at once.
 */
#include "system/audio_capture.h"
#include "common/echo.h"
#include "platform/platform.h"
#include "system/system.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

namespace rt::system {
namespace {

// The most sample bytes a WAV file's 32-bit sizes can count.
constexpr std::uint64_t MAX_DATA_BYTES = 0xFFFFFFFFull - 36 - 3;

// Stores v lowest byte first, as WAV needs on any machine: 48000 (0xBB80) becomes 80 BB 00 00.
void put32(std::uint8_t* at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// Reports the failure and sets capture_failed. Clearing file makes later appends and the finish do
// nothing, so a broken capture is not reported again for each frame.
void failed(AudioCapture& c, const std::string& why)
{
    std::fprintf(stderr, "atelier: cannot write the sound capture %s: %s\n",
                 common::echoed(c.path, common::MAX_ECHOED_PATH).c_str(), why.c_str());
    std::fflush(stderr);
    state().capture_failed = true;
    if (c.file) {
        std::fclose(c.file);
        platform::remove_file(c.temp);
    }
    c.file = nullptr;
}

} // namespace

AudioCapture::~AudioCapture()
{
    // Not finished (the context released by a test): what was written goes.
    if (file) {
        std::fclose(file);
        platform::remove_file(temp);
    }
}

void wav_header(std::uint32_t data_bytes, std::uint8_t out[44])
{
    std::memcpy(out, "RIFF\0\0\0\0WAVEfmt \x10\0\0\0\x01\0\x02\0\0\0\0\0\0\0\0\0\x04\0\x10\0data\0\0\0\0", 44);
    // This size leaves out the first 8 of the 44 header bytes, hence 36: 3200 bytes of samples
    // give 3236.
    put32(out + 4, 36 + data_bytes);
    put32(out + 24, 48000);
    put32(out + 28, 48000 * 4);
    put32(out + 40, data_bytes);
}

void audio_capture_start(const std::string& path)
{
    AudioCapture& c = state().audio_capture;
    c.path = path;
    // Its folder is made if missing, as the captures' folder is.
    std::error_code ec;
    const std::filesystem::path folder = platform::fs_path(path).parent_path();
    if (!folder.empty())
        std::filesystem::create_directories(folder, ec);
    std::string why;
    c.file = platform::create_file_beside(path, c.temp, why);
    if (!c.file)
        return failed(c, why);
    std::uint8_t header[44];
    wav_header(0, header);
    if (std::fwrite(header, 1, sizeof header, c.file) != sizeof header)
        failed(c, std::strerror(errno));
}

void audio_capture_append(const std::int16_t* samples, int count)
{
    AudioCapture& c = state().audio_capture;
    if (!c.file)
        return;
    // A sample frame is two channels of two bytes, so 800 frames take 3200 bytes.
    const std::size_t bytes = static_cast<std::size_t>(count) * 4;
    // A block that would pass the limit is dropped whole, which keeps data_bytes within the 32
    // bits finish casts it to.
    if (c.data_bytes + bytes > MAX_DATA_BYTES) {
        if (!c.full_said)
            std::fprintf(stderr, "atelier: the sound capture holds the 4 GiB a WAV file can; later sound is left out\n");
        c.full_said = true;
        return;
    }
    std::vector<std::uint8_t>& out = c.bytes;
    out.resize(bytes);
    for (std::size_t i = 0; i < static_cast<std::size_t>(count) * 2; ++i) {
        const auto v = static_cast<std::uint16_t>(samples[i]);
        out[2 * i] = static_cast<std::uint8_t>(v);
        out[2 * i + 1] = static_cast<std::uint8_t>(v >> 8);
    }
    if (std::fwrite(out.data(), 1, bytes, c.file) != bytes)
        return failed(c, std::strerror(errno));
    c.data_bytes += bytes;
}

void audio_capture_finish()
{
    AudioCapture& c = state().audio_capture;
    if (!c.file)
        return;
    std::uint8_t header[44];
    wav_header(static_cast<std::uint32_t>(c.data_bytes), header);
    errno = 0;
    bool ok = std::fseek(c.file, 0, SEEK_SET) == 0 && std::fwrite(header, 1, sizeof header, c.file) == sizeof header &&
              std::fflush(c.file) == 0;
    // The reason is read before fclose, which may change errno.
    std::string why = ok ? "" : (errno ? std::strerror(errno) : "the file could not be written whole");
    if (std::fclose(c.file) != 0 && ok) {
        ok = false;
        why = std::strerror(errno);
    }
    // Already closed, so neither failed nor the destructor may close it again.
    c.file = nullptr;
    if (ok && !platform::replace_file(c.temp, c.path, why))
        ok = false;
    if (!ok) {
        platform::remove_file(c.temp);
        failed(c, why);
    }
}

} // namespace rt::system
