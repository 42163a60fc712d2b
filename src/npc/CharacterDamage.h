#pragma once

#include "platform/scene/TypeInfo.h"
#include "platform/world/Component.h"

namespace fl {

// A soldier's hit points and death. A death is reported once to the mission manager, with the faction
// of the soldier's brain, and the soldier leaves the scene.
class CharacterDamage : public Component {
  public:
    static constexpr const char* kTypeName = "CharacterDamage";
    static void describe(TypeBuilder<CharacterDamage>& t);

    float hitPoints = 100.0f;

    void ApplyDamage(float damage);
    void Die();
    bool isDead() const { return dead_; }

  private:
    bool dead_ = false;
};

}  // namespace fl
