#pragma once

#include <string_view>

namespace fl {

// What the game asks of the sound manager: named effects, the button click and the background music.
class SoundService {
  public:
    virtual void PlaySound(std::string_view fileName) = 0;
    virtual void PlayBtnClickSound() = 0;
    virtual void PlayBGMusic(std::string_view fileName) = 0;
    virtual void StopBgMusic() = 0;

    // The registered sound manager (ServiceSlot<SoundService>), else the headless recorder.
    static SoundService& get();

  protected:
    ~SoundService() = default;
};

}  // namespace fl
