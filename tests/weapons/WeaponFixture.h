#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "app/GameTypes.h"
#include "core/DamageReceivers.h"
#include "platform/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/world/GameObject.h"
#include "platform/world/World.h"
#include "support/TestEngine.h"
#include "weapons/WeaponBehavior.h"

namespace fl::test {

// Receivers that keep what reached them, standing in for the soldier, the player and a prop.
struct SoldierHitRecord {
    std::string part;
    SoldierHit hit;
};

inline std::vector<SoldierHitRecord>& soldierHits() {
    static std::vector<SoldierHitRecord> hits;
    return hits;
}

class RecordingSoldier : public Component, public SoldierDamageReceiver {
  public:
    static constexpr const char* kTypeName = "RecordingSoldier";
    static void describe(TypeBuilder<RecordingSoldier>& t) { t.field("alive", &RecordingSoldier::alive); }
    bool alive = true;
    void ApplyDamage(const SoldierHit& hit) override { soldierHits().push_back({gameObject().name(), hit}); }
    bool receivesHits() const override { return alive; }
};

class RecordingPart : public Component, public BodyPartDamageReceiver {
  public:
    static constexpr const char* kTypeName = "RecordingPart";
    static void describe(TypeBuilder<RecordingPart>& t) { t.field("alive", &RecordingPart::alive); }
    bool alive = true;
    void ApplyDamage(const SoldierHit& hit) override { soldierHits().push_back({gameObject().name(), hit}); }
    bool receivesHits() const override { return alive; }
    bool backstabPossible() const override { return false; }
};

class RecordingPlayer : public Component, public PlayerDamageReceiver {
  public:
    static constexpr const char* kTypeName = "RecordingPlayer";
    int hitMarkers = 0;
    void ApplyDamage(float, const GameObject*, bool) override {}
    void UpdateHitTime() override { ++hitMarkers; }
    void ActivateBulletTime(float) override {}
    bool meleeWeaponHeld() const override { return false; }
};

class RecordingProp : public Component, public PropDamageReceiver {
  public:
    static constexpr const char* kTypeName = "RecordingProp";
    float taken = 0.0f;
    int calls = 0;
    void ApplyDamage(float damage) override {
        taken += damage;
        ++calls;
    }
};

inline void registerWithRecorders(ComponentRegistry& registry) {
    registerGameTypes(registry);
    registry.add<RecordingSoldier>();
    registry.add<RecordingPart>();
    registry.add<RecordingPlayer>();
    registry.add<RecordingProp>();
}

// Layers a shot may hit in the fixture: default, props, characters, water.
inline constexpr int kShotMask = (1 << 0) | (1 << 1) | (1 << 13) | (1 << 18);

// A player looking down +z from the origin with one weapon in hand, and what may stand in front of it:
// a soldier with a head and a chest, a wall, a loose box and a prop.
struct Range {
    nlohmann::json weapon = nlohmann::json::object();
    bool wall = false;       // a wall at z = 5 between the player and the soldier
    bool soldier = true;     // at z = 10
    bool looseBox = false;   // a dynamic box at z = 6, in the line of fire
    int propLayer = -1;      // a prop in the line of fire at z = 7 on this layer
    float eyeHeight = 1.1f;  // of the camera: 1.1 looks at the soldier's chest, 1.68 at its head
    bool gunActive = true;
};

inline nlohmann::json box(const std::string& name, std::vector<float> at, std::vector<float> size) {
    return {{"name", name}, {"position", at}, {"components", {{{"type", "BoxCollider"}, {"size", size}}}}};
}

inline std::string rangeScene(const Range& r) {
    using nlohmann::json;
    json settings = {{"type", "WeaponBehavior"}, {"bulletMask", kShotMask}};
    settings.update(r.weapon);
    json holder = {{"name", "Weapons"},
                   {"components",
                    {{{"type", "AudioSource"}, {"playOnAwake", false}},
                     {{"type", "AudioSource"}, {"playOnAwake", false}},
                     {{"type", "AudioSource"}, {"playOnAwake", false}}}},
                   {"children", {{{"name", "Gun"}, {"active", r.gunActive}, {"components", {settings}}}}}};
    json player = {{"name", "Player"},
                   {"tag", "Player"},
                   {"layer", 11},
                   {"components",
                    {{{"type", "CapsuleCollider"}, {"center", {0, 0.9, 0}}, {"radius", 0.4}, {"height", 1.8}},
                     {{"type", "RecordingPlayer"}},
                     {{"type", "InputControl"}}}},
                   {"children",
                    {{{"name", "Camera"},
                      {"position", {0, r.eyeHeight, 0}},
                      {"components", {{{"type", "Camera"}}}},
                      {"children", {holder}}}}}};
    json objects = {box("Floor", {0, -0.5f, 0}, {40, 1, 40}), player};
    if (r.soldier) {
        objects.push_back(
            {{"name", "Soldier"},
             {"layer", 13},
             {"position", {0, 0, 10}},
             {"components", {{{"type", "RecordingSoldier"}}}},
             {"children",
              {{{"name", "Chest"},
                {"layer", 13},
                {"tag", "Flesh"},
                {"position", {0, 1.1, 0}},
                {"components",
                 {{{"type", "BoxCollider"}, {"size", {0.6, 0.8, 0.4}}}, {{"type", "RecordingPart"}}}}},
               {{"name", "Head"},
                {"layer", 13},
                {"tag", "Flesh"},
                {"position", {0, 1.68, 0}},
                {"components",
                 {{{"type", "SphereCollider"}, {"radius", 0.15}}, {{"type", "RecordingPart"}}}}}}}});
    }
    if (r.wall) {
        objects.push_back(box("Wall", {0, 1.5f, 5}, {6, 3, 0.5f}));
    }
    if (r.looseBox) {
        json crate = box("Crate", {0, 0.5f, 6}, {1, 3.5f, 1});
        crate["components"].push_back({{"type", "Rigidbody"}, {"mass", 2.0}});
        objects.push_back(crate);
    }
    if (r.propLayer >= 0) {
        json prop = box("Prop", {0, 1.5f, 7}, {1, 3, 0.5f});
        prop["layer"] = r.propLayer;
        prop["components"].push_back({{"type", "RecordingProp"}});
        objects.push_back(prop);
    }
    return json{{"name", "Range"}, {"settings", {{"navigation", false}}}, {"objects", objects}}.dump();
}

class WeaponRange {
  public:
    explicit WeaponRange(const Range& range = {}, std::uint64_t seed = 7)
        : engine_({{2, rangeScene(range)}}, registerWithRecorders, seed) {
        soldierHits().clear();
    }

    // Loads the range and lets the level settle, so reloads are allowed.
    WeaponBehavior& start(double settle = 2.5) {
        EXPECT_FALSE(engine_->loadSceneNow(2));
        run(settle);
        return weapon();
    }
    WeaponBehavior& weapon() {
        return *engine_->world().find("Player/Camera/Weapons/Gun")->getComponent<WeaponBehavior>();
    }
    RecordingPlayer& player() { return *engine_->world().find("Player")->getComponent<RecordingPlayer>(); }
    Engine& engine() { return *engine_; }
    TestEngine& testEngine() { return engine_; }
    void hold(const char* button, bool held) { engine_->input().setButton(button, held); }
    void run(double seconds) { engine_.runSeconds(seconds, kFrame); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine_->frame(kFrame);
        }
    }
    // Fire held for `n` frames, then let go for a frame; the shots accepted meanwhile.
    int fireFrames(int n) {
        const int before = weapon().shotsFired();
        hold("Fire", true);
        frames(n);
        hold("Fire", false);
        frames(1);
        return weapon().shotsFired() - before;
    }

    static constexpr float kFrame = 1.0f / 60.0f;

  private:
    TestEngine engine_;
};

}  // namespace fl::test
