/*
 * Finds sounds by name, reading a file on first request and caching the outcome, including
 * failure. find() checks the cache first, then the name, then lets load() pick the WAVE or Ogg
 * reader. Clips added in code share the same map but are marked as not from a file, which decides
 * what setKeepSamples() forgets.
 */
#include "platform/audio/AudioClipLibrary.h"

#include <algorithm>
#include <cctype>

#include "platform/audio/OggReader.h"
#include "platform/audio/WavReader.h"
#include "platform/services/Log.h"

namespace fl {

namespace {

bool nameCharAllowed(char c) {
    // isalnum() is undefined for negative values, which a plain char may hold, hence the cast.
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '-' || c == ' ' || c == '.';
}

std::shared_ptr<const std::vector<std::int16_t>> share(std::vector<std::int16_t> samples) {
    return std::make_shared<const std::vector<std::int16_t>>(std::move(samples));
}

}  // namespace

AudioClipLibrary::AudioClipLibrary(std::filesystem::path folder, Log& log)
    : folder_(std::move(folder)), log_(log) {}

bool AudioClipLibrary::isValidName(std::string_view name) {
    return !name.empty() && name.size() <= kMaxNameLength && name.front() != '.' &&
           name.find("..") == std::string_view::npos &&
           std::all_of(name.begin(), name.end(), nameCharAllowed);
}

const AudioClip* AudioClipLibrary::find(std::string_view name) {
    if (const auto it = clips_.find(name); it != clips_.end()) {
        // An entry without a clip is a remembered failure, so it returns nullptr without touching
        // the disk or logging again.
        return it->second.clip ? &*it->second.clip : nullptr;
    }
    // Invalid names are not cached, so each request for one warns again. The check comes after the
    // lookup, so a clip added in code under such a name is still found.
    if (!isValidName(name)) {
        log_.warning("audio: \"" + std::string(name.substr(0, kMaxNameLength)) +
                     "\" is not a valid sound name");
        return nullptr;
    }
    std::string key(name);
    Entry& slot = clips_[key];
    slot = Entry{load(key), true};
    // Map nodes do not move when others are inserted, so this pointer holds until its own entry is
    // replaced or erased.
    return slot.clip ? &*slot.clip : nullptr;
}

bool AudioClipLibrary::contains(std::string_view name) {
    return find(name) != nullptr;
}

const AudioClip& AudioClipLibrary::add(std::string name, double length, int sampleRate, int channels) {
    // The name is copied here because it is moved into the map key on the next line.
    AudioClip clip{name, std::max(length, 0.0), sampleRate, channels, nullptr};
    Entry& slot = clips_[std::move(name)];
    slot = Entry{std::move(clip), false};
    return *slot.clip;
}

const AudioClip& AudioClipLibrary::add(std::string name, std::vector<std::int16_t> samples, int sampleRate,
                                       int channels) {
    // Both values are divisors below, so they are raised to at least 1.
    sampleRate = std::max(sampleRate, 1);
    channels = std::max(channels, 1);
    // The integer division drops an incomplete last frame: 88201 stereo samples make 44100 frames,
    // which at 44100 Hz last 1 second.
    const double length =
        static_cast<double>(samples.size() / static_cast<std::size_t>(channels)) / sampleRate;
    AudioClip clip{name, length, sampleRate, channels, share(std::move(samples))};
    Entry& slot = clips_[std::move(name)];
    slot = Entry{std::move(clip), false};
    return *slot.clip;
}

void AudioClipLibrary::setKeepSamples(bool keep) {
    if (keep && !keepSamples_) {
        // Pointers that find() returned for these clips become invalid. Remembered failures go
        // too, so missing files are looked for again. Turning the setting off leaves loaded
        // samples in place.
        std::erase_if(clips_, [](const auto& item) { return item.second.fromFile; });
    }
    keepSamples_ = keep;
}

std::optional<AudioClip> AudioClipLibrary::load(const std::string& name) const {
    // With an error code, is_regular_file() reports false on a file system error instead of
    // throwing.
    std::error_code ec;
    const std::filesystem::path wav = folder_ / (name + ".wav");
    // The WAVE file wins when both formats exist; if it cannot be read, the Ogg file is not tried.
    if (std::filesystem::is_regular_file(wav, ec)) {
        return loadWav(name, wav);
    }
    const std::filesystem::path ogg = folder_ / (name + ".ogg");
    if (std::filesystem::is_regular_file(ogg, ec)) {
        return loadOgg(name, ogg);
    }
    log_.warning("audio: no sound \"" + name + "\" (neither " + wav.string() + " nor " +
                 ogg.filename().string() + " found)");
    return std::nullopt;
}

std::optional<AudioClip> AudioClipLibrary::loadWav(const std::string& name,
                                                   const std::filesystem::path& file) const {
    WavReadResult result = WavReader::readFile(file, keepSamples_);
    if (!result.info) {
        log_.warning("audio: cannot use " + file.string() + ": " + result.error + "; it stays silent");
        return std::nullopt;
    }
    return AudioClip{name, result.info->seconds(), result.info->sampleRate, result.info->channels,
                     keepSamples_ ? share(std::move(result.samples)) : nullptr};
}

std::optional<AudioClip> AudioClipLibrary::loadOgg(const std::string& name,
                                                   const std::filesystem::path& file) const {
    OggReadResult result = OggReader::readFile(file, keepSamples_);
    if (!result.ok()) {
        log_.warning("audio: cannot use " + file.string() + ": " + result.error + "; it stays silent");
        return std::nullopt;
    }
    return AudioClip{name, result.seconds(), result.sampleRate, result.channels,
                     keepSamples_ ? share(std::move(result.samples)) : nullptr};
}

}  // namespace fl
