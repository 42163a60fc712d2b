#pragma once

#include "core/PlayerLook.h"
#include "platform/math/Quaternion.h"
#include "platform/scene/TypeInfo.h"
#include "platform/world/Component.h"

namespace fl {

// The player's look. For now it holds the base heading that the look turns from and keeps its camera on
// it; turning by mouse, stick and touch comes with the player's controls.
class SmoothMouseLook : public Component, public PlayerLook {
  public:
    static constexpr const char* kTypeName = "SmoothMouseLook";
    static void describe(TypeBuilder<SmoothMouseLook>& t) {
        t.field("originalRotation", &SmoothMouseLook::originalRotation);
    }

    Quaternion originalRotation;

    void setOriginalRotation(const Quaternion& rotation) override { originalRotation = rotation; }
    void lateUpdate() override;
};

}  // namespace fl
