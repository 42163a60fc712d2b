/*
 * Manages the weapons a player carries: which one is in hand, and how it is switched, dropped or
 * briefly replaced by a grenade. Each update() reads the controls, acts on them if inputAllowed()
 * agrees, then refreshes the timers that block input on later frames. Changes of weapon go through
 * startSelect() to the SelectWeapon routine, which checks the request, puts the old weapon away,
 * waits and calls activateWeapon(). Weapons are addressed by their index in weaponOrder, where 0
 * stands for empty hands.
 */
#include "weapons/PlayerWeapons.h"

#include <algorithm>

#include "core/GameConfiguration.h"
#include "core/PlayerFrame.h"
#include "platform/Engine.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/InputSystem.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/ForceMode.h"
#include "platform/physics/Rigidbody.h"
#include "platform/services/Log.h"
#include "platform/services/PreferenceStore.h"
#include "platform/services/Random.h"
#include "platform/time/Time.h"
#include "platform/world/GameObject.h"
#include "platform/world/World.h"
#include "weapons/WeaponBehavior.h"
#include "weapons/WeaponOwner.h"

namespace fl {

namespace {

constexpr float kDpadThreshold = 0.5f;
constexpr float kDropForward = 0.25f;
constexpr float kDropDown = 0.25f;
constexpr float kDropTorque = 7.0f;

// A press on the first frame an axis passes its threshold in one direction.
bool edge(float value, float sign, bool& latch) {
    // Multiplying by the sign lets one test serve both directions: -0.8 with sign -1 gives 0.8,
    // past the threshold. The latch holds until the axis falls back, so a held direction gives a
    // single press.
    const bool beyond = value * sign > kDpadThreshold;
    const bool pressed = beyond && !latch;
    latch = beyond;
    return pressed;
}

}  // namespace

void PlayerWeapons::describe(TypeBuilder<PlayerWeapons>& t) {
    // The name SelectWeapon is bound to SelectWeaponByVint, because the method of that name is a
    // routine that has to be started through startSelect().
    t.field("weaponOrder", &PlayerWeapons::weaponOrder)
        .field("grenadeOrder", &PlayerWeapons::grenadeOrder)
        .field("backupWeapon", &PlayerWeapons::backupWeapon)
        .field("maxWeapons", &PlayerWeapons::maxWeapons)
        .field("waterMuzzleFlashColor", &PlayerWeapons::waterMuzzleFlashColor)
        .field("changesnd", &PlayerWeapons::changesnd)
        .field("shadeColor", &PlayerWeapons::shadeColor)
        .field("shellParentTime", &PlayerWeapons::shellParentTime)
        .field("shellDzParentTime", &PlayerWeapons::shellDzParentTime)
        .field("shellBtParentTime", &PlayerWeapons::shellBtParentTime)
        .method("SelectWeapon", &PlayerWeapons::SelectWeaponByVint)
        .method("SelectWeaponByVint", &PlayerWeapons::SelectWeaponByVint)
        .method("UpdateTotalWeapons", &PlayerWeapons::UpdateTotalWeapons)
        .method("DropWeapon", &PlayerWeapons::DropWeapon)
        .method("GiveAllWeaponsAndAmmo", &PlayerWeapons::GiveAllWeaponsAndAmmo);
}

float PlayerWeapons::now() const {
    return static_cast<float>(engine().time().gameTime());
}

double PlayerWeapons::sinceLoad() const {
    return engine().time().timeSinceSceneLoad();
}

// Gives null for an index outside the order, an entry whose object is gone, or an object without a
// WeaponBehavior, so callers test the result instead of the index. Ownership is not looked at.
WeaponBehavior* PlayerWeapons::weaponAt(int index) const {
    if (index < 0 || index >= weaponCount()) {
        return nullptr;
    }
    GameObject* object = weaponOrder[static_cast<std::size_t>(index)].get();
    return object != nullptr ? object->getComponent<WeaponBehavior>() : nullptr;
}

WeaponBehavior* PlayerWeapons::current() const {
    return CurrentWeaponBehaviorComponent.get();
}

WeaponStock* PlayerWeapons::inHand() const {
    return current();
}

WeaponStock* PlayerWeapons::stockAt(int index) const {
    return weaponAt(index);
}

// Searches by the weapon's own number, unlike stockAt(), which takes a position in the order.
WeaponStock* PlayerWeapons::stockOf(int number) const {
    for (const Handle<GameObject>& entry : weaponOrder) {
        const GameObject* object = entry.get();
        WeaponBehavior* weapon = object != nullptr ? object->getComponent<WeaponBehavior>() : nullptr;
        if (weapon != nullptr && weapon->number() == number) {
            return weapon;
        }
    }
    return nullptr;
}

std::string PlayerWeapons::currentWeaponName() const {
    const WeaponBehavior* w = current();
    return w != nullptr ? w->gameObject().name() : std::string();
}

// A player without vitals counts as unhurt.
float PlayerWeapons::playerHitPoints() const {
    return readPlayerFrame(playerObj_.get(), nullptr).hitPoints;
}

// ---- Start ----------------------------------------------------------------------------------------

void PlayerWeapons::onCreated() {
    linkWeapons();
}

void PlayerWeapons::linkWeapons() {
    camera_ = Handle<GameObject>(weaponCamera(*this));
    GameObject* p = weaponOwner(*this);
    playerObj_ = Handle<GameObject>(p);
    weaponBehaviors.clear();
    // This list holds the weapons found among the children, whether or not weaponOrder names them.
    // GiveAllWeaponsAndAmmo() works from it, while selection works from weaponOrder.
    for (WeaponBehavior* w : gameObject().getComponentsInChildren<WeaponBehavior>(true)) {
        weaponBehaviors.emplace_back(w);
    }
    for (int i = 0; i < weaponCount(); ++i) {
        if (WeaponBehavior* w = weaponAt(i)) {
            // A weapon's number has to equal its index, because the grenade code passes number()
            // to startSelect() as an index.
            w->numberAs(i);
        } else {
            engine().log().warning("PlayerWeapons: weaponOrder entry " + std::to_string(i) +
                                   " is no weapon; it cannot be selected");
        }
    }
}

// The saved weapon, kept inside the weapon order: another type or a number outside it shows empty hands.
void PlayerWeapons::readFirstWeapon() {
    const PreferenceStore& store = engine().store();
    firstWeapon = GameConfiguration::GetIntegerKeyValue(kSelectedGunKey, 0);
    // A key that was never saved is not an error: the default of 0 is used without this warning.
    if (store.hasKey(kSelectedGunKey) && !store.holdsInt(kSelectedGunKey)) {
        engine().log().warning("PlayerWeapons: saved Selected_Gun is not a number; weapon 0 is shown");
        firstWeapon = 0;
    } else if (weaponAt(firstWeapon) == nullptr) {
        engine().log().warning("PlayerWeapons: saved Selected_Gun " + std::to_string(firstWeapon) +
                               " is not one of the " + std::to_string(weaponCount()) +
                               " weapons; weapon 0 is shown");
        firstWeapon = 0;
    }
}

void PlayerWeapons::onStarted() {
    readFirstWeapon();
    if (GameObject* p = playerObj_.get()) {
        // The switching sound gets a source of its own on the player, not placed in space. Without
        // a player aSource stays empty and playChangeSound() does nothing.
        auto* source = p->addComponent<AudioSource>();
        source->setSpatialBlend(0.0f);
        source->setPlayOnAwake(false);
        aSource = Handle<AudioSource>(source);
    }
    // Set before the first selection, so SelectWeapon finds a weapon to put away.
    CurrentWeaponBehaviorComponent = Handle<WeaponBehavior>(weaponAt(firstWeapon));
    if (firstWeapon == kAutoFireOffWeapon) {
        askPlayer(playerObj_.get(), [](PlayerFramePart& part) { part.autoFireOff(); });
    }
    currentGrenade = 0;
    // The quick throw uses the first grenade entry until the select key picks another.
    if (!grenadeOrder.empty() && grenadeOrder.front()) {
        GrenadeWeaponBehaviorComponent =
            Handle<WeaponBehavior>(grenadeOrder.front()->getComponent<WeaponBehavior>());
    }
    if (const WeaponBehavior* g = GrenadeWeaponBehaviorComponent.get()) {
        grenadeWeapon = g->number();
    }
    const WeaponBehavior* first = weaponAt(firstWeapon);
    // A saved weapon the player does not own falls back to index 0, which refused() lets through
    // without ownership.
    startSelect(first != nullptr && first->owned() ? firstWeapon : 0);
    if (WeaponBehavior* backup = weaponAt(backupWeapon)) {
        backup->keepAsBackup();
    }
    UpdateTotalWeapons();
}

// ---- Switching ------------------------------------------------------------------------------------

void PlayerWeapons::startSelect(int index, bool isOffhandThrow, bool endOffhandThrow) {
    startRoutine(SelectWeapon(index, isOffhandThrow, endOffhandThrow), "SelectWeapon");
}

void PlayerWeapons::SelectWeaponByVint(int index) {
    startSelect(index);
}

// The order of the tests decides which reason is logged, and why is set only when the result is
// true. Index 0 needs no ownership. An offhand throw may pick a weapon outside the normal cycle,
// but still only an owned one.
bool PlayerWeapons::refused(int index, bool isOffhandThrow, const char*& why) const {
    const WeaponBehavior* target = weaponAt(index);
    if (target == nullptr) {
        why = "is not one of the weapons";
    } else if (!target->owned() && index != 0) {
        why = "is not owned";
    } else if (!target->inCycle() && !isOffhandThrow) {
        why = "cannot be selected";
    } else if (body.lowersWeapon) {
        why = "is refused while the weapon is lowered";
    } else if (pullGrenadeState) {
        why = "is refused during a grenade pull";
    } else {
        return false;
    }
    return true;
}

void PlayerWeapons::leaveWeapon(WeaponBehavior& leaving, bool isOffhandThrow) {
    askPlayer(playerObj_.get(), [](PlayerFramePart& part) { part.unzoom(); });
    leaving.putAway();
    // Starts the period in which refreshTimers() reports switching and inputAllowed() turns input
    // away.
    switchTime = now();
    // Silent just after a scene load and during grenade switches. The grenade code sets its flag
    // before it asks for the switch, so the flag is already up here.
    if (sinceLoad() > kSoundSettleTime && !offhandThrowActive && !displayingGrenade) {
        playChangeSound();
    }
    (void)isOffhandThrow;
}

void PlayerWeapons::playChangeSound() {
    AudioSource* source = aSource.get();
    if (source == nullptr || changesnd.empty() || !GameConfiguration::isSoundON()) {
        return;
    }
    source->playOneShot(changesnd, 1.0f);
}

void PlayerWeapons::tellPlayer(const WeaponBehavior& w) const {
    const HeldWeaponFacts facts = w.heldFacts();
    askPlayer(playerObj_.get(), [&](PlayerFramePart& part) { part.weaponTaken(facts); });
}

// Turns on the weapon at index and turns off the others. Until this runs, currentWeapon still
// names the weapon being lowered.
void PlayerWeapons::activateWeapon(int index, bool endOffhandThrow) {
    for (int i = 0; i < weaponCount(); ++i) {
        WeaponBehavior* w = weaponAt(i);
        if (w == nullptr) {
            continue;
        }
        GameObject& object = w->gameObject();
        if (i != index) {
            // Weapons put away are brought back to this object's position before they are switched
            // off.
            object.transform().setPosition(transform().position());
            object.setActive(false);
            continue;
        }
        CurrentWeaponBehaviorComponent = Handle<WeaponBehavior>(w);
        // The player gets the new weapon's facts before its object becomes active.
        tellPlayer(*w);
        object.setActive(true);
        if (endOffhandThrow) {
            w->returnFromOffhandThrow();
            // Dating the switch back by half a second lets the player act that much sooner after
            // an offhand throw.
            switchTime = now() - 0.5f;
        }
        w->InitializeWeapon();
        currentWeapon = index;
    }
}

Routine PlayerWeapons::SelectWeapon(int index, bool isOffhandThrow, bool endOffhandThrow) {
    WeaponBehavior* leaving = current();
    if (leaving != nullptr) {
        leaving->own();  // a switch re-owns the weapon it leaves; the respawn relies on it
    }
    // This and the re-owning above happen before the refusal test, so even a refused request ends
    // the automatic switch that follows a drop.
    dropWeapon = false;
    const char* why = nullptr;
    if (refused(index, isOffhandThrow, why)) {
        engine().log().info("PlayerWeapons: weapon " + std::to_string(index) + " " + why);
        co_return;
    }
    // Taking a real weapon disowns weapon 0, which keeps empty hands out of cycling(). It has to
    // follow own() above, which would otherwise leave weapon 0 owned when it is the one being
    // left.
    if (index != 0) {
        if (WeaponBehavior* empty = weaponAt(0)) {
            empty->disown();
        }
    }
    if (leaving != nullptr) {
        leaveWeapon(*leaving, isOffhandThrow);
    } else {
        switchTime = now();
    }
    // The wait gives the old weapon time to be lowered. It is skipped just after a scene load, so
    // the first weapon appears without it.
    if (sinceLoad() > kSettleTime) {
        co_await waitSeconds(kLowerTime);
    }
    activateWeapon(index, endOffhandThrow);
}

Routine PlayerWeapons::DisplayGrenadeSwitch() {
    // The grenade is shown for one second, then the weapon remembered in prevWepToGrenIndex
    // returns.
    co_await waitSeconds(1.0);
    startSelect(prevWepToGrenIndex, false, true);
}

// Recounted from scratch, so it has to be called after ownership changes. DropWeapon() and
// cycling() decide by this total whether there is another weapon to go to.
void PlayerWeapons::UpdateTotalWeapons() {
    totalWeapons = 0;
    for (int i = 0; i < weaponCount(); ++i) {
        const WeaponBehavior* w = weaponAt(i);
        if (w != nullptr && w->owned() && w->countsTowardsTotal()) {
            ++totalWeapons;
        }
    }
}

void PlayerWeapons::GiveAllWeaponsAndAmmo() {
    for (const Handle<WeaponBehavior>& handle : weaponBehaviors) {
        // Handles are resolved one by one, so a weapon destroyed since linking is passed over.
        if (WeaponBehavior* w = handle.get()) {
            w->own();
            w->fillSpareRounds();
        }
    }
    UpdateTotalWeapons();
}

// ---- Dropping -------------------------------------------------------------------------------------

void PlayerWeapons::spawnDropCopy(const WeaponBehavior& w, float strength) {
    const GameObject* source = w.dropCopySource();
    const GameObject* cam = camera_.get();
    const GameObject* p = playerObj_.get();
    // Without a model to copy, a camera or a player no copy appears, though DropWeapon() has
    // already taken the weapon away.
    if (source == nullptr || cam == nullptr || p == nullptr) {
        return;
    }
    const Vector3 forward = p->transform().forward();
    // In first person the copy starts at the camera, in third person at the player. Either way it
    // is thrown along the player's forward direction.
    const Vector3 from = body.thirdPersonActive ? p->transform().position() : cam->transform().position();
    const Vector3 at = from + forward * kDropForward + Vector3::up() * -kDropDown;
    GameObject* copy = world().spawn(*source, at, cam->transform().rotation());
    if (copy == nullptr) {
        return;
    }
    if (auto* rb = copy->getComponent<Rigidbody>()) {
        Random& random = engine().random();
        // Drawn separately for each axis, so the copy may spin either way about both.
        const auto sign = [&random] { return random.range(0, 2) == 0 ? -kDropTorque : kDropTorque; };
        rb->addForce(forward * strength, ForceMode::Impulse);
        rb->addTorque(Vector3::up() * sign(), ForceMode::Impulse);
        rb->addTorque(Vector3::right() * sign(), ForceMode::Impulse);
    }
}

// Takes the weapon from the player, throws a copy and settles what comes into hand next. With
// other weapons left, a living player's switch is left to cycling(), which acts on dropWeapon.
void PlayerWeapons::DropWeapon(int weapon) {
    WeaponBehavior* w = weaponAt(weapon);
    if (w == nullptr || !w->owned()) {
        engine().log().info("PlayerWeapons: weapon " + std::to_string(weapon) +
                            " is not owned; nothing dropped");
        return;
    }
    w->disown();
    if (AudioSource* other = w->otherSource()) {
        other->stop();
    }
    float strength = 4.0f;
    // Movement carries into the throw: 8 going forward, 2 going back and 4 standing still. After
    // death it is 4 going forward and 2 otherwise.
    if (!deadDropped) {
        strength = body.inputY > 0.0f ? 8.0f : (body.inputY < 0.0f ? 2.0f : 4.0f);
    } else {
        strength = body.inputY > 0.0f ? 4.0f : 2.0f;
    }
    // Asks cycling() for the next weapon. Not set with empty hands, nor when a living player has
    // the backup in hand.
    dropWeapon = !(currentWeapon == 0 || (!deadDropped && currentWeapon == backupWeapon));
    // Counted while the dropped weapon is disowned and before any switch is asked for, since
    // SelectWeapon owns the weapon it leaves again.
    UpdateTotalWeapons();
    spawnDropCopy(*w, strength);
    if (deadDropped) {
        startSelect(0);
        return;
    }
    // Nothing counted is left, so cycling() would not act. The backup comes out if it is owned and
    // the player has more than 1 hit point, otherwise empty hands.
    if (totalWeapons == 0 && currentWeapon != 0 && currentWeapon != backupWeapon) {
        const WeaponBehavior* backup = weaponAt(backupWeapon);
        const bool backupOk = backup != nullptr && backup->owned() && playerHitPoints() > 1.0f;
        startSelect(backupOk ? backupWeapon : 0);
    }
}

// ---- The frame ------------------------------------------------------------------------------------

// The player's controls of this frame; a player without them reads all released.
void PlayerWeapons::readControls() {
    const PlayerControls in = readPlayerFrame(playerObj_.get(), nullptr).controls;
    Controls c;
    c.toggleCameraHold = in.held(Control::ToggleCamera);
    c.selectGrenPress = in.pressed(Control::SelectNextGrenade);
    c.grenadeHold = in.held(Control::ThrowGrenade);
    c.dropPress = in.pressed(Control::Drop);
    c.mouseWheel = in.mouseWheel;
    c.selectPrevPress = in.pressed(Control::SelectPreviousWeapon);
    c.selectNextPress = in.pressed(Control::SelectNextWeapon);
    c.holsterPress = in.pressed(Control::Holster);
    for (int k = 0; k < kDirectKeys; ++k) {
        c.selectWeapPress[static_cast<std::size_t>(k)] = in.pressed(selectWeaponControl(k));
    }
    // The latches are updated every frame, even when input is not allowed, so a direction held
    // through a switch does not fire once the switch ends.
    c.dpadLeftPress = edge(in.dpadX, -1.0f, dpadLeftLatch_);
    c.dpadRightPress = edge(in.dpadX, 1.0f, dpadRightLatch_);
    c.dpadDownPress = edge(in.dpadY, -1.0f, dpadDownLatch_);
    controls = c;
}

// Selects the current weapon again after a camera toggle, which takes it through the whole switch
// and sets it up anew. The flag is cleared, so one toggle gives one request.
void PlayerWeapons::refreshRequest() {
    if (!cameraToggleState) {
        return;
    }
    startSelect(currentWeapon);
    cameraToggleState = false;
}

bool PlayerWeapons::inputAllowed() const {
    const Time& time = engine().time();
    // Nothing is accepted while the scene settles or while time is stopped.
    if (sinceLoad() <= kSettleTime || time.timeScale() <= 0.0f) {
        return false;
    }
    const WeaponBehavior* w = current();
    const bool dead = playerHitPoints() < 1.0f;
    // A weapon that is firing blocks input, except when the player is dead, so that deathDrop()
    // can still run. Sprinting blocks it only in the air.
    return (body.grounded || !body.sprintActive) && !switching && !controls.toggleCameraHold &&
           (w == nullptr || !w->isShooting() || dead) && !body.holdingObject;
}

void PlayerWeapons::grenadeSelectKey() {
    if (!controls.selectGrenPress || displayingGrenade || grenadeOrder.empty()) {
        return;
    }
    // A grenade can be chosen only if it is owned and has rounds left.
    const auto usable = [this](int entry) {
        const GameObject* o = grenadeOrder[static_cast<std::size_t>(entry)].get();
        const WeaponBehavior* g = o != nullptr ? o->getComponent<WeaponBehavior>() : nullptr;
        return g != nullptr && g->owned() && g->spareRounds() > 0 ? g : nullptr;
    };
    const int count = static_cast<int>(grenadeOrder.size());
    int next = -1;
    // Looks at the later entries first, then at entry 0. With three entries and the last one
    // chosen, the loop has nothing to try and entry 0 is next. If neither step finds one, the
    // present choice stays.
    for (int e = currentGrenade + 1; e < count && next < 0; ++e) {
        if (usable(e) != nullptr) {
            next = e;
        }
    }
    if (next < 0 && usable(0) != nullptr) {
        next = 0;
    }
    if (next >= 0) {
        currentGrenade = next;
    }
    // The present choice is tested again, because it may have run out; then nothing is shown.
    const WeaponBehavior* g = usable(std::clamp(currentGrenade, 0, count - 1));
    if (g == nullptr) {
        return;
    }
    GrenadeWeaponBehaviorComponent = Handle<WeaponBehavior>(const_cast<WeaponBehavior*>(g));
    grenadeWeapon = g->number();
    // Remembered before the switch changes currentWeapon. While displayingGrenade is set another
    // press is ignored, so the grenade's own index does not replace it.
    prevWepToGrenIndex = currentWeapon;
    displayingGrenade = true;
    grenDisplayTime = now();
    startSelect(grenadeWeapon, true, false);
    startRoutine(DisplayGrenadeSwitch(), "DisplayGrenadeSwitch");
}

// A quick throw needs a grenade the player owns: an unowned one would leave the pull stuck.
void PlayerWeapons::quickThrow() {
    const WeaponBehavior* g = GrenadeWeaponBehaviorComponent.get();
    WeaponBehavior* w = current();
    // With the chosen grenade already in hand, the hold is not an offhand throw.
    if (g == nullptr || !g->owned() || g->spareRounds() <= 0 || currentWeapon == grenadeWeapon ||
        displayingGrenade || !controls.grenadeHold || pullGrenadeState || body.orbitDragged) {
        return;
    }
    if (w != nullptr) {
        w->CancelWeaponPull(false);
    }
    // Set before the switch is asked for, so leaveWeapon() plays no change sound.
    offhandThrowActive = true;
    prevWepToGrenIndex = currentWeapon;
    startSelect(grenadeWeapon, true, false);
    grenadePullStarted();
    grenadeThrownState = false;
}

void PlayerWeapons::dropKey() {
    const WeaponBehavior* w = current();
    // Empty hands, a grenade pull and a sprint each block the drop, as does a weapon that is not
    // droppable or whose dropLeavesCopy() is true.
    if (!(controls.dropPress || controls.dpadDownPress) || currentWeapon == 0 || pullGrenadeState ||
        body.sprintActive || w == nullptr || !w->isDroppable() || w->dropLeavesCopy()) {
        return;
    }
    DropWeapon(currentWeapon);
}

void PlayerWeapons::deathDrop() {
    WeaponBehavior* w = current();
    if (playerHitPoints() >= 1.0f || deadDropped || w == nullptr) {
        return;
    }
    // Death drops even a weapon that the drop key would refuse.
    w->allowDrop();
    // Set before DropWeapon(), which reads it for the throw's strength and for going to empty
    // hands. It also keeps this from running again on the next frame.
    deadDropped = true;
    DropWeapon(currentWeapon);
}

bool PlayerWeapons::eligible(int i, bool forNext) const {
    const WeaponBehavior* w = weaponAt(i);
    // After a drop the backup is passed over when going forward, so another owned weapon is
    // preferred to it.
    return w != nullptr && w->owned() && w->inCycle() && i != currentWeapon &&
           !(forNext && dropWeapon && i == backupWeapon);
}

void PlayerWeapons::cycling() {
    const Controls& c = controls;
    const bool prev = (c.mouseWheel < 0.0f && !body.orbitDragged) || c.selectPrevPress || c.dpadLeftPress;
    // A pending drop acts like a press of next, so the replacement follows without a key. When
    // both directions are asked for, next wins.
    const bool next = (c.mouseWheel > 0.0f && !body.orbitDragged) || c.selectNextPress || c.dpadRightPress ||
                      (dropWeapon && totalWeapons > 0);
    const int n = weaponCount();
    if (n == 0) {
        return;
    }
    if (next) {
        for (int step = 1; step < n; ++step) {
            // Wraps round and stops short of the current weapon: with five weapons and index 3 in
            // hand it tries 4, 0, 1 and 2.
            const int i = (currentWeapon + step) % n;
            if (eligible(i, true)) {
                startSelect(i);
                return;
            }
        }
    } else if (prev) {
        for (int step = 1; step < n; ++step) {
            // The remainder of a negative number is negative in C++, so n is added and the
            // remainder taken again. With five weapons and index 1 in hand, step 2 gives -1, which
            // becomes 4.
            const int i = ((currentWeapon - step) % n + n) % n;
            if (eligible(i, false)) {
                startSelect(i);
                return;
            }
        }
    }
}

void PlayerWeapons::directKeys() {
    // Holster comes before the number keys and is the direct way to index 0, since the loop below
    // starts at 1.
    if (controls.holsterPress) {
        if (currentWeapon != 0) {
            startSelect(0);
        }
        return;
    }
    for (int k = 1; k <= kDirectKeys; ++k) {
        if (controls.selectWeapPress[static_cast<std::size_t>(k - 1)]) {
            // The lowest key pressed decides alone: if its weapon is beyond the order or already
            // in hand, no other key is tried.
            if (k < weaponCount() && k != currentWeapon) {
                startSelect(k);
            }
            return;
        }
    }
}

void PlayerWeapons::refreshTimers() {
    const float t = now();
    // Worked out at the end of the frame, so inputAllowed() sees the value of the frame before.
    switching = t < switchTime + kSwitchTime;
    if (displayingGrenade && t > grenDisplayTime + kGrenadeDisplayTime) {
        displayingGrenade = false;
    }
    sprintSwitching = t < sprintSwitchTime + kSprintSwitchTime;
}

void PlayerWeapons::pauseAudio() {
    const WeaponBehavior* w = current();
    AudioSource* other = w != nullptr ? w->otherSource() : nullptr;
    if (other == nullptr) {
        return;
    }
    // audioPaused records that the pause came from here, so a sound that was not playing when time
    // stopped is not started by the resume.
    if (engine().time().timeScale() <= 0.0f) {
        if (other->isPlaying() && !audioPaused) {
            other->pause();
            audioPaused = true;
        }
    } else if (audioPaused) {
        other->unpause();
        audioPaused = false;
    }
}

void PlayerWeapons::update() {
    readControls();
    refreshRequest();
    if (grenadeThrownState) {
        startSelect(prevWepToGrenIndex, false, true);
        pullGrenadeState = grenadeThrownState = offhandThrowActive = false;
    }
    // The timers below are refreshed outside this test. Inside it, switching could not clear,
    // because it blocks the input that would lead to its refresh.
    if (inputAllowed()) {
        grenadeSelectKey();
        quickThrow();
        if (!sprintSwitching) {
            // Dropping comes before cycling, so the replacement for a dropped weapon can be asked
            // for in the same frame.
            dropKey();
            deathDrop();
            cycling();
            directKeys();
        }
    }
    refreshTimers();
    pauseAudio();
}

void PlayerWeapons::lateUpdate() {
    // Follows the camera's position but leaves rotation alone. Without a camera the weapons stay
    // where they are.
    if (const GameObject* cam = camera_.get()) {
        transform().setPosition(cam->transform().position());
    }
}

}  // namespace fl
