/*
 * Turns the outcome of a shot into particle bursts, sounds, surface marks, tracers and muzzle
 * flashes. show() takes one ShotEffect of the player's weapon and passes it to the matching
 * routine; impacts, marks, tracers and explosions can also be called directly. Impact and mark are
 * separate steps that both choose their material through surfaceOf(), but only marks are refused
 * by takesNoMark(). Impacts, explosions and tracers end in emitAt(), which reuses the objects
 * gathered once by findBursts(), while marks are spawned from the pool by id. Two values outlive a
 * call: hitSound_, which a later impact may replay, and playerShotVolume_, which show() sets only
 * around its own impact.
 */
#include "weapons/WeaponEffects.h"

#include <cmath>

#include "core/HitRouting.h"
#include "core/PlayAudioAtPos.h"
#include "core/PlayerSlot.h"
#include "platform/Engine.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/Collider.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/services/Log.h"
#include "platform/world/World.h"
#include "weapons/FadeOutDecals.h"
#include "weapons/MuzzleFlash.h"
#include "weapons/ZuboObjectPool.h"

namespace fl {

namespace {

constexpr float kMarkLift = 0.025f;      // off the surface, so the mark is not inside it
// A fraction of full size: a bullet mark comes out between 0.75 and 1.25 times its normal size, a
// melee mark keeps exactly 1.
constexpr float kMarkScaleChange = 0.25f;
constexpr float kBulletMarkSpin = 50.0f;  // degrees either way about the surface normal
constexpr float kMeleeMarkSpin = 70.0f;
constexpr int kNoMarkLayer = 9;           // the player's own models and gear

// One matching tag or layer is enough to refuse a mark. Burst and sound do not ask this, so flesh
// or water still gets both without a mark.
bool takesNoMark(const GameObject& o) {
    for (const char* tag : {"NoHitMark", "PickUp", "Flesh", "Companion", "Usable", "Water"}) {
        if (o.compareTag(tag)) {
            return true;
        }
    }
    return o.layer() == kNoMarkLayer || o.layer() == kCharacterLayer;
}

// Gives the factor that cancels a parent's scale on one axis: 4 gives 0.25, -2 gives -0.5. A zero,
// nearly zero, infinite or NaN scale gives 1, so no division blows up the mark.
float inverseOr1(float scale) {
    return std::isfinite(scale) && std::abs(scale) > 1e-6f ? 1.0f / scale : 1.0f;
}

}  // namespace

// Ties each field name to its member. The caches, the last results and the random source are left
// out, as they are working state and not settings.
void WeaponEffects::describe(TypeBuilder<WeaponEffects>& t) {
    using W = WeaponEffects;
    t.field("dirtImpact", &W::dirtImpact)
        .field("metalImpact", &W::metalImpact)
        .field("woodImpact", &W::woodImpact)
        .field("waterImpact", &W::waterImpact)
        .field("glassImpact", &W::glassImpact)
        .field("fleshImpact", &W::fleshImpact)
        .field("stoneImpact", &W::stoneImpact)
        .field("explosion", &W::explosion)
        .field("npcTracerParticles", &W::npcTracerParticles)
        .field("playerTracerParticles", &W::playerTracerParticles)
        .field("dirtMarksID", &W::dirtMarksID)
        .field("metalMarksID", &W::metalMarksID)
        .field("woodMarksID", &W::woodMarksID)
        .field("glassMarksID", &W::glassMarksID)
        .field("stoneMarksID", &W::stoneMarksID)
        .field("dirtMarksMeleeID", &W::dirtMarksMeleeID)
        .field("metalMarksMeleeID", &W::metalMarksMeleeID)
        .field("woodMarksMeleeID", &W::woodMarksMeleeID)
        .field("defaultImpactSounds", &W::defaultImpactSounds)
        .field("metalImpactSounds", &W::metalImpactSounds)
        .field("woodImpactSounds", &W::woodImpactSounds)
        .field("waterImpactSounds", &W::waterImpactSounds)
        .field("glassImpactSounds", &W::glassImpactSounds)
        .field("fleshImpactSounds", &W::fleshImpactSounds)
        .field("stoneImpactSounds", &W::stoneImpactSounds)
        .field("defaultImpactSoundsMelee", &W::defaultImpactSoundsMelee)
        .field("metalImpactSoundsMelee", &W::metalImpactSoundsMelee)
        .field("woodImpactSoundsMelee", &W::woodImpactSoundsMelee)
        .field("fleshImpactSoundsMelee", &W::fleshImpactSoundsMelee)
        .field("stoneImpactSoundsMelee", &W::stoneImpactSoundsMelee)
        .field("tracerOffset", &W::tracerOffset)
        .field("tracerDist", &W::tracerDist)
        .field("tracerSwimDist", &W::tracerSwimDist);
}

// The first matching tag in the table wins, so the table's order decides if several could match.
// "Companion" counts as flesh, and an object with none of these tags is Other.
WeaponEffects::Surface WeaponEffects::surfaceOf(const GameObject& struck) {
    static constexpr std::pair<const char*, Surface> kTags[] = {
        {"Wood", Surface::Wood},   {"Flesh", Surface::Flesh}, {"Companion", Surface::Flesh},
        {"Glass", Surface::Glass}, {"Stone", Surface::Stone}, {"Metal", Surface::Metal},
        {"Water", Surface::Water}, {"Dirt", Surface::Dirt}};
    for (const auto& [tag, surface] : kTags) {
        if (struck.compareTag(tag)) {
            return surface;
        }
    }
    return Surface::Other;
}

// Gives null when there is no player slot, no weapon holder or no such component on the holder, so
// callers must check the result.
WeaponEffects* WeaponEffects::forPlayer() {
    const PlayerSlot* slot = PlayerSlot::get();
    const GameObject* holder = slot != nullptr ? slot->weaponHolder() : nullptr;
    return holder != nullptr ? holder->getComponent<WeaponEffects>() : nullptr;
}

void WeaponEffects::onStarted() {
    findBursts();
}

// Runs once, from onStarted() or from the first burst() if that comes earlier. An effect object
// assigned after that is not picked up.
void WeaponEffects::findBursts() {
    if (found_) {
        return;
    }
    found_ = true;
    // The order here must follow the Burst enum entry by entry, since the position in this list
    // becomes the index into bursts_. A swapped pair would show one surface's burst for another.
    const std::array<const Handle<GameObject>*, kBursts> objects = {
        &dirtImpact, &metalImpact, &woodImpact, &waterImpact, &glassImpact, &fleshImpact, &stoneImpact,
        &explosion,  &npcTracerParticles, &playerTracerParticles};
    for (std::size_t i = 0; i < objects.size(); ++i) {
        BurstObject& b = bursts_[i];
        b.object = *objects[i];
        if (const GameObject* o = b.object.get()) {
            for (ParticleEmitter* e : o->getComponentsInChildren<ParticleEmitter>(true)) {
                b.systems.emplace_back(e);
            }
        }
    }
}

WeaponEffects::BurstObject& WeaponEffects::burst(Burst which) {
    findBursts();
    return bursts_[which];
}

// The object is activated, placed and turned before its systems emit, so the burst starts from the
// new hit and not from the previous one. Each system sends out its own burst amount.
void WeaponEffects::emitAt(Burst which, const Vector3& at, const Vector3& up) {
    BurstObject& b = burst(which);
    GameObject* o = b.object.get();
    if (o == nullptr) {
        return;  // the scene gives this effect nothing to show
    }
    o->setActive(true);
    o->transform().setPosition(at);
    o->transform().setRotation(Quaternion::fromToRotation(Vector3::up(), up));
    for (const Handle<ParticleEmitter>& h : b.systems) {
        if (ParticleEmitter* e = h.get()) {
            e->emit(e->burst);
        }
    }
}

// effect.normal means different things by kind: for a tracer it is the direction of flight, for an
// impact or a mark it is the direction handed on as the surface normal.
void WeaponEffects::show(const ShotEffect& effect, const GameObject& weapon, ShotSound sound) {
    switch (effect.kind) {
        case ShotEffect::Kind::MuzzleFlash:
            if (MuzzleFlash* flash = flashOf(weapon)) {
                flash->flash();
            }
            break;
        case ShotEffect::Kind::Tracer: {
            // The sideways and upward offsets follow the weapon's axes, but the forward one
            // follows the shot. BulletTracers() adds tracerDist on top, so with the defaults the
            // tracer appears 0.6 + 3 = 3.6 along the shot.
            const Vector3 start = effect.point + weapon.transform().right() * tracerOffset.x +
                                  weapon.transform().up() * tracerOffset.y + effect.normal.normalized() * tracerOffset.z;
            BulletTracers(effect.normal, start, tracerDist, tracerSwimDist, true);
            break;
        }
        case ShotEffect::Kind::Impact:
            // Pellets take precedence: a weapon that is both multi-pellet and automatic plays at
            // 0.2, not 0.8. ImpactEffects() ignores this value for melee hits.
            playerShotVolume_ = sound.multiPellet ? 0.2f : sound.automatic ? 0.8f : 1.0f;
            ImpactEffects(effect.collider, effect.point, false, effect.melee, effect.normal);
            // Back to full, so that a direct call to ImpactEffects() does not inherit the volume
            // of the last weapon shown.
            playerShotVolume_ = 1.0f;
            break;
        case ShotEffect::Kind::BulletMark:
            BulletMarks(effect.collider, effect.point, effect.normal, effect.melee);
            break;
    }
}

// The flash of each weapon is looked up once, so a shot finds it without a search.
MuzzleFlash* WeaponEffects::flashOf(const GameObject& weapon) {
    for (auto& [owner, flash] : flashes_) {
        if (owner == &weapon) {
            return flash.get();
        }
    }
    // A weapon without a flash is stored too, with an empty handle, so it is not searched again on
    // every shot.
    flashes_.emplace_back(&weapon, Handle<MuzzleFlash>(weapon.getComponentInChildren<MuzzleFlash>(true)));
    return flashes_.back().second.get();
}

// The result only says whether there was a collider; it is true even when the scene has no burst
// object or clip for the surface.
bool WeaponEffects::ImpactEffects(const Collider* hitcol, const Vector3& hitPoint, bool NpcAttack, bool meleeAttack,
                                  const Vector3& rayNormal) {
    if (hitcol == nullptr) {
        return false;
    }
    const Surface s = surfaceOf(hitcol->gameObject());
    // Indexed by Surface, so it must keep that enum's order and length. The last entry gives Other
    // the metal burst.
    static constexpr Burst kBurstOf[] = {kWood, kFlesh, kGlass, kStone, kMetal, kWater, kDirt, kMetal};
    const Burst b = kBurstOf[static_cast<int>(s)];
    // Flesh, glass, water and Other keep their burst upright whatever the surface's angle. Other
    // therefore differs from Metal here, although both use the same object.
    const bool turned = s == Surface::Wood || s == Surface::Stone || s == Surface::Metal || s == Surface::Dirt;
    emitAt(b, hitPoint, turned ? rayNormal : Vector3::up());
    impactObj_ = burst(b).object;
    // Soldiers' shots and blows play at full volume, the player's shots as their weapon sounds.
    hitVolumeAmt_ = NpcAttack || meleeAttack ? 1.0f : playerShotVolume_;
    playImpactSound(s, meleeAttack, hitPoint);
    return true;
}

// Glass and water have one list for shots and blows alike, and dirt shares the default lists with
// Other. The reference points into this component, so it is valid only as long as the component
// is.
const std::vector<std::string>& WeaponEffects::clipsFor(Surface s, bool melee) const {
    switch (s) {
        case Surface::Wood: return melee ? woodImpactSoundsMelee : woodImpactSounds;
        case Surface::Flesh: return melee ? fleshImpactSoundsMelee : fleshImpactSounds;
        case Surface::Glass: return glassImpactSounds;
        case Surface::Stone: return melee ? stoneImpactSoundsMelee : stoneImpactSounds;
        case Surface::Metal: return melee ? metalImpactSoundsMelee : metalImpactSounds;
        case Surface::Water: return waterImpactSounds;
        case Surface::Dirt:
        case Surface::Other: break;
    }
    return melee ? defaultImpactSoundsMelee : defaultImpactSounds;
}

void WeaponEffects::playImpactSound(Surface s, bool melee, const Vector3& at) {
    const std::vector<std::string>& clips = clipsFor(s, melee);
    // With no clip listed the last one plays again, as with a list whose first entry is unset.
    if (!clips.empty() && !clips.front().empty()) {
        // Only the first entry was tested, so a blank later entry can be drawn and leaves this hit
        // silent. The index relies on range() excluding its upper bound.
        hitSound_ = clips[static_cast<std::size_t>(random_.range(0, static_cast<int>(clips.size())))];
    }
    if (!hitSound_.empty()) {
        PlayAudioAtPos::PlayClipAt(engine().world(), hitSound_, at, hitVolumeAmt_, 1.0f, 1.0f, 1.0f, 500.0f);
    }
}

const std::vector<int>& WeaponEffects::marksFor(Surface s, bool melee) const {
    switch (s) {
        case Surface::Dirt: return melee ? dirtMarksMeleeID : dirtMarksID;
        case Surface::Metal: return melee ? metalMarksMeleeID : metalMarksID;
        case Surface::Wood: return melee ? woodMarksMeleeID : woodMarksID;
        case Surface::Glass: return glassMarksID;
        // After the refusals in BulletMarks(), only Stone and Other arrive here. Their melee blows
        // borrow the glass marks, as there is no melee list for them.
        default: return melee ? glassMarksID : stoneMarksID;
    }
}

void WeaponEffects::BulletMarks(const Collider* hitcol, const Vector3& hitPoint, const Vector3& hitNormal,
                                bool meleeAttack) {
    if (hitcol == nullptr || takesNoMark(hitcol->gameObject())) {
        return;
    }
    const std::vector<int>& marks = marksFor(surfaceOf(hitcol->gameObject()), meleeAttack);
    ZuboObjectPool* pool = ZuboObjectPool::instance();
    if (marks.empty() || pool == nullptr) {
        // One flag covers both causes and every surface, so only the first failure is logged and
        // names just the object struck then.
        if (!loggedNoPool_) {
            engine().log().warning("WeaponEffects: no pool or no marks for " + hitcol->gameObject().name() +
                                   "; shots leave no marks there");
            loggedNoPool_ = true;
        }
        return;
    }
    markObjID_ = marks[static_cast<std::size_t>(random_.range(0, static_cast<int>(marks.size())))];
    // A missing normal falls back to straight up, since a zero vector has no direction to turn the
    // mark to.
    const Vector3 normal = hitNormal.sqrLength() > 1e-12f ? hitNormal.normalized() : Vector3::up();
    const float spin = meleeAttack ? kMeleeMarkSpin : kBulletMarkSpin;
    // The right-hand turn applies first: the mark spins about its own up axis, then that axis is
    // tilted onto the normal. Spinning therefore never tips the mark out of the surface.
    const Quaternion facing =
        Quaternion::fromToRotation(Vector3::up(), normal) * Quaternion::angleAxis(random_.range(-spin, spin), Vector3::up());
    GameObject* mark = pool->SpawnPooledObj(markObjID_, hitPoint + normal * kMarkLift, facing);
    if (mark == nullptr) {
        return;
    }
    Transform& host = hitcol->gameObject().transform();
    // As a child the mark follows a moving host, but it also takes on the host's scale, which the
    // next step cancels per axis. On a host scaled 2 with a change of 1.2, the local scale is 0.5
    // * 1.2 = 0.6, which shows as 1.2.
    mark->transform().setParent(&host);
    const Vector3 hostScale = host.lossyScale();
    const float change = meleeAttack ? 1.0f : 1.0f + random_.range(-kMarkScaleChange, kMarkScaleChange);
    mark->transform().setLocalScale(
        Vector3{inverseOr1(hostScale.x), inverseOr1(hostScale.y), inverseOr1(hostScale.z)} * change);
    // The picture is the mark's first child.
    if (const Transform* first = mark->transform().child(0)) {
        if (FadeOutDecals* decal = first->gameObject().getComponent<FadeOutDecals>()) {
            decal->InitializeDecal(markObjID_);
        }
    }
    lastMark_ = Handle<GameObject>(mark);
}

void WeaponEffects::BulletTracers(const Vector3& direction, const Vector3& position, float tracerDistance,
                                  float tracerDistSwim, bool isPlayer) {
    // A NaN length passes the first comparison because every comparison with NaN is false, so the
    // finite test is needed to stop it before it reaches the object's position.
    if (direction.sqrLength() < 1e-12f || !std::isfinite(direction.sqrLength())) {
        return;
    }
    const Vector3 along = direction.normalized();
    (void)tracerDistSwim;  // no scene of ours puts the camera under water
    // The direction is passed as the up axis, so tracer particle objects must be built to fire
    // along their own up.
    emitAt(isPlayer ? kPlayerTracer : kNpcTracer, position + along * tracerDistance, along);
}

void WeaponEffects::ExplosionEffect(const Vector3& position) {
    emitAt(kExplosion, position, Vector3::up());
}

}  // namespace fl
