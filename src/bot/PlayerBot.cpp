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
constexpr float kFireWithin = 4.0f;  // degrees between the aim and the target
constexpr float kCloseEnough = 12.0f;
constexpr float kWaypointReached = 0.8f;
constexpr float kEyeHeight = 1.6f;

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

const char* const kControls[] = {"Fire", "Reload", "Sprint", "Select Next Weapon"};
constexpr const char* kHealthBar = "Canvas/GamePlay/Vitals/HealthBar";
constexpr const char* kAmmoCounter = "Canvas/GamePlay/WeaponHud/Ammo";
// Below this share of health the bot breaks off and backs away, for this long, before it fights again.
constexpr float kHurtBelow = 0.45f;
constexpr double kCoverSeconds = 4.0;

// The integers of a text in order: "Rifle 12/90" gives 12 and 90.
std::vector<int> numbersIn(const std::string& text) {
    std::vector<int> out;
    int value = -1;
    for (const char c : text) {
        if (c >= '0' && c <= '9') {
            value = (value < 0 ? 0 : value * 10) + (c - '0');
            value = std::min(value, 1000000);
        } else if (value >= 0) {
            out.push_back(value);
            value = -1;
        }
    }
    if (value >= 0) {
        out.push_back(value);
    }
    return out;
}
const char* const kAxes[] = {"Joystick Move X", "Joystick Move Y", "Mouse X", "Mouse Y"};

}  // namespace

PlayerBot::PlayerBot(float skill, std::uint64_t seed)
    : skill_(std::clamp(skill, 0.0f, 1.0f)), random_(seed ^ 0x9e3779b97f4a7c15ull) {}

float PlayerBot::reactionSeconds() const {
    return lerp(0.9f, 0.12f, skill_);
}

float PlayerBot::turnRateDegrees() const {
    return lerp(70.0f, 420.0f, skill_);
}

float PlayerBot::aimErrorDegrees() const {
    return lerp(9.0f, 0.8f, skill_);
}

void PlayerBot::sceneChanged() {
    target_.reset();
    noticed_.reset();
    path_.clear();
    hasLastLook_ = false;
    nextPerception_ = 0.0;
    active_ = false;
    health_ = 1.0f;
    armed_ = true;
    magazine_ = reserve_ = -1;
    nextSwitch_ = 0.0;
    switchHeld_ = false;
    coverUntil_ = 0.0;
}

void PlayerBot::readHud(Engine& engine) {
    if (const GameObject* bar = engine.world().find(kHealthBar)) {
        if (const Image* image = bar->getComponent<Image>()) {
            health_ = image->fillAmount;
        }
    }
    const GameObject* counter = engine.world().find(kAmmoCounter);
    const Text* text = counter != nullptr ? counter->getComponent<Text>() : nullptr;
    if (text == nullptr) {
        return;
    }
    const std::vector<int> numbers = numbersIn(text->text);
    armed_ = !numbers.empty();
    magazine_ = numbers.empty() ? -1 : numbers.front();
    reserve_ = numbers.size() >= 2 ? numbers[1] : -1;
}

bool PlayerBot::hurt() const {
    return health_ < kHurtBelow;
}

// Bare hands or an empty gun: the next weapon, one tap at a time, as a player would try the key.
void PlayerBot::handleWeapon(InputSystem& input, double now) {
    const bool dry = armed_ && magazine_ == 0 && reserve_ == 0;
    const bool tap = !switchHeld_ && (!armed_ || dry) && now >= nextSwitch_;
    input.setButton("Select Next Weapon", tap);
    switchHeld_ = tap;
    if (tap) {
        nextSwitch_ = now + 1.5;
    }
}

void PlayerBot::release(InputSystem& input) {
    for (const char* name : kControls) {
        input.setButton(name, false);
    }
    for (const char* name : kAxes) {
        input.clearAxis(name);
    }
}

std::optional<Vector3> PlayerBot::castForEnemy(Engine& engine, const Vector3& from,
                                               const Vector3& dir) const {
    std::uint32_t mask = kDefaultRaycastLayers;
    if (const GameObject* self = engine.world().findWithTag("Player")) {
        mask &= ~layerBit(self->layer());
    }
    const auto hit = engine.physics().raycast(from, dir, kSightRange, mask);
    if (!hit || !hit->gameObject().compareTag("Flesh")) {
        return std::nullopt;
    }
    const AimTarget* who = hit->gameObject().getComponentInParent<AimTarget>();
    if (who == nullptr || who->isFriendOfPlayer()) {
        return std::nullopt;
    }
    return hit->point;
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
        // Learn how far a unit of the look axes turns the view, as a hand learns a mouse.
        const auto learn = [](float& gain, float moved, float axis) {
            if (std::fabs(axis) > 0.05f && std::fabs(moved) < 60.0f) {
                const float seen = moved / axis;
                // Slowly, and never so small the axes would stop reaching the view.
                const float next = lerp(gain, seen, 0.05f);
                gain = std::copysign(std::clamp(std::fabs(next), 0.5f, 30.0f), next);
            }
        };
        learn(gainX_, wrap(now.yaw - lastLook_.yaw), lastAxisX_);
        learn(gainY_, now.pitch - lastLook_.pitch, lastAxisY_);
    }
    const float most = turnRateDegrees() * dt;
    const float dx = std::clamp(wrap(wanted.yaw - now.yaw) * 0.35f, -most, most);
    const float dy = std::clamp((wanted.pitch - now.pitch) * 0.35f, -most, most);
    lastAxisX_ = std::fabs(gainX_) > 0.05f ? dx / gainX_ : 0.0f;
    lastAxisY_ = std::fabs(gainY_) > 0.05f ? dy / gainY_ : 0.0f;
    input.setAxis("Mouse X", lastAxisX_);
    input.setAxis("Mouse Y", lastAxisY_);
    lastLook_ = now;
    hasLastLook_ = true;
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
    // Towards the last enemy seen, or a wander to somewhere else on the mesh.
    std::uniform_real_distribution<float> spread(-35.0f, 35.0f);
    const Vector3 goal = target_ ? target_->point : feet + Vector3{spread(random_), 0.0f, spread(random_)};
    const NavPath path = nav->calculatePath(feet, goal);
    path_ = path.corners;
    pathIndex_ = path_.empty() ? 0 : 1;
    pathUntil_ = now + (path.status == NavPathStatus::Invalid ? 0.5 : 0.0);
    return pathIndex_ < path_.size() ? path_[pathIndex_] : feet;
}

void PlayerBot::walk(Engine& engine, InputSystem& input, const Transform& eye, double now) {
    const Vector3 feet = eye.position() - Vector3{0.0f, kEyeHeight, 0.0f};
    Vector3 wanted;
    if (now < coverUntil_) {
        // Backing off: away from the last enemy seen, along the way the mesh allows.
        const Vector3 away = target_ ? flat(eye.position() - target_->point) : flat(eye.forward()) * -1.0f;
        wanted = away;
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
    const Transform& eye = camera->transform();
    const double now = engine.time().timeSinceSceneLoad();
    if (now >= nextPerception_) {
        perceive(engine, eye, now);
        nextPerception_ = now + lerp(0.25f, 0.08f, skill_);
    }
    readHud(engine);
    if (hurt() && target_ && now >= coverUntil_ + kCoverSeconds) {
        coverUntil_ = now + kCoverSeconds;
    }
    handleWeapon(input, now);
    walk(engine, input, eye, now);
    Look wanted;
    bool onTarget = false;
    if (target_) {
        // The error shrinks as the aim is held on the same enemy.
        const float settle = std::exp(-static_cast<float>(now - holdingSince_) / lerp(1.5f, 0.35f, skill_));
        const Vector3 to = target_->point - eye.position();
        wanted = {yawOf(to) + aimError_.yaw * settle, pitchOf(to) + aimError_.pitch * settle};
        const Vector3 f = eye.forward();
        onTarget = std::fabs(wrap(wanted.yaw - yawOf(f))) < kFireWithin &&
                   std::fabs(wanted.pitch - pitchOf(f)) < kFireWithin;
    } else {
        // Looking about while walking: the way ahead, swept from side to side.
        sweep_ += dt;
        const Vector3 ahead = path_.size() > pathIndex_ ? path_[pathIndex_] - eye.position() : eye.forward();
        wanted = {yawOf(ahead) + 50.0f * std::sin(sweep_ * 0.9f), 0.0f};
    }
    steer(input, eye, wanted, dt);
    const bool backingOff = now < coverUntil_;
    input.setButton("Fire", onTarget && armed_ && magazine_ != 0 && !backingOff);
    // A lull, or backing off out of the fight, is the time to reload, as a player would; an empty
    // magazine is reloaded at once.
    const bool quiet = !target_ || backingOff;
    const bool reload = armed_ && now >= nextReload_ && (magazine_ == 0 || quiet);
    input.setButton("Reload", reload);
    if (reload) {
        nextReload_ = now + (magazine_ == 0 ? 1.0 : 6.0);
    }
}

}  // namespace fl
