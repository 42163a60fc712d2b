/*
 * Sorts a hit by the struck object's layer, then passes damage to receivers on that same object.
 * Neither hitSoldier nor hitProp looks at the layer, so the choice between them must be made from
 * the kind first.
 */
#include "core/HitRouting.h"

#include "core/DamageReceivers.h"
#include "platform/world/GameObject.h"

namespace fl {

HitKind hitKindOf(int layer, bool breaksBreakables) {
    switch (layer) {
        case kCharacterLayer:
            return HitKind::Soldier;
        case kPlayerLayer:
        case kLeanLayer:
            return HitKind::Player;
        case kPropLayer:
            return HitKind::Prop;
        case kBreakableLayer:
            // With the flag false, layer 1 gives None, not Prop.
            return breaksBreakables ? HitKind::Prop : HitKind::None;
        default:
            return HitKind::None;
    }
}

int hitSoldier(GameObject& struck, const SoldierHit& hit) {
    int taken = 0;
    if (auto* soldier = struck.getComponent<SoldierDamageReceiver>();
        soldier != nullptr && soldier->receivesHits()) {
        soldier->ApplyDamage(hit);
        ++taken;
    }
    // Asked after the soldier's damage is applied, so the part's answer may already reflect it.
    // Both accepting returns 2.
    if (auto* part = struck.getComponent<BodyPartDamageReceiver>(); part != nullptr && part->receivesHits()) {
        part->ApplyDamage(hit);
        ++taken;
    }
    return taken;
}

bool hitProp(GameObject& struck, float damage) {
    if (auto* prop = struck.getComponent<PropDamageReceiver>()) {
        prop->ApplyDamage(damage);
        return true;
    }
    return false;
}

}  // namespace fl
