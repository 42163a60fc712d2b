#include "bot/PlayerBot.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/AimTarget.h"
#include "platform/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/world/GameObject.h"
#include "platform/world/World.h"

namespace fl {

namespace {

constexpr float kDegrees = 180.0f / std::numbers::pi_v<float>;
constexpr float kSightRange = 90.0f;
constexpr int kSightColumns = 11;
constexpr float kHalfView = 40.0f;  // degrees either side of the view's centre the rays fan over
constexpr double kForgetAfter = 2.5;
constexpr double kStillThere = 0.3;
constexpr double kBurstPause =
    0.35;  // long enough for the climb of a burst to settle  // seconds a sighting is trusted to fire on
constexpr float kSlackFireWithin = 4.0f;  // degrees between the view and the aim, at the lowest skill
constexpr float kCloseEnough = 12.0f;
constexpr float kWaypointReached = 0.8f;
constexpr float kEyeHeight = 1.6f;
constexpr float kChestHeight = 1.2f;  // above a soldier's feet
constexpr float kSteerShare = 0.2f;

float lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

float wrap(float degrees) {
    degrees = std::fmod(degrees + 180.0f, 360.0f);
    return (degrees < 0.0f ? degrees + 360.0f : degrees) - 180.0f;
}

float yawOf(const Vector3& d) {
    return std::atan2(d.x, d.z) * kDegrees;
}

float pitchOf(const Vector3& d) {
    return std::asin(std::clamp(d.normalized().y, -1.0f, 1.0f)) * kDegrees;
}

Vector3 direction(float yaw, float pitch) {
    const float y = yaw / kDegrees;
    const float p = pitch / kDegrees;
    return {std::sin(y) * std::cos(p), std::sin(p), std::cos(y) * std::cos(p)};
}

Vector3 flat(const Vector3& v) {
    return Vector3{v.x, 0.0f, v.z}.normalized();
}

const char* const kControls[] = {"Fire", "Reload", "Sprint", "Select Next Weapon", "Select Previous Weapon"};
constexpr const char* kHealthBar = "Canvas/GamePlay/Vitals/HealthBar";
constexpr const char* kAmmoCounter = "Canvas/GamePlay/WeaponHud/Ammo";
constexpr const char* kHitMarker = "Canvas/GamePlay/HitMarker";
constexpr const char* kHealthPack = "pickuphealthkit";
constexpr const char* kObjectiveTags[] = {"Flag", "Terminal", "FinalDestination"};
constexpr float kObjectiveReach = 1.5f;
constexpr double kObjectiveStay = 12.0;
constexpr double kObjectiveLongest = 45.0;  // one not reached by then is given up
constexpr float kWantHealthBelow = 0.7f;    // the share of health under which a pack seen is worth the walk
// Each time this share of health is lost in a fight the bot makes for cover.
constexpr float kCoverEvery = 0.2f;
constexpr int kCoverDirections = 12;
constexpr double kCoverRest = 1.5;     // seconds in cover, loaded, before going back out
constexpr double kCoverLongest = 7.0;  // cover not reached or left by then is given up

const char* const kAxes[] = {"Joystick Move X", "Joystick Move Y", "Mouse X", "Mouse Y"};

}  // namespace

PlayerBot::PlayerBot(float skill, std::uint64_t seed)
    : skill_(std::clamp(skill, 0.0f, 1.0f)), random_(seed ^ 0x9e3779b97f4a7c15ull) {}

float PlayerBot::reactionSeconds() const {
    return 0.12f + 1.3f * (1.0f - skill_) * (1.0f - skill_);
}

float PlayerBot::turnRateDegrees() const {
    return lerp(70.0f, 420.0f, skill_);
}

float PlayerBot::aimErrorDegrees() const {
    return lerp(9.0f, 0.8f, skill_);
}

// A new scene starts its clock again: all but the skill, the random sequence and what the hand learned of
// the mouse starts afresh. Controls still held stay marked so, for the next frame to let them go.
void PlayerBot::sceneChanged() {
    PlayerBot fresh(skill_, 0);
    fresh.random_ = random_;
    fresh.gainX_ = gainX_;
    fresh.gainY_ = gainY_;
    fresh.active_ = active_;
    *this = std::move(fresh);
}

// Looked up by its path once, then held while it lives: a lookup by path reads every object of the scene.
// None while it is inactive, as a lookup would find it.
const GameObject* PlayerBot::hudObject(Engine& engine, const char* path, Handle<GameObject>& held) {
    if (!held) {
        held = engine.world().findIncludingInactive(path);
    }
    const GameObject* object = held.get();
    return object != nullptr && object->activeInHierarchy() && !object->isPendingDestroy() ? object : nullptr;
}

void PlayerBot::readHud(Engine& engine) {
    if (const GameObject* bar = hudObject(engine, kHealthBar, healthBar_)) {
        if (const Image* image = bar->getComponent<Image>()) {
            health_ = image->fillAmount;
        }
    }
    const GameObject* marker = hudObject(engine, kHitMarker, hitMarker_);
    hitMarkerShown_ = marker != nullptr && marker->activeInHierarchy();
    const GameObject* counter = hudObject(engine, kAmmoCounter, ammoCounter_);
    if (const Text* text = counter != nullptr ? counter->getComponent<Text>() : nullptr) {
        counter_ = CounterReading::parse(text->text);
    }
}

void PlayerBot::handleWeapon(InputSystem& input, double now) {
    const WeaponChoice::Tap tap = weapons_.tap(counter_, hitMarkerShown_, now);
    input.setButton("Select Next Weapon", tap == WeaponChoice::Tap::Next);
    input.setButton("Select Previous Weapon", tap == WeaponChoice::Tap::Previous);
}

void PlayerBot::release(InputSystem& input) {
    for (const char* name : kControls) {
        input.setButton(name, false);
    }
    for (const char* name : kAxes) {
        input.clearAxis(name);
    }
}

// What a ray from the eye can meet: everything but the player's own body.
std::uint32_t PlayerBot::sightMask(Engine& engine) const {
    std::uint32_t mask = kDefaultRaycastLayers;
    if (const GameObject* self = engine.world().findWithTag("Player")) {
        mask &= ~layerBit(self->layer());
    }
    return mask;
}

std::optional<Vector3> PlayerBot::castForEnemy(Engine& engine, const Vector3& from,
                                               const Vector3& dir) const {
    const auto hit = engine.physics().raycast(from, dir, kSightRange, sightMask_);
    if (!hit || !hit->gameObject().compareTag("Flesh")) {
        return std::nullopt;
    }
    // A limb is a thin mark: the aim goes to the middle of the body it belongs to, chest-high.
    for (const Transform* t = &hit->gameObject().transform(); t != nullptr; t = t->parent()) {
        if (const AimTarget* who = t->gameObject().getComponent<AimTarget>()) {
            if (who->isFriendOfPlayer()) {
                return std::nullopt;
            }
            return t->position() + t->up() * kChestHeight;
        }
    }
    return std::nullopt;
}

void PlayerBot::perceive(Engine& engine, const Transform& eye, double now) {
    const Vector3 from = eye.position();
    std::optional<Vector3> best;
    const auto consider = [&](const std::optional<Vector3>& seen) {
        if (seen && (!best || Vector3::distance(*seen, from) < Vector3::distance(*best, from))) {
            best = seen;
        }
    };
    if (target_) {
        // Keep the one in view in view: look again where it was, and a little around it.
        const Vector3 to = target_->point - from;
        for (const float dy : {0.0f, -1.5f, 1.5f, -3.0f, 3.0f}) {
            consider(castForEnemy(engine, from, direction(yawOf(to) + dy, pitchOf(to))));
        }
    }
    if (!best) {
        std::uniform_real_distribution<float> jitter(-0.5f, 0.5f);
        const float yaw = yawOf(eye.forward());
        const float step = 2.0f * kHalfView / static_cast<float>(kSightColumns - 1);
        for (const float pitch : {-6.0f, -1.0f, 3.0f}) {
            const float shift = jitter(random_) * step;
            for (int c = 0; c < kSightColumns; ++c) {
                const float a = -kHalfView + step * static_cast<float>(c) + shift;
                consider(castForEnemy(engine, from, direction(yaw + a, pitch)));
            }
        }
    }
    if (!best) {
        if (target_ && now - target_->seenAt > kForgetAfter) {
            target_.reset();
        }
        return;
    }
    if (target_) {
        target_ = Sighting{*best, now};
        return;
    }
    // A new enemy is only acted on once the reaction time has passed.
    if (!noticed_) {
        noticed_ = Sighting{*best, now};
    } else if (now - noticed_->seenAt >= reactionSeconds()) {
        target_ = Sighting{*best, now};
        noticed_.reset();
        holdingSince_ = now;
        std::normal_distribution<float> spread(0.0f, aimErrorDegrees());
        aimError_ = {spread(random_), spread(random_) * 0.5f};
    }
}

void PlayerBot::steer(InputSystem& input, const Transform& eye, const Look& wanted, float dt) {
    const Look now{yawOf(eye.forward()), pitchOf(eye.forward())};
    if (hasLastLook_) {
        gainX_.observe(wrap(now.yaw - lastLook_.yaw), lastAxisX_);
        gainY_.observe(now.pitch - lastLook_.pitch, lastAxisY_);
    }
    // The view eases towards where the axes sent it, so only part of the error is asked for each frame;
    // asking for all of it would overshoot and swing.
    const float most = turnRateDegrees() * dt;
    const float dx = std::clamp(wrap(wanted.yaw - now.yaw) * kSteerShare, -most, most);
    const float dy = std::clamp((wanted.pitch - now.pitch) * kSteerShare, -most, most);
    lastAxisX_ = dx / gainX_.gain();
    lastAxisY_ = dy / gainY_.gain();
    input.setAxis("Mouse X", lastAxisX_);
    input.setAxis("Mouse Y", lastAxisY_);
    lastLook_ = now;
    hasLastLook_ = true;
}

void PlayerBot::AxisGain::observe(float moved, float axis) {
    // A jump no hand made (a respawn, a scripted turn) teaches nothing.
    if (std::fabs(axis) < 1e-3f || std::fabs(moved) > 60.0f) {
        return;
    }
    // A least-squares fit of turn against axis over the last second or two.
    constexpr float kKeep = 0.98f;
    movedTimesAxis_ = movedTimesAxis_ * kKeep + moved * axis;
    axisSquared_ = axisSquared_ * kKeep + axis * axis;
}

float PlayerBot::AxisGain::gain() const {
    // Right and up turn the view right and up, as on any mouse; only how far is learned.
    if (axisSquared_ < 1e-4f) {
        return kStartGain;
    }
    return std::clamp(movedTimesAxis_ / axisSquared_, 0.3f, 30.0f);
}

Vector3 PlayerBot::nextWaypoint(Engine& engine, const Vector3& feet, double now) {
    while (pathIndex_ < path_.size()) {
        const Vector3 d = path_[pathIndex_] - feet;
        if (Vector3{d.x, 0.0f, d.z}.length() > kWaypointReached) {
            return path_[pathIndex_];
        }
        ++pathIndex_;
    }
    const NavigationSystem* nav = engine.system<NavigationSystem>();
    if (nav == nullptr || now < pathUntil_ - 1e-9) {
        return feet;
    }
    // To cover, to a health pack, towards the last enemy seen, to an objective, or a wander to somewhere
    // else on the mesh.
    std::uniform_real_distribution<float> spread(-35.0f, 35.0f);
    const Vector3 goal = cover_        ? *cover_
                         : healthPack_ ? *healthPack_
                         : target_     ? target_->point
                         : objective_  ? *objective_
                                       : feet + Vector3{spread(random_), 0.0f, spread(random_)};
    const NavPath path = nav->calculatePath(feet, goal);
    path_ = path.corners;
    pathIndex_ = path_.empty() ? 0 : 1;
    pathUntil_ = now + (path.status == NavPathStatus::Invalid ? 0.5 : 0.0);
    return pathIndex_ < path_.size() ? path_[pathIndex_] : feet;
}

// Nothing solid between the eye and the object but the object itself.
bool PlayerBot::inSight(Engine& engine, const Vector3& eye, const GameObject& object) const {
    const Vector3 line = object.transform().position() - eye;
    const float length = line.length();
    if (length < 0.01f) {
        return true;
    }
    const auto hit = engine.physics().raycast(eye, line / length, length, sightMask_);
    if (!hit || hit->distance > length - 0.4f) {
        return true;
    }
    for (const Transform* t = &hit->gameObject().transform(); t != nullptr; t = t->parent()) {
        if (&t->gameObject() == &object) {
            return true;
        }
    }
    return false;
}

// Hurt, the bot makes for the nearest health pack it can see, and forgets one that is gone.
void PlayerBot::lookForHealth(Engine& engine, const Transform& eye) {
    const std::vector<GameObject*> packs = engine.world().findAllWithTag(kHealthPack);
    if (healthPack_) {
        const bool stillThere = std::any_of(packs.begin(), packs.end(), [&](const GameObject* p) {
            return p->activeInHierarchy() &&
                   Vector3::distance(p->transform().position(), *healthPack_) < 1.0f;
        });
        if (!stillThere || health_ >= 1.0f) {
            healthPack_.reset();
            path_.clear();
        }
        return;
    }
    if (health_ >= kWantHealthBelow) {
        return;
    }
    const float halfView = std::cos((kHalfView + 10.0f) / kDegrees);
    for (const GameObject* pack : packs) {
        const Vector3 at = pack->transform().position();
        const Vector3 to = at - eye.position();
        const bool nearer = !healthPack_ || to.length() < Vector3::distance(*healthPack_, eye.position());
        if (pack->activeInHierarchy() && to.length() < kSightRange && nearer &&
            flat(to).dot(flat(eye.forward())) > halfView && inSight(engine, eye.position(), *pack)) {
            healthPack_ = at;
        }
    }
    if (healthPack_) {
        path_.clear();
        pathUntil_ = 0.0;
    }
}

// With no enemy about, the bot makes for the nearest objective it has not held yet (a flag, a terminal, a
// destination, each in plain view on the map) and stays on it a while, as a capture asks.
void PlayerBot::lookForObjective(Engine& engine, const Vector3& feet, double now) {
    if (objective_) {
        const Vector3 d = *objective_ - feet;
        if (objectiveArrived_ < 0.0 && Vector3{d.x, 0.0f, d.z}.length() < kObjectiveReach) {
            objectiveArrived_ = now;
        }
        const bool stayed = objectiveArrived_ >= 0.0 && now - objectiveArrived_ > kObjectiveStay;
        if (stayed || now > objectiveUntil_) {
            objectivesHeld_.push_back(*objective_);
            objective_.reset();
            path_.clear();
        }
        return;
    }
    const auto held = [&](const Vector3& at) {
        return std::any_of(objectivesHeld_.begin(), objectivesHeld_.end(),
                           [&](const Vector3& h) { return Vector3::distance(h, at) < kObjectiveReach; });
    };
    for (const char* tag : kObjectiveTags) {
        for (const GameObject* o : engine.world().findAllWithTag(tag)) {
            const Vector3 at = o->transform().position();
            if (o->activeInHierarchy() && !held(at) &&
                (!objective_ || Vector3::distance(at, feet) < Vector3::distance(*objective_, feet))) {
                objective_ = at;
            }
        }
    }
    objectiveArrived_ = -1.0;
    objectiveUntil_ = now + kObjectiveLongest;
}

// The sight line from where the enemy was to an eye standing at the spot meets something solid first.
bool PlayerBot::hiddenFrom(Engine& engine, const Vector3& threat, const Vector3& spot) const {
    const Vector3 eye = spot + Vector3{0.0f, kEyeHeight, 0.0f};
    const Vector3 line = eye - threat;
    const float length = line.length();
    if (length < 1.0f) {
        return false;
    }
    const auto hit = engine.physics().raycast(threat, line / length, length, sightMask_);
    return hit && hit->distance < length - 0.3f && !hit->gameObject().compareTag("Flesh");
}

// The nearest spot on the mesh, a few steps away, that the enemy cannot see.
std::optional<Vector3> PlayerBot::findCover(Engine& engine, const Vector3& feet,
                                            const Vector3& threat) const {
    const NavigationSystem* nav = engine.system<NavigationSystem>();
    if (nav == nullptr) {
        return std::nullopt;
    }
    for (const float radius : {3.0f, 6.0f, 10.0f}) {
        std::optional<Vector3> best;
        for (int i = 0; i < kCoverDirections; ++i) {
            const float a = static_cast<float>(i) * 2.0f * std::numbers::pi_v<float> / kCoverDirections;
            const Vector3 probe = feet + Vector3{std::sin(a) * radius, 0.0f, std::cos(a) * radius};
            const auto spot = nav->nearestPoint(probe, Vector3{1.5f, 3.0f, 1.5f});
            if (spot && (!best || Vector3::distance(*spot, feet) < Vector3::distance(*best, feet)) &&
                hiddenFrom(engine, threat, *spot)) {
                best = spot;
            }
        }
        if (best) {
            return best;
        }
    }
    return std::nullopt;
}

// Hurt again, or out of rounds, in sight of an enemy: to the nearest cover, to reload and wait a moment
// there, then back into the fight.
void PlayerBot::takeCover(Engine& engine, const Transform& eye, double now) {
    const Vector3 feet = eye.position() - Vector3{0.0f, kEyeHeight, 0.0f};
    if (cover_) {
        const bool arrived = Vector3::distance(*cover_, feet) < kWaypointReached * 2.0f;
        if (arrived && coverArrived_ < 0.0) {
            coverArrived_ = now;
        }
        const bool rested = coverArrived_ >= 0.0 && now - coverArrived_ > kCoverRest && counter_.loaded();
        if (rested || now > coverUntil_) {
            cover_.reset();
            path_.clear();
        }
        return;
    }
    const bool hurtAgain = health_ < coverHealth_ - kCoverEvery;
    const bool empty = counter_.gun() && *counter_.magazine == 0;
    if (!target_ || (!hurtAgain && !empty)) {
        return;
    }
    coverHealth_ = health_;
    cover_ = findCover(engine, feet, target_->point);
    if (cover_) {
        path_.clear();
        pathUntil_ = 0.0;
        coverArrived_ = -1.0;
        coverUntil_ = now + kCoverLongest;
    }
}

void PlayerBot::walk(Engine& engine, InputSystem& input, const Transform& eye, double now) {
    const Vector3 feet = eye.position() - Vector3{0.0f, kEyeHeight, 0.0f};
    Vector3 wanted;
    if (cover_ || healthPack_) {
        const Vector3 to = nextWaypoint(engine, feet, now) - feet;
        wanted = Vector3{to.x, 0.0f, to.z}.length() > 0.2f ? flat(to) : Vector3{};
    } else if (!target_ && objectiveArrived_ >= 0.0) {
        wanted = Vector3{};  // holding the objective
        path_.clear();
    } else if (target_ && Vector3::distance(target_->point, eye.position()) < kCloseEnough) {
        // Near enough to fight: stand and strafe a little, which spoils the soldiers' aim.
        const float side = std::sin(static_cast<float>(now) * 1.3f);
        wanted = flat(eye.right()) * side;
        path_.clear();
    } else {
        const Vector3 to = nextWaypoint(engine, feet, now) - feet;
        wanted = Vector3{to.x, 0.0f, to.z}.length() > 0.2f ? flat(to) : Vector3{};
    }
    input.setAxis("Joystick Move Y", std::clamp(wanted.dot(flat(eye.forward())), -1.0f, 1.0f));
    input.setAxis("Joystick Move X", std::clamp(wanted.dot(flat(eye.right())), -1.0f, 1.0f));
}

// Short bursts: a gun held on the trigger climbs and spreads, so a steady hand lets go after a few rounds
// and fires again once it has settled; a less able one sprays longer.
bool PlayerBot::burstAllows(double now) {
    const int rounds = counter_.magazine.value_or(0);
    if (now < burstPauseUntil_) {
        burstFrom_ = rounds;
        return false;
    }
    if (rounds > burstFrom_ || now - lastPull_ > kBurstPause) {
        burstFrom_ = rounds;  // reloaded, or a new burst after a pause of its own
    }
    lastPull_ = now;
    if (burstFrom_ - rounds >= static_cast<int>(std::lround(lerp(12.0f, 4.0f, skill_)))) {
        burstPauseUntil_ = now + kBurstPause;
        return false;
    }
    return true;
}

// Turns the view towards the enemy held, or looks about; true when the moment to fire has come.
bool PlayerBot::aim(Engine& engine, InputSystem& input, const Transform& eye, double now, float dt) {
    Look wanted;
    bool onTarget = false;
    if (target_) {
        // The error shrinks as the aim is held on the same enemy.
        const float settle = std::exp(-static_cast<float>(now - holdingSince_) / lerp(1.5f, 0.35f, skill_));
        const Vector3 to = target_->point - eye.position();
        wanted = {yawOf(to) + aimError_.yaw * settle, pitchOf(to) + aimError_.pitch * settle};
        const Vector3 f = eye.forward();
        // An enemy under the crosshair is fired on; a less able hand also fires once the view is near
        // where it means to aim, while the enemy is still where it was last seen.
        const float slack = now - target_->seenAt < kStillThere ? lerp(kSlackFireWithin, 0.0f, skill_) : 0.0f;
        onTarget =
            castForEnemy(engine, eye.position(), f).has_value() ||
            (std::fabs(wrap(wanted.yaw - yawOf(f))) < slack && std::fabs(wanted.pitch - pitchOf(f)) < slack);
    } else {
        // Looking about while walking: the way ahead, swept from side to side.
        sweep_ += dt;
        const Vector3 ahead = path_.size() > pathIndex_ ? path_[pathIndex_] - eye.position() : eye.forward();
        wanted = {yawOf(ahead) + 50.0f * std::sin(sweep_ * 0.9f), 0.0f};
    }
    steer(input, eye, wanted, dt);
    return onTarget;
}

// The trigger is pulled and let go on alternate frames: a semi-automatic weapon fires once a pull, an
// automatic one still fires at its own rate.
void PlayerBot::pullTrigger(InputSystem& input, bool onTarget, double now) {
    const bool shoot = onTarget && counter_.loaded() && burstAllows(now);
    triggerDown_ = shoot && !triggerDown_;
    input.setButton("Fire", triggerDown_);
}

// A lull, or cover, is the time to reload, as a player would; an empty magazine is reloaded at once.
void PlayerBot::reload(InputSystem& input, double now) {
    const bool quiet = !target_ || cover_.has_value();
    const bool reload = counter_.gun() && now >= nextReload_ && (*counter_.magazine == 0 || quiet);
    input.setButton("Reload", reload);
    if (reload) {
        nextReload_ = now + (*counter_.magazine == 0 ? 1.0 : 6.0);
    }
}

void PlayerBot::frame(Engine& engine, float dt) {
    InputSystem& input = engine.input();
    const GameObject* camera = engine.world().findWithTag("MainCamera");
    const NavigationSystem* nav = engine.system<NavigationSystem>();
    if (camera == nullptr || !camera->activeInHierarchy() || nav == nullptr || nav->mesh() == nullptr) {
        if (active_) {
            release(input);
            active_ = false;
        }
        return;
    }
    active_ = true;
    sightMask_ = sightMask(engine);
    const Transform& eye = camera->transform();
    const double now = engine.time().timeSinceSceneLoad();
    if (now >= nextPerception_) {
        perceive(engine, eye, now);
        lookForHealth(engine, eye);
        lookForObjective(engine, eye.position() - Vector3{0.0f, kEyeHeight, 0.0f}, now);
        nextPerception_ = now + 0.08f + 0.32f * (1.0f - skill_) * (1.0f - skill_);
    }
    readHud(engine);
    takeCover(engine, eye, now);
    handleWeapon(input, now);
    walk(engine, input, eye, now);
    pullTrigger(input, aim(engine, input, eye, now, dt), now);
    reload(input, now);
}

}  // namespace fl
