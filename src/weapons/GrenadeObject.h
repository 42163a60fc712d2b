#pragma once

#include "platform/scene/TypeInfo.h"
#include "platform/world/Component.h"
#include "platform/world/Handle.h"

namespace fl {

class ExplosiveObject;

// The fuse of a thrown grenade: `fuseTimeAmt` seconds after the grenade is taken out (of the pool), its
// explosive goes off.
class GrenadeObject : public Component {
  public:
    static constexpr const char* kTypeName = "GrenadeObject";
    static void describe(TypeBuilder<GrenadeObject>& t);

    void onCreated() override;
    void onEnabled() override;
    void update() override;

    // Thrown after a hold of `fireHoldMult` (0 … 1) of the longest: a longer hold leaves less fuse.
    void thrown(float fireHoldMult);
    float fuseTimeAmt() const { return fuseTimeAmt_; }

  private:
    bool isMissile = false;
    float fuseTime = 2.0f;  // the fuse of a grenade thrown at once
    float fuseTimeAmt_ = 2.0f;
    double startTime_ = 0.0;
    Handle<ExplosiveObject> explosive_;
};

}  // namespace fl
