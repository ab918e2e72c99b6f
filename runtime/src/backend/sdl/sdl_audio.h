// The sdl backend's sound device: the mix queued to an SDL audio device a
// frame at a time, never more than MAX_QUEUED_MS ahead, so sound follows
// the picture closely; queueing never waits. When the program stalls, the
// queue runs dry and the device plays silence.
#pragma once

#include <SDL.h>

#include <cstdint>

namespace rt::backend {

class SdlAudio {
public:
    // The most sound queued ahead of the device.
    static constexpr int MAX_QUEUED_MS = 40;
    // Silence put before the first frame, and after the queue ran dry, so the
    // next frame's mix arrives before the device has played the one before.
    static constexpr int LEAD_MS = 10;

    ~SdlAudio() { close(); }
    // False where no device opens.
    bool open();
    // Before SDL ends.
    void close();
    void play(const std::int16_t* samples, int count);

private:
    // The queue holds the mix's own form, which SDL converts for the device.
    static constexpr int RATE = 48000;
    static constexpr int FRAME_BYTES = 4;
    SDL_AudioDeviceID device_ = 0;
};

} // namespace rt::backend
