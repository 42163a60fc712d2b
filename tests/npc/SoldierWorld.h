#pragma once

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

#include "app/GameTypes.h"
#include "core/DamageReceivers.h"
#include "core/PlayerStance.h"
#include "core/WeaponNoise.h"
#include "mission/GameStat.h"
#include "npc/AI.h"
#include "npc/CharacterDamage.h"
#include "npc/NPCAttack.h"
#include "npc/NPCRegistry.h"
#include "platform/Engine.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/world/GameObject.h"
#include "platform/world/World.h"
#include "player/FPSRigidBodyWalker.h"
#include "support/TestEngine.h"

namespace fl::test {

// A stand-in for the player's vitals and weapon: it records every hit and lets a test set how the player
// shoots.
class SoldierTargetPlayer : public Component, public PlayerDamageReceiver, public WeaponNoise {
  public:
    // The scene JSON names this component by the same text in soldierTargetPlayer(), so the two
    // must change together.
    static constexpr const char* kTypeName = "SoldierTargetPlayer";
    static void describe(TypeBuilder<SoldierTargetPlayer>&) {}

    // The attacker is a plain pointer that does not keep the shooter alive; its position is copied
    // at the moment of the hit, so it stays readable after the shooter has moved or gone.
    struct Hit {
        float damage;
        const GameObject* attacker;
        Vector3 attackerPosition;
        bool melee;
    };
    std::vector<Hit> hits;
    float health = 100.0f;
    // Starts as if the last shot were long past. Nothing here counts it up as the world runs, so a
    // value set by a test holds until the test changes it.
    double sinceShot = 100.0;
    bool silenced = false;

    void ApplyDamage(float damage, const GameObject* attacker, bool isMeleeAttack) override {
        // A hit without an attacker gets a default position, so check the pointer, not the
        // position, to tell whether a shooter was known.
        hits.push_back(
            {damage, attacker, attacker ? attacker->transform().position() : Vector3{}, isMeleeAttack});
        // There is no clamp and no death: six hits of 20 take health from 100 to -20, and later
        // hits are still recorded.
        health -= damage;
    }
    void UpdateHitTime() override {}
    void ActivateBulletTime(float) override {}
    bool meleeWeaponHeld() const override { return false; }
    double secondsSinceLastShot() const override { return sinceShot; }
    bool isSilenced() const override { return silenced; }
};

// A stand-in for the player's walker: a test sets how the player stands and runs.
class StanceStandIn : public Component, public PlayerStance {
  public:
    static constexpr const char* kTypeName = "StanceStandIn";
    static void describe(TypeBuilder<StanceStandIn>&) {}

    bool crouched = false;
    bool prone = false;
    bool running = false;
    // Independent of the flags above: setting crouched leaves the reported height at 1.8, so a
    // test that wants a lower player sets both. The collider in the scene does not follow either.
    float height = 1.8f;

    bool isCrouched() const override { return crouched; }
    bool isProne() const override { return prone; }
    bool isRunning() const override { return running; }
    float leanAmount() const override { return 0.0f; }
    GameObject* leanObject() const override { return nullptr; }
    float capsuleHeight() const override { return height; }
};

inline void registerSoldierTestTypes(ComponentRegistry& registry) {
    registerGameTypes(registry);
    registry.add<SoldierTargetPlayer>();
    registry.add<StanceStandIn>();
}

// A soldier template: brain, agent, rifle and hit points, a body on layer 13 that takes hits and a gun
// collider on its own layer-13 part in front of its eyes (its own sight must pass it).
inline nlohmann::json armedSoldierTemplate(const std::string& name, int faction, float hitPoints = 100.0f) {
    // Brace depth matters: nlohmann makes an object of a list whose elements are all pairs
    // starting with a string, and an array of other lists. The gun box is 0.5 long and centred at
    // z = 0.45, so it spans 0.2 to 0.7 at exactly the eye height of 1.4.
    return {
        {"name", name},
        {"components",
         {{{"type", "AI"},
           {"factionNum", faction},
           {"eyeHeight", 1.4},
           {"runSpeed", 4.0},
           {"walkSpeed", 1.5},
           {"shotDuration", 0.4}},
          {{"type", "NavMeshAgent"}, {"speed", 4.0}, {"radius", 0.4}, {"height", 1.8}, {"angularSpeed", 360}},
          {{"type", "NPCAttack"}, {"burstShots", 3}, {"fireRate", 0.12}, {"damage", 10}},
          {{"type", "CharacterDamage"}, {"hitPoints", hitPoints}},
          {{"type", "Rigidbody"}, {"isKinematic", true}, {"useGravity", false}}}},
        {"children",
         {{{"name", "Body"},
           {"layer", 13},
           {"position", {0, 0.8, 0}},
           {"components",
            {{{"type", "CapsuleCollider"}, {"radius", 0.35}, {"height", 1.4}},
             {{"type", "LocationDamage"}, {"AIComponent", "@" + name}}}}},
          {{"name", "Gun"},
           {"layer", 13},
           {"position", {0, 1.4, 0.45}},
           {"components", {{{"type", "BoxCollider"}, {"size", {0.1, 0.1, 0.5}}}}}}}}};
}

// Tests fill this with designated initialisers, which must follow the declaration order, so
// reordering the fields can break a test that names several.
struct SoldierWorldLayout {
    bool withWall = false;  // a wall 6 m wide across z = 10
    bool withGameStat = false;
    bool withRegistry = true;
    bool walkingPlayer = false;        // the player's real body and controls instead of the stance stand-in
    bool withDamageIndicator = false;  // one marker, "Hud/Marker", seen from the main camera
};

// The marker path must match the child built below. The tests expect "right" for a shooter at x =
// 10 and "behind" for one at z = -10.
inline nlohmann::json damageIndicator() {
    return {{"name", "Hud"},
            {"components",
             {{{"type", "DamageIndicator"},
               {"view", "MainCamera"},
               {"markers", {"Hud/Marker"}},
               {"pictures", {"ahead", "right", "behind", "left"}}}}},
            {"children",
             {{{"name", "Marker"}, {"components", {{{"type", "RectLayout"}}, {{"type", "Image"}}}}}}}};
}

inline nlohmann::json soldierTargetPlayer(bool walking) {
    using nlohmann::json;
    json components =
        walking
            ? json{{{"type", "Rigidbody"}, {"mass", 80}, {"angularDrag", 0}},
                   {{"type", "CapsuleCollider"}, {"center", {0, 1, 0}}, {"radius", 0.5}, {"height", 2}},
                   {{"type", "InputControl"}},
                   {{"type", "FPSRigidBodyWalker"}},
                   {{"type", "SoldierTargetPlayer"}}}
            : json{{{"type", "Rigidbody"}, {"isKinematic", true}, {"useGravity", false}},
                   {{"type", "CapsuleCollider"}, {"center", {0, 0.9, 0}}, {"radius", 0.4}, {"height", 1.8}},
                   {{"type", "SoldierTargetPlayer"}},
                   {{"type", "StanceStandIn"}}};
    return {{"name", "Player"}, {"layer", 11}, {"position", {0, 0, 0}}, {"components", components}};
}

// Soldiers know the player as the one the main camera follows; the walking body also needs the camera's
// rig, whose eye height tells it when a stance has settled.
inline nlohmann::json mainCamera(bool onRig) {
    using nlohmann::json;
    const json camera = {{"name", "MainCamera"},
                         {"tag", "MainCamera"},
                         {"components", {{{"type", "CameraControl"}, {"playerObj", "Player"}}}}};
    if (!onRig) {
        return camera;
    }
    // The camera becomes a child of the rig but keeps its name, which the damage indicator's
    // "view" relies on.
    return {
        {"name", "CameraRig"},
        {"position", {0, 1.89, 0}},
        {"components", {{{"type", "SmoothMouseLook"}, {"inputControl", "Player"}}, {{"type", "Footsteps"}}}},
        {"children", {camera}}};
}

inline std::string soldierScene(const SoldierWorldLayout& layout) {
    using nlohmann::json;
    // The floor is 1 m thick and centred at y = -0.5, so its top lies at y = 0; it reaches 45 m
    // from the origin along x and z, which bounds where soldiers can stand.
    json objects = {
        {{"name", "Floor"},
         {"position", {0, -0.5, 0}},
         {"components", {{{"type", "BoxCollider"}, {"size", {90, 1, 90}}}}}},
        soldierTargetPlayer(layout.walkingPlayer),
        mainCamera(layout.walkingPlayer),
        {{"name", "Route"},
         {"components", {{{"type", "WaypointGroup"}, {"wayPoints", {"Route/A", "Route/B", "Route/C"}}}}},
         {"children",
          {{{"name", "A"}, {"position", {30, 0, -30}}},
           {{"name", "B"}, {"position", {30, 0, -20}}},
           {{"name", "C"}, {"position", {30, 0, -10}}}}}},
        {{"name", "EmptyRoute"}, {"components", {{{"type", "WaypointGroup"}}}}}};
    if (layout.withWall) {
        // Spans x from -3 to 3, y from 0 to 3 and z from 9.75 to 10.25, so it stands between a
        // player at the origin and a soldier at z = 20.
        objects.push_back({{"name", "Wall"},
                           {"position", {0, 1.5, 10}},
                           {"components", {{{"type", "BoxCollider"}, {"size", {6, 3, 0.5}}}}}});
    }
    if (layout.withRegistry) {
        objects.push_back({{"name", "NPC Manager"}, {"components", {{{"type", "NPCRegistry"}}}}});
    }
    if (layout.withGameStat) {
        objects.push_back({{"name", "Outcome"}, {"components", {{{"type", "GameStat"}}}}});
    }
    if (layout.withDamageIndicator) {
        objects.push_back(damageIndicator());
    }
    // spawn() looks these up by name. "Weak" shares faction 3 with "Third" but has a quarter of
    // its hit points.
    json templates = {armedSoldierTemplate("Enemy", 2), armedSoldierTemplate("Third", 3),
                      armedSoldierTemplate("Squad", 1), armedSoldierTemplate("Weak", 3, 25.0f)};
    // The navigation agent's radius and height repeat those of the templates' NavMeshAgent; change
    // them together.
    return json{
        {"name", "Soldiers"},
        {"settings",
         {{"navigation",
           {{"maxAgents", 300}, {"agentRadius", 0.4}, {"agentHeight", 1.8}, {"agentMaxClimb", 0.4}}}}},
        {"objects", objects},
        {"templates", templates}}
        .dump();
}

// A flat 90 m yard with a player (stand-ins or the real body), a patrol route far off to the side and soldier
// templates.
class SoldierWorld {
  public:
    static constexpr float kFrame = 1.0f / 60.0f;

    explicit SoldierWorld(const SoldierWorldLayout& layout = {}, std::uint64_t seed = 1)
        : engine_({{2, soldierScene(layout)}}, registerSoldierTestTypes, seed) {
        const std::optional<std::string> fault = engine_->loadSceneNow(2);
        // The message is evaluated only when the check fails, which is exactly when the optional
        // holds a value to dereference.
        EXPECT_FALSE(fault) << *fault;
        EXPECT_NE(engine_->system<NavigationSystem>()->mesh(), nullptr);
        engine_->frame(kFrame);
    }

    Engine& engine() { return *engine_; }
    World& world() { return engine_->world(); }
    void run(double seconds) { engine_.runSeconds(seconds, kFrame); }

    GameObject& playerObject() { return *world().find("Player"); }
    SoldierTargetPlayer& player() { return *playerObject().getComponent<SoldierTargetPlayer>(); }
    // Valid only without walkingPlayer, since the walking body has no StanceStandIn.
    StanceStandIn& stance() { return *playerObject().getComponent<StanceStandIn>(); }
    double now() { return engine_->time().timeSinceSceneLoad(); }
    // Takes a handle because the body may already have been removed; a missing object or missing
    // CharacterDamage counts as dead, just like hit points at or below zero.
    static bool dead(const Handle<GameObject>& soldier) {
        const GameObject* s = soldier.get();
        const CharacterDamage* life = s ? s->getComponent<CharacterDamage>() : nullptr;
        return life == nullptr || life->remainingHitPoints() <= 0.0f;
    }
    void placePlayer(const Vector3& at) { playerObject().transform().setPosition(at); }

    // A soldier from a template, at `at` facing `yaw` degrees (0 looks along +z). Fields set through
    // `setup` are seen by its spawn routine, as a spawner's would be.
    AI& spawn(const std::string& templateName, const Vector3& at, float yaw = 0.0f,
              const std::function<void(AI&)>& setup = {}) {
        const GameObject* source = nullptr;
        for (const auto& object : world().objects()) {
            // Spawned soldiers and a template's own children are in the same list, so the name
            // alone is not enough: the match must be a template and have no parent.
            if (object->isTemplate() && object->name() == templateName &&
                object->transform().parent() == nullptr) {
                source = object.get();
            }
        }
        EXPECT_NE(source, nullptr) << templateName;
        // Spawning adds to the object list, so it waits until the loop over that list has ended. A
        // yaw of 180 turns a soldier at z = 10 towards a player at the origin.
        GameObject* soldier = world().spawn(*source, at, Quaternion::fromEuler({0, yaw, 0}));
        AI& brain = *soldier->getComponent<AI>();
        // Runs before another frame passes. The brain returned afterwards belongs to the world, so
        // a test that outlasts the soldier should keep a handle instead of this reference.
        if (setup) {
            setup(brain);
        }
        return brain;
    }

  private:
    // Owns the world, so references obtained from this class end with it.
    TestEngine engine_;
};

}  // namespace fl::test
