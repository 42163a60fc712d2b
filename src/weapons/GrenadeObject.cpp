/*
 * Counts down a grenade's fuse in game time and sets off the ExplosiveObject on the same object.
 * onEnabled() and thrown() both restart the clock, and update() compares it with the fuse length.
 */
#include "weapons/GrenadeObject.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/services/Log.h"
#include "platform/time/Time.h"
#include "platform/world/GameObject.h"
#include "weapons/ExplosiveObject.h"

namespace fl {

namespace {

constexpr float kLeastFuse = 0.2f;  // what is left of the fuse after the longest hold

}  // namespace

void GrenadeObject::describe(TypeBuilder<GrenadeObject>& t) {
    t.field("isMissile", &GrenadeObject::isMissile).field("fuseTime", &GrenadeObject::fuseTime);
}

void GrenadeObject::onCreated() {
    explosive_ = Handle<ExplosiveObject>(gameObject().getComponent<ExplosiveObject>());
    if (!explosive_ && !isMissile) {
        engine().log().warning("GrenadeObject " + gameObject().name() + " has no ExplosiveObject; its fuse sets off nothing");
    }
}

// Taken from the pool: the fuse starts again.
void GrenadeObject::onEnabled() {
    startTime_ = engine().time().gameTime();
}

void GrenadeObject::thrown(float fireHoldMult) {
    const float hold = std::isfinite(fireHoldMult) ? std::clamp(fireHoldMult, 0.0f, 1.0f) : 0.0f;
    const float fuse = std::isfinite(fuseTime) ? std::max(0.0f, fuseTime) : 0.0f;
    // With a fuse of 2, a hold of 0.25 leaves 2 * 0.75 + 0.2 = 1.7 seconds, and a full hold leaves
    // 0.2.
    fuseTimeAmt_ = fuse * (1.0f - hold) + kLeastFuse;
    startTime_ = engine().time().gameTime();
}

void GrenadeObject::update() {
    if (isMissile || engine().time().gameTime() <= startTime_ + fuseTimeAmt_) {
        return;
    }
    // The fuse stays expired on later frames, so the detonated() test keeps setOff() from being
    // called on each of them.
    if (ExplosiveObject* explosive = explosive_.get(); explosive != nullptr && !explosive->detonated()) {
        explosive->setOff();
    }
}

}  // namespace fl
