/*
 * Sums the sounding voices into stereo blocks for an output device. A started voice holds its own
 * read position in clip frames, and each mix() call moves it on, adds its samples and drops it
 * once it ends. Start times are compared with the running count of mixed frames, so that count
 * must advance by exactly what each block holds.
 */
#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioClip.h"

namespace fl {

namespace {

// Maps 16-bit samples to floats: -32768 becomes -1, 32767 just under 1.
constexpr float kSampleScale = 1.0f / 32768.0f;

float sampleAt(const std::vector<std::int16_t>& s, std::size_t frame, int channels, int channel) {
    return static_cast<float>(
               s[frame * static_cast<std::size_t>(channels) + static_cast<std::size_t>(channel)]) *
           kSampleScale;
}

}  // namespace

// At least 1, because mixVoice() divides by the rate.
AudioMixer::AudioMixer(int deviceRate) : rate_(std::max(deviceRate, 1)) {}

void AudioMixer::setRate(int deviceRate) {
    rate_ = std::max(deviceRate, 1);
}

AudioMixer::Voice* AudioMixer::find(std::uint64_t voice) {
    const auto it =
        std::find_if(voices_.begin(), voices_.end(), [voice](const Voice& v) { return v.id == voice; });
    return it == voices_.end() ? nullptr : &*it;
}

bool AudioMixer::contains(std::uint64_t voice) const {
    return std::any_of(voices_.begin(), voices_.end(), [voice](const Voice& v) { return v.id == voice; });
}

void AudioMixer::start(const AudioVoiceStart& start) {
    const AudioClip* clip = start.clip;
    // Requiring one whole frame lets mixVoice() read frame 0 unchecked. A rejected clip returns
    // before stop(), so a voice already using this id plays on.
    if (clip == nullptr || !clip->samples || clip->channels < 1 || clip->sampleRate < 1 ||
        clip->samples->size() < static_cast<std::size_t>(clip->channels)) {
        return;
    }
    stop(start.voice);
    Voice v;
    v.id = start.voice;
    v.samples = clip->samples;
    v.channels = clip->channels;
    // Integer division leaves out an incomplete last frame.
    v.frames = clip->samples->size() / static_cast<std::size_t>(clip->channels);
    v.clipRate = clip->sampleRate;
    v.gain = start.gain;
    v.pitch = start.pitch;
    v.pan = start.pan;
    v.loop = start.loop;
    const double at = std::round(start.startClock * rate_);
    // At rate 48000, a start clock of 0.5 gives frame 24000; with 30000 frames already mixed, the
    // voice starts at 30000 instead.
    v.startFrame = at > static_cast<double>(mixed_) ? static_cast<std::uint64_t>(at) : mixed_;
    voices_.push_back(std::move(v));
}

void AudioMixer::stop(std::uint64_t voice) {
    std::erase_if(voices_, [voice](const Voice& v) { return v.id == voice; });
}

void AudioMixer::setPaused(std::uint64_t voice, bool paused) {
    if (Voice* v = find(voice)) {
        v->paused = paused;
    }
}

void AudioMixer::update(std::uint64_t voice, float gain, float pitch, float pan) {
    if (Voice* v = find(voice)) {
        v->gain = gain;
        v->pitch = pitch;
        v->pan = pan;
    }
}

bool AudioMixer::mixVoice(Voice& v, std::span<float> out, std::size_t first) const {
    // A 22050 Hz clip at pitch 2 on a 44100 Hz device steps 1 clip frame per output frame. A
    // negative pitch also plays forwards.
    const double step = std::fabs(static_cast<double>(v.pitch)) * v.clipRate / rate_;
    // Panning only lowers the opposite side: pan 0.5 gives left half the gain and right all of it.
    const float left = v.gain * (v.pan > 0.0f ? 1.0f - v.pan : 1.0f);
    const float right = v.gain * (v.pan < 0.0f ? 1.0f + v.pan : 1.0f);
    const int rightChannel = v.channels > 1 ? 1 : 0;
    const double length = static_cast<double>(v.frames);
    const std::vector<std::int16_t>& s = *v.samples;
    for (std::size_t f = first; f < out.size() / 2; ++f) {
        const auto i = static_cast<std::size_t>(v.position);
        // The last frame blends into frame 0 when looping, otherwise into itself, so no read
        // passes the end.
        const std::size_t next = i + 1 < v.frames ? i + 1 : (v.loop ? 0 : i);
        const auto t = static_cast<float>(v.position - static_cast<double>(i));
        const float l = sampleAt(s, i, v.channels, 0) * (1.0f - t) + sampleAt(s, next, v.channels, 0) * t;
        const float r = sampleAt(s, i, v.channels, rightChannel) * (1.0f - t) +
                        sampleAt(s, next, v.channels, rightChannel) * t;
        out[2 * f] += l * left;
        out[2 * f + 1] += r * right;
        v.position += step;
        if (v.position >= length) {
            if (!v.loop) {
                return false;
            }
            // Keeps the fraction, so loops don't drift: with length 100, 100.5 becomes 0.5.
            v.position = std::fmod(v.position, length);
        }
    }
    return true;
}

void AudioMixer::mix(std::span<float> out) {
    std::fill(out.begin(), out.end(), 0.0f);
    const std::uint64_t frames = out.size() / 2;
    std::erase_if(voices_, [&](Voice& v) {
        // A held voice keeps its place and adds nothing: repeating its current sample would put a
        // constant offset on the output for as long as it is held.
        const bool held = v.paused || v.pitch == 0.0f;
        if (held || v.startFrame >= mixed_ + frames) {
            return false;
        }
        // With 1000 frames mixed, a voice due at 1200 enters a 512-frame block at offset 200; one
        // due at 1512 waits.
        const std::size_t first = v.startFrame > mixed_ ? static_cast<std::size_t>(v.startFrame - mixed_) : 0;
        return !mixVoice(v, out, first);
    });
    // Clamped only after all voices are summed, so loud ones can still cancel out.
    for (float& x : out) {
        x = std::clamp(x, -1.0f, 1.0f);
    }
    mixed_ += frames;
}

}  // namespace fl
