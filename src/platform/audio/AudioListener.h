#pragma once

#include "platform/scene/TypeInfo.h"
#include "platform/world/Component.h"

namespace fl {

class AudioSystem;

// The ears of the scene, usually on the camera: 3-D sounds are attenuated by their distance to it. With
// several enabled, the first enabled one is used.
class AudioListener : public Component {
  public:
    static constexpr const char* kTypeName = "AudioListener";
    static void describe(TypeBuilder<AudioListener>&) {}

    ~AudioListener() override;
    void onEnabled() override;
    void onDisabled() override;

  private:
    AudioSystem* system_ = nullptr;
};

}  // namespace fl
