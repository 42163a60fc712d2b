#include "npc/CharacterDamage.h"

#include "mission/MyNPCWaveManager.h"
#include "npc/AI.h"
#include "platform/world/GameObject.h"
#include "platform/world/World.h"

namespace fl {

void CharacterDamage::describe(TypeBuilder<CharacterDamage>& t) {
    t.field("hitPoints", &CharacterDamage::hitPoints)
        .method("ApplyDamage", &CharacterDamage::ApplyDamage)
        .method("Die", &CharacterDamage::Die);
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
    if (MyNPCWaveManager* manager = MyNPCWaveManager::instance()) {
        const AI* brain = gameObject().getComponent<AI>();
        manager->OnAIDie(brain != nullptr ? brain->factionNum : 2);
        manager->Check_If_All_Enemies_Dead();
    }
    world().destroy(gameObject());
}

}  // namespace fl
