/*
 * Kills the enemy nearest the player at a fixed interval while a wave mission or a level is
 * running. frame keeps the schedule in scene time, and killNearestEnemy picks the target and deals
 * the damage through the normal ApplyDamage path. Its result decides whether the next attempt
 * waits the full interval or only the short retry.
 */
#include "app/AutoKill.h"

#include <cstdio>
#include <limits>
#include <string>

#include "mission/GameController.h"
#include "mission/MyNPCWaveManager.h"
#include "npc/AI.h"
#include "npc/CharacterDamage.h"
#include "platform/Engine.h"
#include "platform/world/GameObject.h"
#include "platform/world/World.h"

namespace fl {

namespace {
constexpr double kRetry = 0.25;
}

void AutoKill::frame(Engine& engine) {
    const MyNPCWaveManager* manager = MyNPCWaveManager::instance();
    const GameController* level = GameController::instance();
    // A missing manager or controller counts as not running, and either one running is enough.
    const bool missionOn = manager != nullptr && !manager->isFlagCaptured;
    const bool levelOn = level != nullptr && !level->won() && !level->lost();
    if (!missionOn && !levelOn) {
        return;
    }
    const double now = engine.time().timeSinceSceneLoad();
    // A negative time means nothing is scheduled yet. With an interval of 5 and a first active
    // frame at 2.0, the first attempt comes at 7.0; if it finds nobody, the next is due 0.25
    // later.
    if (nextKill_ < 0.0) {
        nextKill_ = now + interval_;
    }
    if (now >= nextKill_) {
        // With no enemy in the field yet, look again shortly rather than every frame.
        nextKill_ = now + (killNearestEnemy(engine) ? interval_ : kRetry);
    }
}

bool AutoKill::killNearestEnemy(Engine& engine) const {
    const GameObject* player = engine.world().findWithTag("Player");
    // Without a player, distances are measured from the world origin.
    const Vector3 from = player ? player->transform().position() : Vector3{};
    CharacterDamage* nearest = nullptr;
    float best = std::numeric_limits<float>::max();
    for (const auto& object : engine.world().objects()) {
        const AI* brain = object->getComponent<AI>();
        CharacterDamage* damage = object->getComponent<CharacterDamage>();
        // Faction 1 is spared, and so are the dead, those not receiving hits, templates, and
        // objects inactive or about to be destroyed.
        if (brain == nullptr || damage == nullptr || brain->factionNum == 1 || damage->isDead() ||
            !damage->receivesHits() || object->isPendingDestroy() || object->isTemplate() ||
            !object->activeInHierarchy()) {
            continue;
        }
        const float distance = (object->transform().position() - from).length();
        // The strict comparison keeps the first of two equally distant soldiers in object order.
        if (distance < best) {
            best = distance;
            nearest = damage;
        }
    }
    if (nearest == nullptr) {
        return false;
    }
    const Vector3 at = nearest->transform().position();
    char where[64];
    std::snprintf(where, sizeof where, "(%.1f, %.1f)", at.x, at.z);
    engine.log().info("Auto-kill: " + nearest->gameObject().name() + " at " + where);
    // A shot of the soldier's full health from where the player stands, so the whole death runs.
    nearest->ApplyDamage(nearest->hitPoints, (at - from).normalized(), from, player, true, false);
    return true;
}

}  // namespace fl
