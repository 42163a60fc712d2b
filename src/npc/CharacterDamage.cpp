#include "npc/CharacterDamage.h"

#include "core/NPCDeathReceiver.h"
#include "core/ServiceSlot.h"
#include "platform/world/GameObject.h"
#include "platform/world/World.h"

namespace fl {

void CharacterDamage::describe(TypeBuilder<CharacterDamage>& t) {
    t.field("hitPoints", &CharacterDamage::hitPoints)
        .method("ApplyDamage", &CharacterDamage::ApplyDamage)
        .field("onDie", &CharacterDamage::onDie)
        .method("Die", &CharacterDamage::Die)
        .method("AiDie", &CharacterDamage::AiDie);
}

void CharacterDamage::ApplyDamage(float damage) {
    if (dead_ || damage <= 0.0f) {
        return;
    }
    hitPoints -= damage;
    if (hitPoints <= 0.0f) {
        Die();
    }
}

void CharacterDamage::Die() {
    if (dead_) {
        return;
    }
    dead_ = true;
    hitPoints = 0.0f;
    onDie.invoke();
    world().destroy(gameObject());
}

void CharacterDamage::AiDie(int factionNo) {
    if (NPCDeathReceiver* manager = ServiceSlot<NPCDeathReceiver>::get()) {
        manager->OnAIDie(factionNo);
        manager->Check_If_All_Enemies_Dead();
    }
}

}  // namespace fl
