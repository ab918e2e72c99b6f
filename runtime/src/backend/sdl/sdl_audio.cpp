/*
 * Opens a stereo 16-bit device at 48000 Hz and feeds it by queueing, without a callback. The
 * device number doubles as the state: zero means closed, and then playing does nothing and closing
 * again is harmless. Opening has to succeed before sound is heard.
 */
#include "backend/sdl/sdl_audio.h"

#include <algorithm>
#include <vector>

namespace rt::backend {

void SdlAudio::close()
{
    if (device_ != 0) {
        SDL_CloseAudioDevice(device_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    device_ = 0;
}

bool SdlAudio::open()
{
    if (device_ != 0)
        return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return false;
    SDL_AudioSpec want{};
    want.freq = 48000;
    want.format = AUDIO_S16LSB;
    want.channels = 2;
    want.samples = 256; // the device's own buffer: about 5 ms
    // No changes to the format are allowed, so SDL converts where the hardware differs and the
    // byte sums in play() stay true.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (device_ == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    // SDL opens a device paused.
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void SdlAudio::play(const std::int16_t* samples, int count)
{
    if (device_ == 0)
        return;
    // 48000 * 40 / 1000 * 4 gives 7680 bytes. After a lead of 1920 bytes, 5760 remain, or 1440
    // frames of sound.
    const Uint32 max_bytes = static_cast<Uint32>(RATE * MAX_QUEUED_MS / 1000 * FRAME_BYTES);
    Uint32 queued = SDL_GetQueuedAudioSize(device_);
    if (queued == 0) {
        const std::vector<std::uint8_t> lead(static_cast<std::size_t>(RATE * LEAD_MS / 1000 * FRAME_BYTES), 0);
        SDL_QueueAudio(device_, lead.data(), static_cast<Uint32>(lead.size()));
        queued = static_cast<Uint32>(lead.size());
    }
    // Frames come quicker than the device plays them (a display refreshing
    // faster than 60 Hz): what would pass the limit is left out.
    const Uint32 room = queued < max_bytes ? max_bytes - queued : 0;
    const Uint32 bytes = std::min(room, static_cast<Uint32>(count * FRAME_BYTES)) / FRAME_BYTES * FRAME_BYTES;
    if (bytes > 0)
        SDL_QueueAudio(device_, samples, bytes);
}

} // namespace rt::backend
