#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "platform/math/Vector3.h"
#include "platform/scene/TypeInfo.h"
#include "platform/services/Random.h"
#include "platform/world/Component.h"
#include "platform/world/GameObject.h"
#include "platform/world/Handle.h"
#include "weapons/ShotEffect.h"

namespace fl {

class Collider;
class MuzzleFlash;
class ParticleEmitter;

// What a shot leaves behind that changes nothing in the game: the burst and sound by the surface struck,
// the mark on it, the tracer, the muzzle flash and the explosion burst. One per scene, on the player's weapon
// holder; the bursts are single objects moved to each hit, the marks come from the shared pool.
class WeaponEffects : public Component {
  public:
    static constexpr const char* kTypeName = "WeaponEffects";
    static void describe(TypeBuilder<WeaponEffects>& t);

    enum class Surface { Wood, Flesh, Glass, Stone, Metal, Water, Dirt, Other };
    static Surface surfaceOf(const GameObject& struck);

    // How the player's weapon sounds its impacts: a spread of pellets quietly, an automatic a little less.
    struct ShotSound {
        bool multiPellet = false;
        bool automatic = false;
    };

    // The effects component of the player's weapon holder, or none.
    static WeaponEffects* forPlayer();

    void onStarted() override;

    // One effect of a shot of the player's weapon `weapon`.
    void show(const ShotEffect& effect, const GameObject& weapon, ShotSound sound);

    bool ImpactEffects(const Collider* hitcol, const Vector3& hitPoint, bool NpcAttack, bool meleeAttack,
                       const Vector3& rayNormal);
    void BulletMarks(const Collider* hitcol, const Vector3& hitPoint, const Vector3& hitNormal, bool meleeAttack);
    void BulletTracers(const Vector3& direction, const Vector3& position, float tracerDist, float tracerDistSwim,
                       bool isPlayer);
    void ExplosionEffect(const Vector3& position);

    // What the last call left, for those who look.
    const GameObject* impactObj() const { return impactObj_.get(); }
    const std::string& hitSound() const { return hitSound_; }
    float hitVolumeAmt() const { return hitVolumeAmt_; }
    int markObjID() const { return markObjID_; }
    const GameObject* lastMark() const { return lastMark_.get(); }

  private:
    // The impact objects, the explosion and the two tracers: each with the particle systems under it.
    enum Burst { kDirt, kMetal, kWood, kWater, kGlass, kFlesh, kStone, kExplosion, kNpcTracer, kPlayerTracer, kBursts };
    struct BurstObject {
        Handle<GameObject> object;
        std::vector<Handle<ParticleEmitter>> systems;
    };

    void findBursts();
    BurstObject& burst(Burst which);
    // Moves `which` to `at`, turned so its up axis is `up`, and sends out each system's burst.
    void emitAt(Burst which, const Vector3& at, const Vector3& up);
    MuzzleFlash* flashOf(const GameObject& weapon);
    const std::vector<std::string>& clipsFor(Surface s, bool melee) const;
    const std::vector<int>& marksFor(Surface s, bool melee) const;
    void playImpactSound(Surface s, bool melee, const Vector3& at);

    Handle<GameObject> dirtImpact, metalImpact, woodImpact, waterImpact, glassImpact, fleshImpact, stoneImpact;
    Handle<GameObject> explosion;
    Handle<GameObject> npcTracerParticles, playerTracerParticles;
    std::vector<int> dirtMarksID, metalMarksID, woodMarksID, glassMarksID, stoneMarksID;
    std::vector<int> dirtMarksMeleeID, metalMarksMeleeID, woodMarksMeleeID;
    std::vector<std::string> defaultImpactSounds, metalImpactSounds, woodImpactSounds, waterImpactSounds,
        glassImpactSounds, fleshImpactSounds, stoneImpactSounds;
    std::vector<std::string> defaultImpactSoundsMelee, metalImpactSoundsMelee, woodImpactSoundsMelee,
        fleshImpactSoundsMelee, stoneImpactSoundsMelee;

    Vector3 tracerOffset{0.12f, -0.12f, 0.6f};  // right, up, forward of the camera, where a tracer starts
    float tracerDist = 3.0f;
    float tracerSwimDist = 1.0f;

    std::array<BurstObject, kBursts> bursts_;
    bool found_ = false;
    std::vector<std::pair<const GameObject*, Handle<MuzzleFlash>>> flashes_;
    Handle<GameObject> impactObj_;
    Handle<GameObject> lastMark_;
    std::string hitSound_;
    float hitVolumeAmt_ = 1.0f;
    float playerShotVolume_ = 1.0f;
    int markObjID_ = 0;
    bool loggedNoPool_ = false;
    Random random_{7};  // the effects' own draws, so showing them changes nothing in the game
};

}  // namespace fl
