#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/SoundService.h"
#include "platform/scene/TypeInfo.h"
#include "platform/world/Component.h"
#include "platform/world/Handle.h"

namespace fl {

class AudioSource;

// The game's interface sounds and background music, by name, and the player's two switches for them.
// One instance lives for the whole run and is the game's sound service; a copy made by a later scene
// removes its own object. The object carries two audio sources: the first plays one effect at a time,
// the second the music.
class OrvSoundManager final : public Component, public SoundService {
  public:
    static constexpr const char* kTypeName = "OrvSoundManager";
    static void describe(TypeBuilder<OrvSoundManager>& t);

    static inline const std::string KEY_isSoundON = "isSoundON";
    static inline const std::string KEY_isMusicON = "isMusicON";
    static constexpr const char* kSfxMissing = "SFX not found or name mismatch, Add in Array of SoundManager";
    static constexpr const char* kMusicMissing =
        "Music File not found or name mismatch, Add in Array of SoundManager";

    // The live manager, or nullptr.
    static OrvSoundManager* Instance();

    // Scene data: the click and the named effects and tracks (a clip's name is its key).
    std::string _Clip_Btnclick;
    std::vector<std::string> audioClips;
    bool isFromAwake = false;

    Handle<AudioSource> _audioSourceSFX;
    Handle<AudioSource> _audioSourceMusic;

    void onCreated() override;
    void onStarted() override;
    void onDestroyed() override;

    void PlayBtnClickSound() override;
    void PlaySound(std::string_view fileName) override;
    void PlayBGMusic(std::string_view fileName) override;
    void StopBgMusic() override;

    // Read at every play, with or without a manager: 1 is on, absent is on, anything else is off.
    static bool isSoundON();
    static bool isMusicON();
    static void setSoundValue(int value);
    static void setMusicValue(int value);

  private:
    // For scene data, which passes names as whole strings.
    void playSoundNamed(std::string fileName) { PlaySound(fileName); }
    void playMusicNamed(std::string fileName) { PlayBGMusic(fileName); }
    // Takes the object's first two audio sources, once; false (logged) when it lacks them.
    bool takeSources();
    // The first of audioClips named exactly `name`, or nullptr.
    const std::string* findClip(std::string_view name) const;
    // Reads every clip once, so a missing or unreadable file is named in the log at start.
    void loadClips() const;
    // The game's own text for a missing clip, then the name asked for.
    void missing(const char* text, std::string_view name) const;

    bool sourcesTaken_ = false;
};

}  // namespace fl
