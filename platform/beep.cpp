#include "sinetone.h"
#include "windows_seam.h"

#include <alsa/asoundlib.h>
#include <dlfcn.h>

#include <chrono>
#include <thread>

namespace {

// ALSA is loaded at the first beep rather than with the program, whose start
// does not need it. Its absence is a missing sound device like any other.
struct Alsa {
    decltype(&snd_lib_error_set_handler) setErrorHandler = nullptr;
    decltype(&snd_pcm_open) open = nullptr;
    decltype(&snd_pcm_nonblock) nonblock = nullptr;
    decltype(&snd_pcm_set_params) setParams = nullptr;
    decltype(&snd_pcm_writei) writei = nullptr;
    decltype(&snd_pcm_recover) recover = nullptr;
    decltype(&snd_pcm_drain) drain = nullptr;
    decltype(&snd_pcm_close) close = nullptr;

    bool complete() const {
        return setErrorHandler && open && nonblock && setParams && writei && recover && drain &&
               close;
    }
};

template <class Function> void resolve(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(library, name));
}

const Alsa* alsa() {
    static const Alsa loaded = [] {
        Alsa functions;
        void* library = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
        if (!library) {
            return functions;
        }
        resolve(library, "snd_lib_error_set_handler", functions.setErrorHandler);
        resolve(library, "snd_pcm_open", functions.open);
        resolve(library, "snd_pcm_nonblock", functions.nonblock);
        resolve(library, "snd_pcm_set_params", functions.setParams);
        resolve(library, "snd_pcm_writei", functions.writei);
        resolve(library, "snd_pcm_recover", functions.recover);
        resolve(library, "snd_pcm_drain", functions.drain);
        resolve(library, "snd_pcm_close", functions.close);
        return functions;
    }();
    return loaded.complete() ? &loaded : nullptr;
}

constexpr unsigned sampleRate = 48000;
constexpr unsigned latencyUs = 50000;

// ALSA writes its complaints to stderr when no card exists; a missing sound
// device is an expected case here, already handled by the silent wait.
void quietAlsa(const char*, int, const char*, int, const char*, ...) {}

// Plays the samples to their end; false when the device failed on the way.
bool play(const Alsa& sound, snd_pcm_t* pcm, const std::vector<std::int16_t>& samples) {
    if (sound.setParams(pcm, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED, 1, sampleRate, 1,
                        latencyUs) < 0) {
        return false;
    }
    std::size_t written = 0;
    while (written < samples.size()) {
        snd_pcm_sframes_t frames =
            sound.writei(pcm, samples.data() + written, samples.size() - written);
        if (frames < 0) {
            frames = sound.recover(pcm, int(frames), 1);
        }
        if (frames < 0) {
            return false;
        }
        written += std::size_t(frames);
    }
    return sound.drain(pcm) >= 0;
}

} // namespace

BOOL Beep(DWORD dwFreq, DWORD dwDuration) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(dwDuration);
    snd_pcm_t* pcm = nullptr;
    // Opened without blocking so that a busy device cannot hang the program.
    if (const Alsa* sound = alsa()) {
        sound->setErrorHandler(quietAlsa);
        if (sound->open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) >= 0) {
            if (sound->nonblock(pcm, 0) >= 0) {
                play(*sound, pcm, sineTone(dwFreq, dwDuration, sampleRate));
            }
            sound->close(pcm);
        }
    }
    // Without a device, or after one that failed, the tone still takes its time.
    std::this_thread::sleep_until(end);
    return TRUE;
}
