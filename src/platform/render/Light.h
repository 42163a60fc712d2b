#pragma once

#include "platform/math/Color.h"
#include "platform/scene/TypeInfo.h"
#include "platform/world/Component.h"

namespace fl {

class RenderSystem;

// A directional light, the sun: it shines along its object's forward axis. The first enabled one lights
// the scene.
class Light : public Component {
  public:
    static constexpr const char* kTypeName = "Light";
    static void describe(TypeBuilder<Light>& t) {
        t.field("color", &Light::color).field("intensity", &Light::intensity);
    }

    Color color{1.0f, 0.96f, 0.88f, 1.0f};
    float intensity = 1.0f;

    ~Light() override;
    void onEnabled() override;
    void onDisabled() override;

  private:
    RenderSystem* system_ = nullptr;
};

}  // namespace fl
