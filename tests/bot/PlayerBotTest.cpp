// What the player bot does with what it sees: a yard with a wall, an enemy in the open and the HUD's
// health bar, and no player body, so the bot's intent is read off the controls it sets.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <optional>
#include <string>

#include "bot/PlayerBot.h"
#include "core/AimTarget.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/world/Component.h"
#include "platform/world/GameObject.h"
#include "platform/world/World.h"
#include "support/TestEngine.h"

namespace fl {
namespace {

using nlohmann::json;

// A character the aim recognises as an enemy.
class Foe : public Component, public AimTarget {
  public:
    static constexpr const char* kTypeName = "Foe";
    static void describe(TypeBuilder<Foe>&) {}
    bool isFriendOfPlayer() const override { return false; }
};

struct YardSetup {
    float health = 1.0f;                         // the health bar's fill
    bool foe = true;                             // an enemy in the open ahead
    std::optional<Vector3> pack = std::nullopt;  // a health pack lying there
};

json box(const std::string& name, std::vector<float> at, std::vector<float> size,
         const std::string& tag = "") {
    json o{{"name", name}, {"position", at}, {"components", {{{"type", "BoxCollider"}, {"size", size}}}}};
    if (!tag.empty()) {
        o["tag"] = tag;
    }
    return o;
}

json node(const std::string& name, json children, json components = json::array()) {
    return json{{"name", name}, {"children", std::move(children)}, {"components", std::move(components)}};
}

std::string yard(const YardSetup& setup) {
    const json bar =
        node("HealthBar", json::array(), json::array({{{"type", "Image"}, {"fillAmount", setup.health}}}));
    const json ammo =
        node("Ammo", json::array(), json::array({{{"type", "Text"}, {"text", "Rifle  30 / 90"}}}));
    json foe = node("Foe", json::array({box("Body", {0, 1.0f, 0}, {0.6f, 1.8f, 0.4f}, "Flesh")}),
                    json::array({{{"type", "Foe"}}}));
    foe["position"] = {0, 0, 14};
    json objects = json::array({
        box("Ground", {0, -0.1f, 0}, {40, 0.2f, 40}),
        // East of the sight line from the foe: behind it, out of the foe's view, is cover.
        box("Wall", {5, 1.5f, 3}, {5, 3, 0.5f}),
        json{{"name", "Eye"}, {"tag", "MainCamera"}, {"position", {0, 1.6f, 0}}},
        node("Canvas",
             json::array({node("GamePlay", json::array({node("Vitals", json::array({bar})),
                                                        node("WeaponHud", json::array({ammo}))}))})),
    });
    if (setup.foe) {
        objects.push_back(foe);
    }
    if (setup.pack) {
        objects.push_back(
            box("Pack", {setup.pack->x, 0.15f, setup.pack->z}, {0.3f, 0.2f, 0.3f}, "pickuphealthkit"));
    }
    return json{
        {"name", "Yard"}, {"settings", {{"navigation", {{"agentRadius", 0.4}}}}}, {"objects", objects}}
        .dump();
}

class BotInYard : public ::testing::Test {
  protected:
    void load(const YardSetup& setup) {
        engine_ = std::make_unique<test::TestEngine>(std::map<int, std::string>{{0, yard(setup)}},
                                                     [](ComponentRegistry& r) { r.add<Foe>(); });
        ASSERT_FALSE((*engine_)->loadSceneNow(0).has_value());
    }

    // Frames of the bot deciding and the engine taking its controls; true if it fired in any of them.
    bool play(double seconds) {
        bool fired = false;
        for (double t = 0.0; t < seconds; t += kFrame) {
            bot_.frame(engine(), static_cast<float>(kFrame));
            engine().frame(static_cast<float>(kFrame));
            fired = fired || engine().input().snapshot().held("Fire");
        }
        return fired;
    }

    Engine& engine() { return **engine_; }

    // Where the controls it holds would walk: the move axes turned into the ground plane.
    Vector3 heading() {
        const Transform& eye = engine().world().find("Eye")->transform();
        const InputSnapshot& in = engine().input().snapshot();
        const auto flat = [](Vector3 v) { return Vector3{v.x, 0.0f, v.z}.normalized(); };
        return (flat(eye.forward()) * in.axis("Joystick Move Y") +
                flat(eye.right()) * in.axis("Joystick Move X"))
            .normalized();
    }

    static constexpr double kFrame = 1.0 / 72.0;
    std::unique_ptr<test::TestEngine> engine_;
    PlayerBot bot_{0.9f, 7};
};

TEST_F(BotInYard, AHealthyBotFiresOnAnEnemyInViewAndTakesNoCover) {
    load({});
    EXPECT_TRUE(play(2.0));
    EXPECT_FALSE(bot_.coverSpot().has_value());
}

TEST_F(BotInYard, AHurtBotMakesForASpotTheEnemyCannotSee) {
    load({.health = 0.3f});
    play(1.0);
    const std::optional<Vector3> spot = bot_.coverSpot();
    ASSERT_TRUE(spot.has_value()) << "no cover taken";
    const Vector3 chest{0, 1.2f, 14};
    const Vector3 line = *spot + Vector3{0, 1.6f, 0} - chest;
    const auto hit = engine().physics().raycast(chest, line.normalized(), line.length());
    ASSERT_TRUE(hit.has_value()) << "the foe sees the spot";
    EXPECT_EQ(hit->gameObject().name(), "Wall");
    const Vector3 to = Vector3{spot->x, 0, spot->z}.normalized();
    EXPECT_GT(heading().dot(to), 0.7f) << "the controls do not walk there";
}

TEST_F(BotInYard, AHurtBotWalksToAHealthPackInSightAndIgnoresOneBehindTheWall) {
    const Vector3 inSight{-2, 0, 4};
    load({.health = 0.5f, .foe = false, .pack = inSight});
    play(0.6);
    ASSERT_TRUE(bot_.healthPackSpot().has_value());
    EXPECT_LT(Vector3::distance(*bot_.healthPackSpot(), inSight), 0.5f);
    EXPECT_GT(heading().dot(inSight.normalized()), 0.7f) << "the controls do not walk there";

    bot_ = PlayerBot{0.9f, 7};
    load({.health = 0.5f, .foe = false, .pack = Vector3{5, 0, 5}});  // the wall between it and the eye
    play(0.6);
    EXPECT_FALSE(bot_.healthPackSpot().has_value());

    bot_ = PlayerBot{0.9f, 7};
    load({.health = 0.9f, .foe = false, .pack = inSight});
    play(0.6);
    EXPECT_FALSE(bot_.healthPackSpot().has_value()) << "hardly hurt, it is not worth the walk";
}

}  // namespace
}  // namespace fl
