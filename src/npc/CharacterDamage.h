#pragma once

#include "platform/scene/Event.h"
#include "platform/scene/TypeInfo.h"
#include "platform/world/Component.h"

namespace fl {

// A soldier's hit points and death. A death invokes `onDie` once (the templates bind it to their own
// `AiDie` with the soldier's faction) and the soldier leaves the scene.
class CharacterDamage : public Component {
  public:
    static constexpr const char* kTypeName = "CharacterDamage";
    static void describe(TypeBuilder<CharacterDamage>& t);

    float hitPoints = 100.0f;
    Event onDie;

    void ApplyDamage(float damage);
    void Die();
    // Reports a death of faction `factionNo` to the mission's wave manager, when there is one.
    void AiDie(int factionNo);
    bool isDead() const { return dead_; }

  private:
    bool dead_ = false;
};

}  // namespace fl
