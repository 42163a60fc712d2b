#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/audio/AudioClip.h"

namespace fl {

class Log;

// The game's sounds by name. A name is the stem of a WAVE (.wav) or Ogg Vorbis (.ogg) file in the sounds
// folder, read the first time it is asked for; clips may also be registered in code. A file that is
// missing or unreadable is reported once in the log and then stays unknown.
class AudioClipLibrary {
  public:
    static constexpr std::size_t kMaxNameLength = 128;

    // The log is not owned and must outlive the library.
    AudioClipLibrary(std::filesystem::path folder, Log& log);

    // Letters, digits, '_', '-', ' ' and '.', not starting with '.': nothing that leaves the folder.
    static bool isValidName(std::string_view name);

    // nullptr for an unknown clip, after a warning.
    const AudioClip* find(std::string_view name);
    bool contains(std::string_view name);

    // Registers or replaces a clip of the given length; a negative length counts as 0.
    const AudioClip& add(std::string name, double length, int sampleRate = 44100, int channels = 1);
    // Registers or replaces a clip with its interleaved samples; its length follows from them.
    const AudioClip& add(std::string name, std::vector<std::int16_t> samples, int sampleRate, int channels);

    // Whether clips read from files keep their samples. Headless only lengths are needed; turning it on
    // forgets the clips read so far so they are read again whole.
    void setKeepSamples(bool keep);
    bool keepsSamples() const { return keepSamples_; }

    const std::filesystem::path& folder() const { return folder_; }

  private:
    struct Entry {
        std::optional<AudioClip> clip;  // nullopt: known to be missing
        bool fromFile = false;
    };

    std::optional<AudioClip> load(const std::string& name) const;
    std::optional<AudioClip> loadWav(const std::string& name, const std::filesystem::path& file) const;
    std::optional<AudioClip> loadOgg(const std::string& name, const std::filesystem::path& file) const;

    std::filesystem::path folder_;
    Log& log_;
    bool keepSamples_ = false;
    std::map<std::string, Entry, std::less<>> clips_;
};

}  // namespace fl
