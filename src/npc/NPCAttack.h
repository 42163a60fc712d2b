#pragma once

#include <string>

#include "platform/math/Vector3.h"
#include "platform/scene/TypeInfo.h"
#include "platform/world/Component.h"
#include "platform/world/Handle.h"

namespace fl {

class AI;
class AudioSource;
class MeshRenderer;
struct RaycastHit;

// A soldier's weapon. The brain asks for one shot per attack; the weapon carries on a short burst by
// itself while the target stays valid. Each shot is an instant ray at the brain's last sight of the
// target, spread by the inaccuracy, that hurts the first thing it meets: the player, another soldier's
// body part or a prop.
class NPCAttack : public Component {
  public:
    static constexpr const char* kTypeName = "NPCAttack";
    static void describe(TypeBuilder<NPCAttack>& t);

    // Nearer than this the target is aimed at exactly.
    static constexpr float kExactAimDistance = 2.5f;

    void onEnabled() override;
    void update() override;
    void lateUpdate() override;

    void Fire();
    void FireOneShot();

    // Shots fired since the soldier came into the scene.
    int totalShots() const { return totalShots_; }

    // Each shot that hits does this much from now on.
    void arm(float damagePerShot) { damage = damagePerShot; }
    float damagePerShot() const { return damage; }
    // The weapon stops firing from now on, as it does while reloading.
    void holdFire() { reloading = true; }

  private:
    float inaccuracy = 0.5f;
    float fireRate = 0.097f;
    int burstShots = 0;
    int randomShots = 0;
    float force = 20.0f;
    float damage = 10.0f;
    bool isMeleeAttack = false;
    float damageAmt = 0.0f;
    bool shooting = false;
    bool reloading = false;
    double shootStartTime = 0.0;
    bool doneShooting = true;
    int shotsFired = 0;
    bool randBurstState = false;
    int randShotsAmt = 0;
    Handle<MeshRenderer> muzzleFlash;
    Handle<GameObject> muzzleFlashTransform;
    bool isNewMuzzleFlashParticle = false;
    Handle<GameObject> newMuzzleFlashParticle;
    bool mFlashState = false;
    std::string firesnd;
    float fireFxRandPitch = 0.86f;
    Handle<AudioSource> aSource;
    Vector3 targetPos;
    Vector3 rayOrigin;
    Vector3 targetDir;
    bool hitObject = false;
    Handle<AI> AIComponent;

    Vector3 aimPoint(const AI& brain) const;
    const RaycastHit* firstHit(const std::vector<RaycastHit>& hits) const;
    void deliver(const RaycastHit& hit, const AI& brain);
    void hurtPlayer(GameObject& struck, const AI& brain) const;
    void hurtSoldier(GameObject& struck, const AI& brain) const;
    void playShotSound();
    bool targetStillValid(const AI& brain) const;
    void endBurst();
    double now() const;

    int totalShots_ = 0;
};

}  // namespace fl
