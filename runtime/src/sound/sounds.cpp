// Numbered sounds: loading, playing in voices, volume, pan and release.
#include "common/failure_log.h"
#include "common/paths.h"
#include "platform/platform.h"
#include "sound/decoders.h"
#include "sound/state.h"

#include <algorithm>

namespace rt {
namespace {

// No sound file of 10 minutes needs more: 16-bit stereo at 192 kHz is 461 MB,
// but such a file is refused for its length anyway; a compressed one is far smaller.
constexpr std::uint64_t MAX_SOUND_FILE_BYTES = 256u << 20;

bool read_whole_file(const std::string& host_path, std::vector<std::uint8_t>& out, std::string& why)
{
    std::uint64_t size = 0;
    std::FILE* file = platform::open_regular_file(host_path, &size, &why);
    if (!file) {
        why = common::why_not_readable(host_path);
        return false;
    }
    bool ok = size <= MAX_SOUND_FILE_BYTES;
    if (!ok)
        why = "it is larger than 256 MiB";
    if (ok) {
        out.resize(static_cast<std::size_t>(size));
        out.resize(std::fread(out.data(), 1, out.size(), file)); // less if it shrank
        ok = !std::ferror(file);
        if (!ok)
            why = "it could not be read";
    }
    std::fclose(file);
    return ok;
}

void stop_voices_of(int s)
{
    std::erase_if(sound::state().voices, [s](const sound::Voice& v) { return v.sound == s; });
}

// A new voice of sound s from its start; the oldest gives way at the limit.
void start_voice(int s, bool loop)
{
    sound::State& st = sound::state();
    if (!st.sounds.get(s))
        return;
    if (st.voices.size() >= static_cast<std::size_t>(sound::MAX_VOICES)) {
        auto oldest = std::min_element(st.voices.begin(), st.voices.end(),
                                       [](const sound::Voice& a, const sound::Voice& b) { return a.started < b.started; });
        st.voices.erase(oldest);
    }
    st.voices.reserve(sound::MAX_VOICES); // once: playing allocates nothing after
    st.voices.push_back({s, 0, loop, st.voices_started++});
}

} // namespace

int sound_load(int s, const std::string& path)
{
    sound::State& st = sound::state();
    stop_voices_of(s);
    st.sounds.erase(s);
    const std::string host_path = common::resolve_path(path);
    std::string why;
    std::vector<std::uint8_t> bytes;
    std::vector<std::int16_t> samples;
    if (!st.started)
        why = st.init_fails ? "ATELIER_FAIL names sound" : "sound_init has not been called";
    else if (read_whole_file(host_path, bytes, why) && sound::decode_sound(bytes.data(), bytes.size(), samples, why)) {
        if (sound::Sound* made = st.sounds.make(s)) {
            made->samples = std::move(samples);
            return 1;
        }
        why = "the number is outside 0 to 1048576";
    }
    if (st.log_failures)
        common::log_failure("sound_load", path, host_path, why);
    return 0;
}

void sound_play(int s) { start_voice(s, false); }

void sound_loop(int s) { start_voice(s, true); }

void sound_stop(int s) { stop_voices_of(s); }

void sound_volume(int s, int volume)
{
    if (sound::Sound* sound = sound::state().sounds.get(s))
        sound->volume = std::clamp(volume, 0, 100);
}

void sound_pan(int s, int pan)
{
    if (sound::Sound* sound = sound::state().sounds.get(s))
        sound->pan = std::clamp(pan, -100, 100);
}

int sound_playing(int s)
{
    const auto& voices = sound::state().voices;
    return static_cast<int>(std::count_if(voices.begin(), voices.end(), [s](const sound::Voice& v) { return v.sound == s; }));
}

void sound_free(int s)
{
    stop_voices_of(s);
    sound::state().sounds.erase(s);
}

} // namespace rt
