// ATELIER_CAPTURE_AUDIO: the whole run's mix written as a WAV file (16-bit
// stereo PCM at 48 kHz). The samples go to a temporary file beside the name
// as the frames pass, and the file is renamed over the name at the end, so
// the name only ever shows a whole WAV file. Its folder is made if missing.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace rt::system {

struct AudioCapture {
    std::FILE* file = nullptr;
    std::string path, temp;
    std::uint64_t data_bytes = 0;
    std::vector<std::uint8_t> bytes; // a frame's samples, kept so a frame allocates nothing
    bool full_said = false;

    AudioCapture() = default;
    AudioCapture(const AudioCapture&) = delete;
    AudioCapture& operator=(const AudioCapture&) = delete;
    ~AudioCapture();
};

// The 44-byte header of a 16-bit stereo 48 kHz PCM WAV file holding data_bytes of samples.
void wav_header(std::uint32_t data_bytes, std::uint8_t out[44]);

// Opens the temporary file; a failure is said and makes the run end with
// CAPTURE_FAILED_EXIT_CODE.
void audio_capture_start(const std::string& path);
// Appends count sample frames of the mix.
void audio_capture_append(const std::int16_t* samples, int count);
// Completes the header and gives the file its name; called once at the end.
void audio_capture_finish();

} // namespace rt::system
