/*
 * Opens an SDL audio device and feeds it from a mixer. The game thread changes voices through
 * short calls that hold the device lock, while SDL's audio thread calls fill, which mixes the next
 * buffer and publishes the frame count. The clock reads that count through an atomic, so it needs
 * no lock.
 */
#include "platform/audio/SdlAudioBackend.h"

#include "platform/window/SdlLibrary.h"

#include <span>
#include <string>

#include "platform/services/Log.h"

namespace fl {

SdlAudioBackend::Lock::Lock(std::uint32_t device) : device_(device) {
    sdl().LockAudioDevice(device_);
}

SdlAudioBackend::Lock::~Lock() {
    sdl().UnlockAudioDevice(device_);
}

// The library must load before sdl() is used, and the audio subsystem must start before a device
// is opened.
std::unique_ptr<SdlAudioBackend> SdlAudioBackend::open(Log& log) {
    if (std::string error; !SdlLibrary::load(error)) {
        log.warning("audio: no sound device (" + error + "); playing silently");
        return nullptr;
    }
    if (sdl().InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log.warning(std::string("audio: no sound device (") + sdl().GetError() + "); playing silently");
        return nullptr;
    }
    std::unique_ptr<SdlAudioBackend> backend(new SdlAudioBackend());
    SDL_AudioSpec want{};
    want.freq = kWantedRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = kBufferFrames;
    want.callback = &SdlAudioBackend::fill;
    // The callback keeps this raw pointer, so the backend must stay at one address; moving the
    // unique_ptr does not move the object.
    want.userdata = backend.get();
    SDL_AudioSpec have{};
    // SDL converts to what the device takes; only the rate is ours to follow.
    backend->device_ = sdl().OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (backend->device_ == 0) {
        log.warning(std::string("audio: cannot open the sound device (") + sdl().GetError() +
                    "); playing silently");
        sdl().QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    backend->rate_ = have.freq;
    // The device may run at another rate than the one asked for, so the mixer is told before the
    // first callback.
    backend->mixer_.setRate(have.freq);
    log.info(std::string("audio: ") + sdl().GetCurrentAudioDriver() + " device at " +
             std::to_string(have.freq) + " Hz");
    // A device opens paused. Starting it comes last because fill may run on the audio thread from
    // here on.
    sdl().PauseAudioDevice(backend->device_, 0);
    return backend;
}

// Closing comes first: it ends the callbacks, which use the mixer and the counter, before those
// members are destroyed.
SdlAudioBackend::~SdlAudioBackend() {
    sdl().CloseAudioDevice(device_);
    sdl().QuitSubSystem(SDL_INIT_AUDIO);
}

// Runs on SDL's audio thread with the device lock held by SDL. A buffer of 4096 bytes is 1024
// floats, or 512 stereo frames.
void SdlAudioBackend::fill(void* self, std::uint8_t* stream, int bytes) {
    auto* backend = static_cast<SdlAudioBackend*>(self);
    const std::span<float> out(reinterpret_cast<float*>(stream),
                               static_cast<std::size_t>(bytes) / sizeof(float));
    backend->mixer_.mix(out);
    backend->frames_.store(backend->mixer_.framesMixed(), std::memory_order_release);
}

double SdlAudioBackend::clock() const {
    // Moves in steps of whole buffers: at 48000 Hz, 512 frames add about 10.7 ms, and 24000 frames
    // read as 0.5 s.
    return static_cast<double>(frames_.load(std::memory_order_acquire)) / rate_;
}

void SdlAudioBackend::start(const AudioVoiceStart& voice) {
    const Lock lock(device_);
    mixer_.start(voice);
}

void SdlAudioBackend::stop(std::uint64_t voice) {
    const Lock lock(device_);
    mixer_.stop(voice);
}

void SdlAudioBackend::setPaused(std::uint64_t voice, bool paused) {
    const Lock lock(device_);
    mixer_.setPaused(voice, paused);
}

void SdlAudioBackend::update(std::uint64_t voice, float gain, float pitch, float pan) {
    const Lock lock(device_);
    mixer_.update(voice, gain, pitch, pan);
}

std::size_t SdlAudioBackend::voiceCount() {
    const Lock lock(device_);
    return mixer_.voiceCount();
}

}  // namespace fl
