#include "sinetone.h"
#include "windows_seam.h"

#include <alsa/asoundlib.h>

#include <chrono>
#include <thread>

namespace {

constexpr unsigned sampleRate = 48000;
constexpr unsigned latencyUs = 50000;

// ALSA writes its complaints to stderr when no card exists; a missing sound
// device is an expected case here, already handled by the silent wait.
void quietAlsa(const char*, int, const char*, int, const char*, ...) {}

// Plays the samples to their end; false when the device failed on the way.
bool play(snd_pcm_t* pcm, const std::vector<std::int16_t>& samples) {
    if (snd_pcm_set_params(pcm, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED, 1, sampleRate, 1,
                           latencyUs) < 0) {
        return false;
    }
    std::size_t written = 0;
    while (written < samples.size()) {
        snd_pcm_sframes_t frames =
            snd_pcm_writei(pcm, samples.data() + written, samples.size() - written);
        if (frames < 0) {
            frames = snd_pcm_recover(pcm, int(frames), 1);
        }
        if (frames < 0) {
            return false;
        }
        written += std::size_t(frames);
    }
    return snd_pcm_drain(pcm) >= 0;
}

} // namespace

BOOL Beep(DWORD dwFreq, DWORD dwDuration) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(dwDuration);
    snd_lib_error_set_handler(quietAlsa);
    snd_pcm_t* pcm = nullptr;
    // Opened without blocking so that a busy device cannot hang the program.
    if (snd_pcm_open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) >= 0) {
        if (snd_pcm_nonblock(pcm, 0) >= 0) {
            play(pcm, sineTone(dwFreq, dwDuration, sampleRate));
        }
        snd_pcm_close(pcm);
    }
    // Without a device, or after one that failed, the tone still takes its time.
    std::this_thread::sleep_until(end);
    return TRUE;
}
