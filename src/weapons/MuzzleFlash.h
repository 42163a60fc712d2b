#pragma once

#include "platform/math/Quaternion.h"
#include "platform/scene/TypeInfo.h"
#include "platform/services/Random.h"
#include "platform/world/Component.h"
#include "platform/world/Handle.h"

namespace fl {

class MeshRenderer;

// The flash at a weapon's muzzle: shown at each shot, half see-through and turned at random about the
// barrel, then fading by `muzzleFlashReduction` of its opacity a second until it is hidden.
class MuzzleFlash : public Component {
  public:
    static constexpr const char* kTypeName = "MuzzleFlash";
    static void describe(TypeBuilder<MuzzleFlash>& t);

    void onCreated() override;
    void update() override;

    void flash();
    bool shown() const;

  private:
    void link();

    float muzzleFlashReduction = 6.5f;
    float minimumAlpha = 0.4f;
    float maximumAlpha = 0.5f;
    Handle<MeshRenderer> renderer_;
    Quaternion restRotation_;
    bool linked_ = false;
    Random random_{11};  // its own draws: a flash changes nothing in the game
};

}  // namespace fl
