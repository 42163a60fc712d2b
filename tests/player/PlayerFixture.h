/*
 * Builds a small movement scene as JSON text and runs it in a test engine, so that tests can drive
 * the player's body and camera from code. playerScene writes the text; PlayerWorld registers the
 * component types it names, loads it as scene 0 and advances it frame by frame. RecordingVitals
 * sits on the player as its status and damage receiver: a test sets its fields before a frame and
 * reads what was recorded after it. The object names in the text and the paths in PlayerWorld's
 * accessors must stay the same.
 */
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "app/GameTypes.h"
#include "core/AimTarget.h"
#include "core/DamageReceivers.h"
#include "core/WeaponControl.h"
#include "platform/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/world/GameObject.h"
#include "platform/world/World.h"
#include "player/CameraControl.h"
#include "player/FPSRigidBodyWalker.h"
#include "player/InputControl.h"
#include "player/PlayerStatus.h"
#include "player/SmoothMouseLook.h"
#include "support/TestEngine.h"

namespace fl::test {

// A weapon that counts what is asked of it.
struct CountingWeapon : WeaponControl {
    int shots = 0;
    int reloads = 0;
    bool reloadable = true;
    bool zoomable = true;
    void Fire() override { ++shots; }
    bool canReloadNow() const override { return reloadable; }
    // Counts the request and reports success whatever `reloadable` says, so `reloads` is the
    // number of calls, not of reloads that were possible.
    bool CheckForReload() override {
        ++reloads;
        return true;
    }
    bool canZoom() const override { return zoomable; }
    bool canJumpZoom() const override { return true; }
    bool canZoomWhileRunning() const override { return false; }
    bool isMeleeActive() const override { return false; }
    void CancelWeaponPull(bool) override {}
};

// The player's vitals as the body and camera see them, with every call written down.
class RecordingVitals : public Component, public PlayerStatus, public PlayerDamageReceiver {
  public:
    // The same string playerScene writes as this component's "type"; change both together.
    static constexpr const char* kTypeName = "RecordingVitals";

    float hitPoints = 100.0f;
    bool restarting = false, invulnerable = false, zoomed = false, autoFire = false;
    // Goes up on each setCrosshairEnabled call, even one that repeats the current value, so a test
    // can tell one write from many.
    int crosshairWrites = 0;
    bool crosshairEnabled = true, crosshairFlag = true, enemyReticle = false;
    std::vector<float> damage;
    std::vector<Sound> sounds;
    // Borrowed, and null until a test sets it; currentWeapon then returns null. The weapon must
    // outlive the frames that use it.
    CountingWeapon* weapon = nullptr;

    float currentHitPoints() const override { return hitPoints; }
    bool isRestarting() const override { return restarting; }
    bool isInvulnerable() const override { return invulnerable; }
    bool isZoomed() const override { return zoomed; }
    void setZoomed(bool z) override { zoomed = z; }
    bool autoFireOn() const override { return autoFire; }
    void setCrosshairEnabled(bool e) override {
        crosshairEnabled = e;
        ++crosshairWrites;
    }
    void setCrosshairFlag(bool f) override { crosshairFlag = f; }
    void showEnemyReticle(bool e) override { enemyReticle = e; }
    WeaponControl* currentWeapon() override { return weapon; }
    void playSound(Sound s) override { sounds.push_back(s); }
    void takeControls(bool, bool, bool) override {}
    float moveSpeedMult = 1.0f;
    bool cancelSprint = false;
    // Overwrites these two members on each call and leaves the rest of the state alone, so a test
    // changes the body's speed by setting the fields and running on.
    void exchangeBody(BodyState& state) override {
        state.moveSpeedMult = moveSpeedMult;
        state.cancelSprint = cancelSprint;
    }
    // Subtracts without a floor and without asking `invulnerable`: a hit of 130 on 100 points
    // leaves -30 and one entry in `damage`.
    void ApplyDamage(float d, const GameObject*, bool) override {
        damage.push_back(d);
        hitPoints -= d;
    }
    void UpdateHitTime() override {}
    void ActivateBulletTime(float) override {}
    bool meleeWeaponHeld() const override { return false; }
};

// A body part's owner that says which side it is on.
class SideMarker : public Component, public AimTarget {
  public:
    static constexpr const char* kTypeName = "SideMarker";
    static void describe(TypeBuilder<SideMarker>& t) { t.field("friendly", &SideMarker::friendly); }
    bool friendly = false;
    bool isFriendOfPlayer() const override { return friendly; }
};

// A box with a collider and no Rigidbody, so physics does not move it. `size` is the full extent:
// the floor of playerScene, 1 high and centred at y = -0.5, has its top face at y = 0.
inline nlohmann::json staticBox(const std::string& name, std::vector<float> centre, std::vector<float> size,
                                std::vector<float> rotation = {0, 0, 0},
                                const std::string& tag = "Untagged") {
    // The brace depth matters to nlohmann::json: a list of pairs that begin with strings becomes
    // an object, and the extra braces around the collider make "components" an array of one
    // object.
    return {{"name", name},
            {"tag", tag},
            {"position", centre},
            {"rotation", rotation},
            {"components", {{{"type", "BoxCollider"}, {"size", size}}}}};
}

// A movement test ground: a 200 m floor, whatever else the test puts on it, the player with its controls
// and vitals standing at `at`, and the camera rig.
inline std::string playerScene(const std::vector<nlohmann::json>& extra, std::vector<float> at = {0, 0, 0},
                               bool withVitals = true) {
    using nlohmann::json;
    json objects = json::array();
    objects.push_back(staticBox("Floor", {0, -0.5f, 0}, {200, 1, 200}, {0, 0, 0}, "Dirt"));
    for (const json& e : extra) {
        objects.push_back(e);
    }
    // The capsule is 2 high with its centre 1 above the origin, so its lowest point is the
    // object's own position. That makes `at` the place of the feet, and lets PlayerWorld::feet
    // read the transform directly.
    json playerComponents = {
        {{"type", "Rigidbody"}, {"mass", 80}, {"angularDrag", 0}},
        {{"type", "CapsuleCollider"}, {"center", {0, 1, 0}}, {"radius", 0.5}, {"height", 2}},
        {{"type", "InputControl"}},
        {{"type", "FPSRigidBodyWalker"}}};
    // A scene built without vitals has nothing for PlayerWorld::vitals to find, so such a test
    // must not call it.
    if (withVitals) {
        playerComponents.push_back({{"type", "RecordingVitals"}});
    }
    objects.push_back({{"name", "Player"},
                       {"tag", "Player"},
                       {"layer", 11},
                       {"position", at},
                       {"components", playerComponents}});
    // The rig stands beside the player in the scene, not under it, and names it through
    // "inputControl" and "playerObj". It starts 1.89 above the feet; `at` must hold three numbers,
    // as it is indexed here.
    objects.push_back(
        {{"name", "CameraRig"},
         {"position", {at[0], at[1] + 1.89f, at[2]}},
         {"components", {{{"type", "SmoothMouseLook"}, {"inputControl", "Player"}}, {{"type", "Footsteps"}}}},
         {"children",
          {{{"name", "MainCamera"},
            {"tag", "MainCamera"},
            {"components", {{{"type", "CameraControl"}, {"playerObj", "Player"}}}}}}}});
    // The physics step equals PlayerWorld::kStep. Change one alone and a frame no longer means one
    // physics step.
    json scene = {
        {"name", "Ground"}, {"settings", {{"physics", {{"fixedTimestep", 0.02}}}}}, {"objects", objects}};
    return scene.dump();
}

// The game's types and the test's own over a scene of `playerScene`, stepped at 50 frames a second so
// each frame is one physics step.
class PlayerWorld {
  public:
    static constexpr float kStep = 0.02f;

    explicit PlayerWorld(const std::string& scene)
        : engine_({{0, scene}}, [](ComponentRegistry& r) {
              registerGameTypes(r);
              r.add<RecordingVitals>();
              r.add<SideMarker>();
          }) {
        // A failed load is recorded with ADD_FAILURE because GoogleTest's fatal assertions cannot
        // be used in a constructor.
        if (auto error = engine_->loadSceneNow(0)) {
            ADD_FAILURE() << *error;
        }
    }

    Engine& engine() { return *engine_; }
    // Dereferences the result of the lookup, so the path must exist in the loaded scene; the
    // accessors below rely on the same.
    GameObject& object(const char* path) { return *engine_->world().find(path); }
    GameObject& player() { return object("Player"); }
    FPSRigidBodyWalker& walker() { return *player().getComponent<FPSRigidBodyWalker>(); }
    const PlayerControls& controls() { return player().getComponent<InputControl>()->controls(); }
    RecordingVitals& vitals() { return *player().getComponent<RecordingVitals>(); }
    SmoothMouseLook& look() { return *object("CameraRig").getComponent<SmoothMouseLook>(); }
    CameraControl& camera() { return *object("CameraRig/MainCamera").getComponent<CameraControl>(); }
    InputSystem& input() { return engine_->input(); }
    Vector3 feet() { return player().transform().position(); }

    void run(double seconds, float frame = kStep) {
        // Rounds to the nearest frame count. One second at 1.0f / 60 divides to just under 60,
        // which plain truncation would turn into 59.
        const int frames = static_cast<int>(seconds / frame + 0.5);
        for (int i = 0; i < frames; ++i) {
            engine_->frame(frame);
        }
    }
    // Seconds of play until `done` holds, at most `limit`; the time taken, or a negative number.
    template <class F>
    double runUntil(F done, double limit) {
        // `done` is asked before each frame, so a condition that already holds returns 0.0 without
        // advancing the world. The state after the last frame is not asked about.
        for (double t = 0.0; t < limit; t += kStep) {
            if (done()) {
                return t;
            }
            engine_->frame(kStep);
        }
        return -1.0;
    }
    // Leaves out y, so falling or jumping does not count: a velocity of (3, -10, 4) gives 5.
    float horizontalSpeed() {
        const Vector3 v = walker().moveVelocity();
        return std::sqrt(v.x * v.x + v.z * v.z);
    }

  private:
    TestEngine engine_;
};

}  // namespace fl::test
