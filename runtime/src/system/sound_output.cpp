// Where the mix goes: each presented frame's 800 sample frames are mixed
// from the voices and handed to the backend's device and to the sound
// capture. The mix follows the frames, not a device's clock, so the same
// calls in the same frames give the same samples in every backend and in
// the replay of a recording.
#include "common/failure_log.h"
#include "sound/mixer.h"
#include "system/audio_capture.h"
#include "system/system.h"

#include <array>

namespace rt {

int sound_init()
{
    sound::State& st = sound::state();
    if (system::init_fails("sound")) {
        st.init_fails = true;
        return system::init_result("sound");
    }
    if (!st.started && !system::state().backend->open_audio() && system::state().settings.log)
        common::log_failure("sound_init", "no sound device could be opened; sound plays to nothing");
    st.started = true;
    return 1;
}

void system::mix_frame()
{
    State& s = state();
    std::array<std::int16_t, sound::FRAME_SAMPLES * sound::MIX_CHANNELS> mixed;
    sound::mix(sound::state(), mixed.data(), sound::FRAME_SAMPLES);
    if (sound::state().started)
        s.backend->play_audio(mixed.data(), sound::FRAME_SAMPLES);
    audio_capture_append(mixed.data(), sound::FRAME_SAMPLES);
}

} // namespace rt
