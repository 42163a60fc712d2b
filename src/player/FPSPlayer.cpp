/*
 * Runs the player's condition and the actions tied to it: health, hunger, thirst, death and
 * respawn, zoom, the use button, crosshair, hit marker and slow motion. Input arrives through
 * takeControls and movement state through exchangeBody; update then works on those stored values
 * in a fixed order. Damage and healing change hitPoints and redraw the bar and numbers, and a fall
 * below 1 leads to Die. In Versus with time left, Die schedules LoadingScreenActive, which revives
 * the player and in turn schedules LoadingScreenDeactive. FailFlag and died_ span that sequence so
 * that one death is handled once.
 */
#include "player/FPSPlayer.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "core/GameConfiguration.h"
#include "core/GameMode.h"
#include "core/HitRouting.h"
#include "core/MissionEvents.h"
#include "core/WeaponControl.h"
#include "platform/Engine.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/render/Camera.h"
#include "platform/services/Log.h"
#include "platform/services/Random.h"
#include "platform/time/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/world/GameObject.h"
#include "platform/world/World.h"
#include "player/CameraControl.h"
#include "player/HealthText.h"
#include "player/HungerText.h"
#include "player/LevelLoadFade.h"
#include "player/PainFade.h"
#include "player/SmoothMouseLook.h"
#include "player/ThirstText.h"

namespace fl {

namespace {

// Read by play before each sound; a missing entry counts as 1, which means sound is on.
constexpr const char* kSoundOnKey = "isSoundON";
constexpr Color kRed{1.0f, 0.0f, 0.0f, 1.0f};
constexpr Color kYellow{1.0f, 0.92f, 0.016f, 1.0f};
constexpr Color kGreen{0.0f, 1.0f, 0.0f, 1.0f};
constexpr Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
// Appended to the unlock key in applyHealthTalent to pick the talent that raises health.
constexpr int kTalentIndex = 0;
// Layer pairs that never collide: the player's own rig, weapons and the soldiers' parts.
constexpr int kIgnoredLayers[][2] = {{11, 12}, {12, 12}, {8, 2}, {8, 13}, {8, 12}, {8, 11}, {8, 10}};

// Red at a quarter of the maximum or less, yellow at 40 % or less: where the bar shows it, whatever the
// maximum (25 and 40 hit points of the usual 100).
Color healthColour(float hitPoints, float maximum, Color own) {
    // A maximum of zero gives a share of 0 and so red, without dividing by zero. With a maximum of
    // 120, 30 points are a share of 0.25 and red, 45 are 0.375 and yellow, and 60 keep the text's
    // own colour.
    const float share = maximum > 0.0f ? hitPoints / maximum : 0.0f;
    return share <= 0.25f ? kRed : (share <= 0.4f ? kYellow : own);
}

// Under the default rounding mode a half goes to the even neighbour: 2.5 becomes 2 and 3.5 becomes
// 4.
float roundHalfEven(float value) {
    return std::nearbyint(value);
}

// An empty handle is skipped, so callers may pass interface objects that a scene does not have.
void setActive(const Handle<GameObject>& object, bool active) {
    if (GameObject* o = object.get()) {
        o->setActive(active);
    }
}

template <class T>
void setNumber(const Handle<T>& text, float value) {
    if (T* t = text.get()) {
        t->display(value);
    }
}

}  // namespace

// The strings are the outside names of the members and need not match them: "HealthText" is bound
// to healthText. The two loading screen methods are also started by name through invoke, so their
// strings here and there have to agree.
void FPSPlayer::describe(TypeBuilder<FPSPlayer>& t) {
    t.field("hitPoints", &FPSPlayer::hitPoints)
        .field("maximumHitPoints", &FPSPlayer::maximumHitPoints)
        .field("invulnerable", &FPSPlayer::invulnerable)
        .field("showHpUnderZero", &FPSPlayer::showHpUnderZero)
        .field("regenerateHealth", &FPSPlayer::regenerateHealth)
        .field("maxRegenHealth", &FPSPlayer::maxRegenHealth)
        .field("healthRegenDelay", &FPSPlayer::healthRegenDelay)
        .field("healthRegenRate", &FPSPlayer::healthRegenRate)
        .field("usePlayerHunger", &FPSPlayer::usePlayerHunger)
        .field("maxHungerPoints", &FPSPlayer::maxHungerPoints)
        .field("hungerInterval", &FPSPlayer::hungerInterval)
        .field("starveInterval", &FPSPlayer::starveInterval)
        .field("starveDmgAmt", &FPSPlayer::starveDmgAmt)
        .field("usePlayerThirst", &FPSPlayer::usePlayerThirst)
        .field("maxThirstPoints", &FPSPlayer::maxThirstPoints)
        .field("thirstInterval", &FPSPlayer::thirstInterval)
        .field("thirstDmgInterval", &FPSPlayer::thirstDmgInterval)
        .field("thirstDmgAmt", &FPSPlayer::thirstDmgAmt)
        .field("PainColor", &FPSPlayer::PainColor)
        .field("painScreenKickAmt", &FPSPlayer::painScreenKickAmt)
        .field("painLittle", &FPSPlayer::painLittle)
        .field("painBig", &FPSPlayer::painBig)
        .field("painDrown", &FPSPlayer::painDrown)
        .field("die", &FPSPlayer::die)
        .field("dieDrown", &FPSPlayer::dieDrown)
        .field("enterBulletTimeFx", &FPSPlayer::enterBulletTimeFx)
        .field("exitBulletTimeFx", &FPSPlayer::exitBulletTimeFx)
        .field("hitMarker", &FPSPlayer::hitMarker)
        .field("jumpfx", &FPSPlayer::jumpfx)
        .field("gasp", &FPSPlayer::gasp)
        .field("catchBreath", &FPSPlayer::catchBreath)
        .field("zoomMode", &FPSPlayer::zoomMode)
        .field("dzAiming", &FPSPlayer::dzAiming)
        .field("raycastCrosshair", &FPSPlayer::raycastCrosshair)
        .field("rayMask", &FPSPlayer::rayMask)
        .field("reachDistance", &FPSPlayer::reachDistance)
        .field("hitmarkerColor", &FPSPlayer::hitmarkerColor)
        .field("AutoFireBtn", &FPSPlayer::AutoFireBtn)
        .field("autoFireBtnParent", &FPSPlayer::autoFireBtnParent)
        .field("Onbtn", &FPSPlayer::Onbtn)
        .field("OffBtn", &FPSPlayer::OffBtn)
        .field("allowBulletTime", &FPSPlayer::allowBulletTime)
        .field("bulletTimeSpeed", &FPSPlayer::bulletTimeSpeed)
        .field("sloMoMoveSpeed", &FPSPlayer::sloMoMoveSpeed)
        .field("showHealth", &FPSPlayer::showHealth)
        .field("showHelpText", &FPSPlayer::showHelpText)
        .field("newHealthBarFillImage", &FPSPlayer::newHealthBarFillImage)
        .field("HealthText", &FPSPlayer::healthText)
        .field("HealthText2", &FPSPlayer::healthText2)
        .field("HungerText", &FPSPlayer::hungerText)
        .field("HungerText2", &FPSPlayer::hungerText2)
        .field("ThirstText", &FPSPlayer::thirstText)
        .field("ThirstText2", &FPSPlayer::thirstText2)
        .field("healthUiObj", &FPSPlayer::healthUiObj)
        .field("hungerUiObj", &FPSPlayer::hungerUiObj)
        .field("thirstUiObj", &FPSPlayer::thirstUiObj)
        .field("helpGuiObj", &FPSPlayer::helpGuiObj)
        .field("painFadeComponent", &FPSPlayer::painFadeComponent)
        .field("levelLoadFadeRef", &FPSPlayer::levelLoadFadeRef)
        .field("crosshairObj", &FPSPlayer::crosshairObj)
        .field("hitmarkerObj", &FPSPlayer::hitmarkerObj)
        .field("cameraObj", &FPSPlayer::cameraObj)
        .field("weaponObj", &FPSPlayer::weaponObj)
        .method("Die", &FPSPlayer::Die)
        .method("LoadingScreenActive", &FPSPlayer::LoadingScreenActive)
        .method("LoadingScreenDeactive", &FPSPlayer::LoadingScreenDeactive)
        .method("UpdateHitTime", &FPSPlayer::UpdateHitTime)
        .method("ActivateBulletTime", &FPSPlayer::ActivateBulletTime)
        .method("RestartMap", &FPSPlayer::RestartMap)
        .method("AutoFire", &FPSPlayer::AutoFire)
        .method("UpdateReticle", &FPSPlayer::UpdateReticle);
}

// Levels 1 to 4 give 15, 30, 45 and 60 points; a level outside that range gives nothing.
float FPSPlayer::healthTalentBonus(int level) {
    return level >= 1 && level <= 4 ? 15.0f * static_cast<float>(level) : 0.0f;
}

// The result is the longest press, in seconds, after which letting go still leaves the zoom on.
// Hold ends the zoom after any measurable press, Toggle in practice never ends it on release, and
// Both tells a tap from a hold at 0.4.
float FPSPlayer::zoomDelayFor(ZoomMode mode) {
    switch (mode) {
        case ZoomMode::Hold:
            return 0.0f;
        case ZoomMode::Toggle:
            return 999.0f;
        case ZoomMode::Both:
            break;
    }
    return 0.4f;
}

// Pushes small draws out to 50 degrees so that a kick on an axis is noticeable: 12 becomes 50, -3
// becomes -50, while -70 stays. A draw of 0 is kept and leaves that axis still.
int FPSPlayer::kickAngle(int drawn) {
    if (drawn >= 1 && drawn <= 49) {
        return 50;
    }
    if (drawn >= -49 && drawn <= -1) {
        return -50;
    }
    return drawn;
}

// Shows the saved auto-fire choice before the first frame. AutoFire uses the same pictures and
// colours when the choice changes, so the two have to stay in step.
void FPSPlayer::onCreated() {
    TurnAutoFire = GameConfiguration::GetAutoFirePref() == 1;
    if (Image* button = AutoFireBtn.get()) {
        button->picture = TurnAutoFire ? Onbtn : OffBtn;
    }
    if (Image* frame = autoFireBtnParent.get()) {
        frame->color = TurnAutoFire ? kGreen : kWhite;
    }
}

void FPSPlayer::onStarted() {
    // The mission's outcome controller decides the mode's health before the talent adds to it.
    if (const auto health = MissionEvents::get().playerStartHealth()) {
        // Both values are overwritten, so this has to come before applyHealthTalent or the
        // talent's bonus would be lost.
        hitPoints = maximumHitPoints = *health;
    }
    applyHealthTalent();
    FailFlag = true;
    findRig();
    if (PainFade* fade = painFadeComponent.get()) {
        // The overlay's own colour replaces the configured PainColor and becomes the base tint for
        // later flashes. It is read before the overlay is switched off; painFlash and starve
        // switch it on again.
        if (const Image* overlay = fade->gameObject().getComponent<Image>()) {
            PainColor = overlay->color;
        }
        fade->gameObject().setActive(false);
    }
    Time& time = engine().time();
    // A new scene starts at normal speed even if the last one ended slowed or stopped. The fixed
    // step remembered next is the base that updateBulletTime scales.
    time.setTimeScale(1.0f);
    initialFixedTime = time.fixedDeltaTime();
    // The two times start eight seconds apart; updateUse compares this gap with kTapTime.
    usePressTime = 0.0;
    useReleaseTime = -8.0;
    for (const auto& pair : kIgnoredLayers) {
        engine().physics().setLayerCollision(pair[0], pair[1], false);
    }
    if (LevelLoadFade* fade = levelLoadFadeRef.get()) {
        fade->FadeAndLoadLevel(Color{0.0f, 0.0f, 0.0f, 1.0f}, kLevelFadeIn, true);
    }
    setActive(helpGuiObj, showHelpText);
    setActive(hitmarkerObj, false);
    showVitals();
    setActive(healthUiObj, showHealth);
    setActive(hungerUiObj, usePlayerHunger);
    setActive(thirstUiObj, usePlayerThirst);
}

// Adds the bonus to the current and the maximum health alike, so a full player stays full: 100 of
// 100 at level 2 becomes 130 of 130. Only a stored value of exactly 1 counts as unlocked. Each
// call adds the bonus again, so it belongs in the start sequence alone.
void FPSPlayer::applyHealthTalent() {
    const std::string unlocked = GameConfiguration::KEY_ITEM_UNLOCKED + std::to_string(kTalentIndex);
    if (GameConfiguration::GetIntegerKeyValue(unlocked, 0) != 1) {
        return;
    }
    healthLvl = GameConfiguration::GetIntegerKeyValue(unlocked + GameConfiguration::KEY_ITEM_LVL_NUMBER, 0);
    engine().log().info("healthh Lvl : " + std::to_string(healthLvl));
    const float bonus = healthTalentBonus(healthLvl);
    hitPoints += bonus;
    maximumHitPoints += bonus;
}

// The order of the audio sources on the object matters: the first plays the general sounds, the
// second the hit marker. With a single source, hitmarkfx stays as it was and play skips it if it
// is empty.
void FPSPlayer::findRig() {
    const std::vector<AudioSource*> sources = gameObject().getComponents<AudioSource>();
    if (!sources.empty()) {
        otherfx = Handle<AudioSource>(sources[0]);
    }
    if (sources.size() > 1) {
        hitmarkfx = Handle<AudioSource>(sources[1]);
    }
    if (!cameraObj) {
        if (Camera* camera = gameObject().getComponentInChildren<Camera>(true)) {
            cameraObj = Handle<GameObject>(&camera->gameObject());
        }
    }
    if (!mouseLook) {
        mouseLook = Handle<SmoothMouseLook>(gameObject().getComponentInChildren<SmoothMouseLook>(true));
    }
    // A camera rig of its own, apart from the body: found through the main camera.
    if (const CameraControl* main = CameraControl::main();
        main != nullptr && main->playerObject() == &gameObject()) {
        // Fills only what is still empty, so a camera that was assigned or found among the
        // children takes precedence over the main camera.
        if (!cameraObj) {
            cameraObj = Handle<GameObject>(&main->gameObject());
        }
        if (const Transform* rig = main->transform().parent(); rig != nullptr && !mouseLook) {
            mouseLook = Handle<SmoothMouseLook>(rig->gameObject().getComponent<SmoothMouseLook>());
        }
    }
}

// Searches the holder anew on each call, so the result follows weapon switches; null when there is
// no holder or it has no weapon component.
WeaponControl* FPSPlayer::currentWeapon() {
    const GameObject* holder = weaponObj.get();
    return holder ? holder->getComponentInChildren<WeaponControl>() : nullptr;
}

void FPSPlayer::playSound(Sound sound) {
    play(otherfx, sound == Sound::Jump ? jumpfx : (sound == Sound::Gasp ? gasp : catchBreath));
}

// Stores button states for the next update. These are levels and not events; the methods that need
// the moment of a press keep the previous state themselves.
void FPSPlayer::takeControls(bool zoomHold, bool useHold, bool bulletTimePress) {
    controls.zoomHold = zoomHold;
    controls.useHold = useHold;
    controls.bulletTimePress = bulletTimePress;
}

// Works in both directions: the first four values come in from the body, the last two go back to
// it. This is how slow motion and a cancelled sprint reach the movement code.
void FPSPlayer::exchangeBody(BodyState& state) {
    body.holdingBreath = state.holdingBreath;
    body.drowning = state.drowning;
    body.proneMove = state.proneMove;
    body.hideWeapon = state.hideWeapon;
    state.moveSpeedMult = body.moveSpeedMult;
    state.cancelSprint = body.cancelSprint;
}

// The bar, both numbers and the colour follow the hit points.
void FPSPlayer::showVitals() {
    // With a maximum of zero or less there is no meaningful fraction, so the bar keeps its last
    // fill.
    if (Image* bar = newHealthBarFillImage.get(); bar != nullptr && maximumHitPoints > 0.0f) {
        bar->setFillAmount(hitPoints / maximumHitPoints);
    }
    const float shown = roundHalfEven(hitPoints);
    setNumber(healthText, shown);
    setNumber(healthText2, shown);
    // Only the first number is tinted. The colour is chosen from the exact hit points, not from
    // the rounded figure on screen.
    if (HealthText* number = healthText.get()) {
        if (Text* text = number->gameObject().getComponent<Text>()) {
            text->color = healthColour(hitPoints, maximumHitPoints, number->baseColour());
        }
    }
}

// Stays silent without a source, without a clip or with sound switched off. The setting is read
// each time, so a change applies from the next sound on.
void FPSPlayer::play(const Handle<AudioSource>& source, const std::string& clip, float volume) const {
    AudioSource* s = source.get();
    if (s != nullptr && !clip.empty() && GameConfiguration::GetIntegerKeyValue(kSoundOnKey, 1) == 1) {
        s->playOneShot(clip, volume);
    }
}

// Takes one hit through blocking, health, feedback and death, in that order. tryBlock lowers
// damage through its reference, so the health loss, sound and camera kick that follow all use the
// reduced amount.
void FPSPlayer::ApplyDamage(float damage, const GameObject* attacker, bool isMeleeAttack) {
    // A NaN would spread into the hit points, the bar and the camera, and later comparisons with
    // it would all be false.
    if (!std::isfinite(damage)) {
        engine().log().warning(gameObject().name() + ": damage that is not a number is ignored");
        return;
    }
    // A player below 1 is already dead, so more hits cause no feedback and no second Die. The
    // remainder is set to 0 unless values under zero are meant to be shown.
    if (hitPoints < 1.0f) {
        if (!showHpUnderZero) {
            hitPoints = 0.0f;
        }
        return;
    }
    blockState = tryBlock(damage, attacker, isMeleeAttack);
    // Restarts the wait before regeneration, even for a hit that was blocked or did no harm.
    timeLastDamaged = engine().time().timeSinceSceneLoad();
    // Invulnerability stops only the loss of health; the flash, sound and kick still follow.
    if (!invulnerable) {
        hitPoints -= damage;
    }
    showVitals();
    if (!blockState) {
        painFlash();
    }
    painSound(damage);
    cameraKick(damage);
    // Has to come after the sound and the kick, which both read blockState. When a hit breaks the
    // guard, a blockState left true also forbids zooming in updateZoom until the zoom button is
    // let go; otherwise it is cleared so the guard can stay up.
    if (weapon.armed && weapon.zoomIsBlock) {
        if (weapon.hitCancelsBlock) {
            endZoom();
        } else {
            blockState = false;
        }
    }
    if (hitPoints < 1.0f) {
        Die();
    }
}

// Blocking needs a known attacker, a raised weapon that guards by zooming, and no shot or swing
// still within its fireRate. Damage is changed only when the result is true.
bool FPSPlayer::tryBlock(float& damage, const GameObject* attacker, bool isMeleeAttack) {
    const double now = engine().time().timeSinceSceneLoad();
    if (attacker == nullptr || !weapon.armed || !weapon.zoomIsBlock || weapon.blockDefenseAmt <= 0.0f ||
        !zoomed || (weapon.onlyBlockMelee && !isMeleeAttack) ||
        weapon.shootStartTime + weapon.fireRate >= now) {
        return false;
    }
    const Vector3 toAttacker = (attacker->transform().position() - transform().position()).normalized();
    // Despite its name this is a cosine: 1 straight ahead, 0 at the side, -1 behind. A
    // blockCoverage of 0.5 therefore blocks attackers within 60 degrees of the facing direction.
    blockAngle = toAttacker.dot(transform().forward());
    if (blockAngle <= weapon.blockCoverage) {
        return false;
    }
    play(otherfx, weapon.blockSound);
    // With blockDefenseAmt at 0.75, a hit of 20 gets through as 5.
    damage *= 1.0f - weapon.blockDefenseAmt;
    return true;
}

void FPSPlayer::painFlash() {
    PainFade* fade = painFadeComponent.get();
    if (fade == nullptr) {
        return;
    }
    // The random extra opacity goes on a copy, so PainColor does not grow stronger from hit to
    // hit.
    painFadeColor = PainColor;
    painFadeColor.a += engine().random().range(0.0f, 0.1f);
    fade->gameObject().setActive(true);
    fade->FadeIn(painFadeColor, kPainFadeLength);
}

// gotHitTimer is the earliest moment for the next pain sound, which keeps rapid hits from piling
// up sounds. It runs after the health was reduced, so the test against kBigPainBelow sees what is
// left.
void FPSPlayer::painSound(float damage) {
    const double now = engine().time().timeSinceSceneLoad();
    if (now <= gotHitTimer) {
        return;
    }
    if (body.holdingBreath) {
        play(otherfx, painDrown);
    } else if (!blockState && !painLittle.empty() && !painBig.empty()) {
        play(otherfx, damage > kBigPainDamage || hitPoints < kBigPainBelow ? painBig : painLittle);
    } else {
        // Leaves the timer alone, so a hit without a sound does not delay the sound of the next
        // one.
        return;
    }
    gotHitTimer = now + engine().random().range(0.5f, 0.75f);
}

// Turns the view a small part of the way towards a randomly tilted target. The part grows with
// damage and shrinks as painScreenKickAmt grows: damage 20 with an amount of 40 gives 20 / 400 =
// 0.05, about 3 degrees of a 60 degree tilt.
void FPSPlayer::cameraKick(float damage) {
    GameObject* camera = cameraObj.get();
    if (camera == nullptr) {
        return;
    }
    Random& random = engine().random();
    const int pitch = kickAngle(random.range(-100, 100));
    const int yaw = kickAngle(random.range(-100, 100));
    Transform& view = camera->transform();
    const Vector3 euler = view.localEulerAngles();
    const Quaternion target = Quaternion::fromEuler(
        {euler.x - static_cast<float>(pitch), euler.y - static_cast<float>(yaw), euler.z});
    float factor = painScreenKickAmt > 0.0f ? damage / (painScreenKickAmt * 10.0f) : 0.0f;
    // Aiming cuts the kick to a third, but not for a weapon whose zoom is a guard.
    if (zoomed && !(weapon.armed && weapon.zoomIsBlock)) {
        factor /= 3.0f;
    }
    // Comes last so that a blocked hit gives the same slight nudge whatever its damage or the
    // zoom. The clamp below then limits any kick to 15 % of the way.
    if (blockState) {
        factor = 0.025f;
    }
    view.setLocalRotation(Quaternion::slerp(view.localRotation(), target, std::clamp(factor, 0.0f, 0.15f)));
}

// Accepts a hit as a list of exactly a float, an attacker pointer and a bool, in that order; extra
// entries are ignored. Each entry is examined only if the one before it matched, so a non-null
// melee proves all three. An integer amount does not match, and false means no damage was applied.
bool FPSPlayer::ApplyDamageEmerald(const std::vector<DamageValue>& damageArray) {
    const float* damage = damageArray.size() >= 3 ? std::get_if<float>(&damageArray[0]) : nullptr;
    const GameObject* const* attacker = damage ? std::get_if<const GameObject*>(&damageArray[1]) : nullptr;
    const bool* melee = attacker ? std::get_if<bool>(&damageArray[2]) : nullptr;
    if (melee == nullptr) {
        engine().log().error(gameObject().name() +
                             ": a damage array is an amount, an attacker (or none) and a melee flag");
        return false;
    }
    ApplyDamage(*damage, *attacker, *melee);
    return true;
}

// Healing stops at the maximum and does not revive a player below 1. A negative amount from hunger
// or thirst is taken off directly, and the caller checks for death; any other negative amount
// becomes an ordinary hit without an attacker, which cannot be blocked.
void FPSPlayer::HealPlayer(float healAmt, bool isHungryThirsty) {
    if (!std::isfinite(healAmt)) {
        engine().log().warning(gameObject().name() + ": healing that is not a number is ignored");
        return;
    }
    if (hitPoints < 1.0f) {
        return;
    }
    if (hitPoints + healAmt > maximumHitPoints) {
        hitPoints = maximumHitPoints;
    } else if (healAmt >= 0.0f || isHungryThirsty) {
        hitPoints += healAmt;
    } else {
        ApplyDamage(-healAmt, nullptr, false);
    }
    engine().log().info("Health FUll UI Update:" + std::to_string(static_cast<int>(hitPoints)));
    showVitals();
}

namespace {

// Here a high value is bad, and the limits are plain points and not shares of the maximum: 65
// keeps the text's own colour, 70 is yellow and 90 is red.
Color needsColour(float points, Color own) {
    return points <= 65.0f ? own : (points <= 85.0f ? kYellow : kRed);
}

template <class T>
void showNeed(const Handle<T>& first, const Handle<T>& second, float points) {
    const float shown = std::nearbyint(points);
    setNumber(first, shown);
    setNumber(second, shown);
    if (T* number = first.get()) {
        if (Text* text = number->gameObject().template getComponent<Text>()) {
            text->color = needsColour(points, number->baseColour());
        }
    }
}

}  // namespace

// A positive amount makes the player hungrier, a negative one feeds them. Every accepted change
// restarts the interval, so eating also puts off the next automatic point by a full
// hungerInterval.
void FPSPlayer::UpdateHunger(float hungerAmt) {
    if (hitPoints < 1.0f || !std::isfinite(hungerAmt)) {
        return;
    }
    // The clamp lands exactly on the maximum, which the equality test in regenerateAndNeeds
    // depends on.
    hungerPoints = std::max(0.0f, std::min(hungerPoints + hungerAmt, maxHungerPoints));
    showNeed(hungerText, hungerText2, hungerPoints);
    lastHungerTime = engine().time().timeSinceSceneLoad();
}

// Follows the same rules as UpdateHunger, with its own points and its own clock.
void FPSPlayer::UpdateThirst(float thirstAmt) {
    if (hitPoints < 1.0f || !std::isfinite(thirstAmt)) {
        return;
    }
    thirstPoints = std::max(0.0f, std::min(thirstPoints + thirstAmt, maxThirstPoints));
    showNeed(thirstText, thirstText2, thirstPoints);
    lastThirstTime = engine().time().timeSinceSceneLoad();
}

// The order matters. zoomDelay must be current before updateZoom, starvation comes before
// checkDeath so that it counts in the same frame, and updateCrosshair reads the FailFlag and zoom
// state settled by the earlier steps.
void FPSPlayer::update() {
    zoomDelay = zoomDelayFor(zoomMode);
    regenerateAndNeeds();
    checkDeath();
    updateHitMarker();
    updateZoom();
    updateCrosshair();
    updateUse();
    updateBulletTime();
}

void FPSPlayer::regenerateAndNeeds() {
    const double now = engine().time().timeSinceSceneLoad();
    // The rate is in points per second, hence the frame time. Starvation also sets
    // timeLastDamaged, so it holds regeneration back just as a hit does.
    if (regenerateHealth && hitPoints < maxRegenHealth && timeLastDamaged + healthRegenDelay < now) {
        HealPlayer(healthRegenRate * engine().time().deltaTime());
    }
    if (usePlayerHunger) {
        if (lastHungerTime + hungerInterval < now) {
            UpdateHunger(1.0f);
        }
        // Harm begins only at the full maximum and then repeats once per starveInterval, timed
        // apart from the growth of hunger.
        if (hungerPoints == maxHungerPoints && lastStarveTime + starveInterval < now && hitPoints > 0.0f) {
            starve(false);
        }
    }
    if (usePlayerThirst) {
        if (lastThirstTime + thirstInterval < now) {
            UpdateThirst(1.0f);
        }
        if (thirstPoints == maxThirstPoints && lastThirstDmgTime + thirstDmgInterval < now &&
            hitPoints > 0.0f) {
            starve(true);
        }
    }
}

// One starvation or dehydration hit. Only the hit that takes the player below 1 kills: a player left
// between 0 and 1 is not killed again at every later hit.
void FPSPlayer::starve(bool thirst) {
    // Has to be read before the health changes, or the step across 1 could not be recognised.
    const bool wasAlive = hitPoints >= 1.0f;
    // The amount is added as it stands, so it must be negative to hurt: -5 takes five points. The
    // true flag keeps it out of ApplyDamage, with its sound, kick and own call to Die.
    HealPlayer(thirst ? thirstDmgAmt : starveDmgAmt, true);
    if (PainFade* fade = painFadeComponent.get()) {
        fade->gameObject().setActive(true);
        fade->FadeIn(PainColor, kPainFadeLength);
    }
    if (wasAlive && hitPoints < 1.0f) {
        Die();
    }
    const double now = engine().time().timeSinceSceneLoad();
    timeLastDamaged = now;
    (thirst ? lastThirstDmgTime : lastStarveTime) = now;
}

// FailFlag lets this fire once per life; LoadingScreenDeactive sets it again after a respawn. In
// Missions the outcome is handed to MissionEvents, in other modes Die runs unless a hit has
// already called it.
void FPSPlayer::checkDeath() {
    if (!FailFlag || hitPoints > 1.0f) {
        return;
    }
    crosshairEnabled = false;
    FailFlag = false;
    if (GameConfiguration::GetGameMode() == GameMode::Missions) {
        MissionEvents::get().playerKilled();
    } else if (!died_) {
        // At exactly 1 hit point the check fires without damage having reached Die: respawn anyway.
        Die();
    }
}

// Sets died_ first so that checkDeath does not call it again and schedule a second respawn. With
// time left in Versus it only schedules the respawn; otherwise the death is final and slow motion
// ends, the death sound plays and the body stops.
void FPSPlayer::Die() {
    died_ = true;
    if (GameConfiguration::GetGameMode() == GameMode::Versus && MissionEvents::get().clockLeft()) {
        invoke("LoadingScreenActive", kRespawnDelay);
        return;
    }
    bulletTimeActive = false;
    play(otherfx, body.drowning ? dieDrown : die);
    stopBody();
}

void FPSPlayer::stopBody() {
    body.inputX = 0.0f;
    body.inputY = 0.0f;
    body.cancelSprint = true;
}

// Brings the player back while the respawn screen is shown. FailFlag stays as the death left it
// until LoadingScreenDeactive, so checkDeath rests in the meantime if it has already fired.
void FPSPlayer::LoadingScreenActive() {
    MissionEvents& mission = MissionEvents::get();
    mission.respawnShown(true);
    selectedWeapon = GameConfiguration::GetIntegerKeyValue(GameConfiguration::kSelectedGunKey, 0);
    if (GameObject* weapons = weaponObj.get()) {
        weapons->sendMessage("SelectWeapon", selectedWeapon);
    }
    if (SmoothMouseLook* look = mouseLook.get()) {
        look->setEnabled(true);
    }
    hitPoints = kRespawnHitPoints;
    showVitals();
    // Follows showVitals on purpose: that call sets the true fraction, and this one shows a full
    // bar even when a talent put the maximum above kRespawnHitPoints.
    if (Image* bar = newHealthBarFillImage.get()) {
        bar->setFillAmount(1.0f);
    }
    mission.playerRespawned();
    body.inputX = 1.0f;
    body.inputY = 1.0f;
    body.cancelSprint = false;
    invoke("LoadingScreenDeactive", kRespawnShowTime);
}

// Ends the respawn and arms death handling again: died_ and FailFlag have to return together for
// the next death to be handled in full.
void FPSPlayer::LoadingScreenDeactive() {
    MissionEvents::get().respawnShown(false);
    died_ = false;
    crosshairEnabled = true;
    FailFlag = true;
}

// Only ever raises the two values: with 80 of 100, a level of 50 changes neither, and a level of
// 120 makes it 120 of 120. The bar is filled either way, while the numbers wait for the next
// showVitals.
void FPSPlayer::restoreHealth(float level) {
    hitPoints = std::max(hitPoints, level);
    maximumHitPoints = std::max(maximumHitPoints, level);
    if (Image* bar = newHealthBarFillImage.get()) {
        bar->setFillAmount(1.0f);
    }
}

// Clearing the flag makes updateHitMarker play its sound again, so a second hit while the marker
// is still up is heard and also extends its time.
void FPSPlayer::UpdateHitTime() {
    hitTime = engine().time().timeSinceSceneLoad();
    hitMarkerState = false;
}

void FPSPlayer::updateHitMarker() {
    if (engine().time().timeSinceSceneLoad() >= hitTime + kHitMarkerTime) {
        hitMarkerState = false;
        setActive(hitmarkerObj, false);
        return;
    }
    // The flag limits the sound to once per hit although this runs every frame. Melee weapons get
    // neither marker nor sound.
    if (!hitMarkerState && !(weapon.armed && weapon.isMelee())) {
        setActive(hitmarkerObj, true);
        play(hitmarkfx, hitMarker);
        hitMarkerState = true;
    }
}

// Decides whether zooming in also asks for the scope picture.
bool FPSPlayer::scopedWeapon() const {
    return weapon.armed && (weapon.slot == 2 || weapon.slot == 4);
}

// Every way the zoom ends takes the scope picture down with it.
void FPSPlayer::endZoom() {
    // The message goes out only when a zoom really ends, so this may be called repeatedly, as
    // updateZoom does in each frame of prone movement.
    if (zoomed) {
        MissionEvents::get().scopeShown(false);
    }
    zoomed = false;
}

// A press flips the zoom, and a release ends it only after a long enough hold. In Both mode a tap
// of 0.2 s leaves the zoom on until the next press, while a hold of 1 s zooms just for that
// second. zoomStartState and zoomEndState make each press and release count once.
void FPSPlayer::updateZoom() {
    const double now = engine().time().timeSinceSceneLoad();
    // Letting go clears the block first, so that the next press may raise the guard again.
    if (!controls.zoomHold) {
        blockState = false;
    }
    // Losing permission with the button down, for example by reloading, is treated as a release;
    // regaining it while still holding counts as a new press.
    const bool allowed = (!weapon.armed || weapon.canZoom) && !blockState && !weapon.reloading &&
                         !body.proneMove && !body.hideWeapon;
    if (controls.zoomHold && allowed) {
        if (!zoomStartState) {
            zoomStart = now;
            zoomStartState = true;
            zoomEndState = false;
            if (zoomed) {
                endZoom();
            } else {
                zoomed = true;
                if (scopedWeapon()) {
                    MissionEvents::get().scopeShown(true);
                }
            }
        }
    } else if (!zoomEndState) {
        zoomEnd = now;
        zoomEndState = true;
        zoomStartState = false;
        // The limit shrinks with the time scale: 0.4 at half speed becomes 0.2.
        if (zoomEnd - zoomStart > zoomDelay * engine().time().timeScale()) {
            endZoom();
        }
    }
    // Prone movement ends the zoom whatever the mode or the length of the press.
    if (body.proneMove) {
        zoomEndState = true;
        zoomStartState = false;
        endZoom();
    }
    // zoomBtnState lets zoomStopTime be stamped once, when the zoom is first seen to be off, and
    // not in every unzoomed frame.
    if (!zoomed && !zoomBtnState) {
        zoomStopTime = now;
        zoomBtnState = true;
    } else if (zoomed) {
        zoomBtnState = false;
    }
}

// The object is switched with the flag as it stood before this call, and the flag is worked out
// afterwards, so a change of time scale shows one frame later. The test wants a scale of exactly
// 1, which updateBulletTime restores by snapping.
void FPSPlayer::updateCrosshair() {
    const bool assist = GameConfiguration::GetIntegerKeyValue(GameConfiguration::IsTragetAssistOn, 1) != 0;
    setActive(crosshairObj, assist && crosshairEnabled);
    crosshairEnabled = engine().time().timeScale() == 1.0f && FailFlag;
    if (GameObject* crosshair = crosshairObj.get()) {
        if (Image* image = crosshair->getComponent<Image>()) {
            // Reloading and zooming switch only the picture, separately from the object, which
            // answers to the setting and to crosshairEnabled.
            const bool shows = !weapon.reloading && (!zoomed || weapon.showZoomedCrosshair);
            if (image->enabled() != shows) {
                image->setEnabled(shows);
            }
        }
    }
}

// Only records the choice: updateUse passes false over a usable object and true otherwise.
void FPSPlayer::UpdateReticle(bool reticleType) {
    aimingReticleShown_ = reticleType;
}

// Looks along the camera for something to use and takes it on a short tap. The object under the
// ray at the press is remembered and must still be there at the release, so a tap cannot take
// something the view has just slid onto.
void FPSPlayer::updateUse() {
    const double now = engine().time().timeSinceSceneLoad();
    if (!controls.useHold) {
        if (useState) {
            useReleaseTime = now;
        }
        useState = false;
    }
    GameObject* camera = cameraObj.get();
    std::optional<RaycastHit> hit;
    // While reloading no ray is cast, which counts as hitting nothing: no pick-up and no backstab.
    if (camera != nullptr && !weapon.reloading) {
        hit = engine().physics().raycast(camera->transform().position(), camera->transform().forward(),
                                         reachDistance, static_cast<std::uint32_t>(rayMask));
    }
    if (controls.useHold && !useState) {
        usePressTime = now;
        objToPickup = hit ? Handle<GameObject>(&hit->gameObject()) : Handle<GameObject>();
        useState = true;
    }
    canBackstab = false;
    if (!hit) {
        // pickUpBtnState holds whether the button was up in the last frame, so this passes only in
        // the frame of release. Pressed at 10.0 and released at 10.1, the first difference is
        // -0.1, and the second test requires the whole tap to be shorter than kTapTime.
        UpdateReticle(true);
    } else if (GameObject& target = hit->gameObject(); target.compareTag("Usable")) {
        // A short tap on the same object takes it; holding the button does not.
        if (!controls.useHold && !pickUpBtnState && usePressTime - useReleaseTime < kTapTime &&
            now < usePressTime + kTapTime && objToPickup == &target) {
            target.sendMessageUpwards("PickUpItem");
            target.sendMessageUpwards("ActivateObject");
            body.cancelSprint = true;
            usePressTime = -8.0;
            objToPickup.reset();
        } else {
            UpdateReticle(false);
        }
    } else {
        const BodyPartDamageReceiver* part = target.getComponent<BodyPartDamageReceiver>();
        // Worked out afresh every frame: it needs a melee weapon in hand and a body part on the
        // character layer that currently allows a backstab.
        canBackstab = meleeWeaponHeld() && target.layer() == kCharacterLayer && part != nullptr &&
                      part->backstabPossible();
        // Sweeping over anything not usable drops the remembered object; a ray that hits nothing
        // keeps it.
        objToPickup.reset();
        UpdateReticle(true);
    }
    // Must stay last, since the tap test above needs the previous frame's value.
    pickUpBtnState = !controls.useHold;
}

// A call during slow motion is ignored and does not extend it. An infinite duration is refused
// because the routine would never finish.
void FPSPlayer::ActivateBulletTime(float duration) {
    if (bulletTimeActive || !std::isfinite(duration)) {
        return;
    }
    startRoutine(bulletTimeFor(duration), "bulletTime");
}

// Only raises and lowers the flag; updateBulletTime does the easing. The end is checked in steps
// of 0.1 seconds, so it can come slightly late. The speed factor is kept at 1 or more, so the
// player is not slowed further.
Routine FPSPlayer::bulletTimeFor(float duration) {
    bulletTimeActive = true;
    body.moveSpeedMult = std::max(1.0f, sloMoMoveSpeed);
    const double end = engine().time().timeSinceSceneLoad() + duration;
    while (engine().time().timeSinceSceneLoad() < end) {
        co_await waitSeconds(0.1);
    }
    bulletTimeActive = false;
}

void FPSPlayer::updateBulletTime() {
    if (!allowBulletTime) {
        return;
    }
    // Reacts to the change from up to down, so holding the button toggles once.
    if (controls.bulletTimePress && !bulletTimePressed_) {
        bulletTimeActive = !bulletTimeActive;
        body.moveSpeedMult = bulletTimeActive ? std::max(1.0f, sloMoMoveSpeed) : 1.0f;
    }
    bulletTimePressed_ = controls.bulletTimePress;
    Time& time = engine().time();
    const float scale = time.timeScale();
    // Sounds drop in pitch with the game: at half speed they play at half pitch. This stands
    // before the early return so that it also follows a stopped clock.
    for (const Handle<AudioSource>* source : {&otherfx, &hitmarkfx}) {
        if (AudioSource* s = source->get()) {
            s->setPitch(scale);
        }
    }
    // A stopped clock is left alone, since going on would set the fixed step to zero. During a
    // restart the scale set by RestartMap must stay.
    if (scale <= 0.0f || restarting) {
        return;
    }
    // Always scaled from the remembered start value, so the reductions do not multiply from frame
    // to frame: 0.02 at a scale of 0.5 gives 0.01.
    time.setFixedDeltaTime(initialFixedTime * scale);
    const float step = 3.0f * time.deltaTime();
    if (bulletTimeActive) {
        if (!bullettimefxstate) {
            play(otherfx, enterBulletTimeFx);
            bullettimefxstate = true;
        }
        // Approaches the target from either side without passing it: from 0.32 towards 0.3 with a
        // step of 0.05, the maximum stops it at 0.3.
        time.setTimeScale(scale > bulletTimeSpeed ? std::max(bulletTimeSpeed, scale - step)
                                                  : std::min(bulletTimeSpeed, scale + step));
        return;
    }
    // Runs once per slow motion, however it ended, and gives the body its normal speed back.
    if (bullettimefxstate) {
        play(otherfx, exitBulletTimeFx);
        body.moveSpeedMult = 1.0f;
        bullettimefxstate = false;
    }
    // Climbs by the step until within 0.05 of normal, then snaps: 0.8 moves on gradually, 0.96
    // becomes exactly 1. A scale above 1 is also set straight back to 1.
    time.setTimeScale(1.0f - std::fabs(scale) > 0.05f ? std::min(1.0f, scale + step) : 1.0f);
}

// Normal speed comes first, so the fade does not start in slowed or stopped time. A fade still
// under way is stopped before the new one begins; without a fade object the current scene is
// loaded again directly.
void FPSPlayer::RestartMap() {
    engine().time().setTimeScale(1.0f);
    if (LevelLoadFade* fade = levelLoadFadeRef.get()) {
        fade->stopAllRoutines();
        fade->FadeAndLoadLevel(Color{0.0f, 0.0f, 0.0f, 0.0f}, kRestartFade, false);
    } else {
        engine().loadScene(engine().activeSceneIndex());
    }
    // Keeps updateBulletTime from changing the time scale again before the scene is replaced.
    restarting = true;
    stopBody();
}

// Flips the choice, repaints the button and saves 1 or 0, the value onCreated reads back in the
// next scene.
void FPSPlayer::AutoFire() {
    TurnAutoFire = !TurnAutoFire;
    if (Image* button = AutoFireBtn.get()) {
        button->picture = TurnAutoFire ? Onbtn : OffBtn;
    }
    if (Image* frame = autoFireBtnParent.get()) {
        frame->color = TurnAutoFire ? kGreen : kWhite;
    }
    GameConfiguration::SetAutoFire(TurnAutoFire ? 1 : 0);
}

}  // namespace fl
