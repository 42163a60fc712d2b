/*
 * Reduces the live state of a run to a 64-bit number by feeding chosen values one after another
 * into a running hash. Objects come first, in the order the world lists them, then the mission's
 * counters, the points, the scene index and the frame count. Both the choice and the order shape
 * the result, so changing either makes digests recorded earlier stop matching.
 */
#include "app/StateDigest.h"

#include <bit>
#include <cstdio>

#include "mission/EnemyCounter.h"
#include "mission/GameStat.h"
#include "mission/MyNPCWaveManager.h"
#include "npc/CharacterDamage.h"
#include "platform/Engine.h"
#include "platform/world/GameObject.h"
#include "platform/world/World.h"
#include "player/FPSPlayer.h"

namespace fl {

namespace {

class Fold {
  public:
    // Takes the low byte first whatever the machine's byte order, and multiplies after each xor,
    // so the same values in another order generally give another result. The product wraps at 64
    // bits.
    void add(std::uint64_t v) {
        for (int i = 0; i < 8; ++i) {
            h_ = (h_ ^ ((v >> (8 * i)) & 0xFF)) * 1099511628211ull;
        }
    }
    // The exact bits are folded, so even the smallest difference in a float counts.
    void add(float v) { add(static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(v))); }
    // Going through 32 unsigned bits keeps -1 as 0xFFFFFFFF instead of spreading its sign over the
    // upper half.
    void add(int v) { add(static_cast<std::uint64_t>(static_cast<std::uint32_t>(v))); }
    void add(bool v) { add(static_cast<std::uint64_t>(v ? 1 : 0)); }
    void add(const Vector3& v) {
        add(v.x);
        add(v.y);
        add(v.z);
    }
    std::uint64_t value() const { return h_; }

  private:
    std::uint64_t h_ = 1469598103934665603ull;
};

bool counts(const GameObject& object) {
    return !object.isTemplate() && !object.isPendingDestroy() && object.activeInHierarchy();
}

}  // namespace

std::string StateDigest::describe() const {
    char text[80];
    std::snprintf(text, sizeof text, "%016llx (%d characters)", static_cast<unsigned long long>(value),
                  characters);
    return text;
}

StateDigest digestState(Engine& engine) {
    Fold fold;
    StateDigest digest;
    for (const auto& object : engine.world().objects()) {
        if (!counts(*object)) {
            continue;
        }
        if (const FPSPlayer* player = object->getComponent<FPSPlayer>()) {
            fold.add(object->transform().position());
            fold.add(player->currentHitPoints());
            ++digest.characters;
        }
        if (const CharacterDamage* soldier = object->getComponent<CharacterDamage>()) {
            fold.add(object->transform().position());
            fold.add(soldier->remainingHitPoints());
            ++digest.characters;
        }
    }
    // A counter or manager that does not exist adds nothing, not zeros.
    if (const EnemyCounter* counter = EnemyCounter::instance()) {
        fold.add(counter->remainingEnemies());
        fold.add(counter->headShots());
    }
    if (const MyNPCWaveManager* manager = MyNPCWaveManager::instance()) {
        fold.add(manager->soldiersSpawned());
        fold.add(manager->coinsCollected());
        fold.add(manager->cashCollected());
        fold.add(manager->flagCaptured());
    }
    if (const GameStat* stat = GameStat::instance()) {
        fold.add(stat->isGameComplete());
        fold.add(stat->isGameOver());
    }
    fold.add(GameStat::myPoints());
    fold.add(GameStat::oponentsPoints());
    fold.add(engine.activeSceneIndex());
    fold.add(static_cast<std::uint64_t>(engine.time().frameCount()));
    digest.value = fold.value();
    return digest;
}

}  // namespace fl
