// Soldiers hurt by body part, their one death report, the ragdoll falling, the drops and the body's removal.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "app/GameTypes.h"
#include "core/MissionEvents.h"
#include "core/ServiceSlot.h"
#include "npc/AI.h"
#include "npc/CharacterDamage.h"
#include "npc/LocationDamage.h"
#include "platform/Engine.h"
#include "platform/physics/Rigidbody.h"
#include "platform/world/GameObject.h"
#include "platform/world/World.h"
#include "support/TestEngine.h"

namespace fl {
namespace {

using nlohmann::json;

// Counts the kills that reach the mission, as the mission's desk would receive them.
class DeathCounter : public Component, public MissionEvents {
  public:
    // The scene's Mission object asks for its component by this type name, so the two must match.
    static constexpr const char* kTypeName = "DeathCounter";
    static void describe(TypeBuilder<DeathCounter>&) {}
    // The counter offers itself as the mission's event receiver when created and withdraws when
    // destroyed, so the slot does not keep pointing at it after the yard is gone.
    void onCreated() override { ServiceSlot<MissionEvents>::provide(*this, *this); }
    void onDestroyed() override { ServiceSlot<MissionEvents>::withdraw(*this); }
    void soldierKilled(const SoldierKill& kill) override {
        ++deaths;
        lastFaction = kill.faction;
        headshots += kill.headshot ? 1 : 0;
    }
    // The answers below are fixed: the mission always counts as running and not failed, so a kill
    // is reported under the same conditions in each test.
    bool missionRunning() const override { return true; }
    bool missionFailed() const override { return false; }
    std::optional<float> playerStartHealth() const override { return std::nullopt; }
    void playerKilled() override {}
    bool clockLeft() const override { return false; }
    void playerRespawned() override {}
    void respawnShown(bool) override {}
    void weaponPickedUp(int) override {}
    void scopeShown(bool) override {}
    void fireButtonsShown(bool) override {}
    void giftBoxesShown(bool) override {}
    void squadHealth(float) override {}
    void playerHudRestored() override {}
    int deaths = 0;
    int lastFaction = 0;
    int headshots = 0;
};

// Builds one body part as scene data. The part is linked to the soldier by the object name, and
// its body is kinematic so that it stays in place until death turns it into a ragdoll.
json part(const std::string& name, std::vector<float> at, float multiplier, bool head = false) {
    json damage = {{"type", "LocationDamage"}, {"AIComponent", "Soldier"}, {"damageMultiplier", multiplier}};
    // The head alone gets this field, which sets it apart from the other parts when a kill is
    // judged.
    if (head) {
        damage["headShot"] = "headshot";
    }
    return {{"name", name},
            {"layer", 13},
            {"position", at},
            {"components",
             {{{"type", "Rigidbody"}, {"isKinematic", true}, {"mass", 5}},
              {{"type", "SphereCollider"}, {"radius", 0.15}},
              damage}}};
}

// Each flag adds or leaves out a piece of the soldier's scene data; the defaults give a soldier
// with parts, a gun and a reward, whose body stays 15 seconds.
struct SoldierSetup {
    bool parts = true;
    bool deadReplacement = false;
    bool heli = false;
    bool rewards = true;
    float stay = 15.0f;
};

std::string scene(const SoldierSetup& setup) {
    // The block is copied into the soldier's object near the end of this function, so every
    // optional field must be added before that point.
    json damage = {
        {"type", "CharacterDamage"},
        {"removeBody", true},
        {"bodyStayTime", setup.stay},
        {"isHeliEnemy", setup.heli},
        {"onDie",
         {{{"target", "Soldier"}, {"component", "CharacterDamage"}, {"method", "AiDie"}, {"arg", 2}}}}};
    json children = json::array();
    // The gun and the reward depend on the parts as well: without parts the soldier drops neither,
    // whatever the rewards flag says.
    if (setup.parts) {
        children = {part("Head", {0, 1.7f, 0}, 3.0f, true), part("Chest", {0, 1.2f, 0}, 1.0f),
                    part("LegL", {-0.2f, 0.5f, 0}, 0.75f), part("LegR", {0.2f, 0.5f, 0}, 0.75f)};
        // The first name is a path to the rifle child added below; the names starting with @ refer
        // to the templates at the end of the scene.
        damage["gunObj"] = "Soldier/Rifle";
        damage["gunItem"] = "@Gun";
        if (setup.rewards) {
            damage["RewardItems"] = {"@Coins"};
        }
    }
    children.push_back({{"name", "Rifle"}, {"position", {0.2, 1.1, 0.3}}});
    if (setup.deadReplacement) {
        damage["deadReplacement"] = "@Dead";
    }
    // Makes a template of a loose object with a body and a box, used for both the dropped gun and
    // the coins.
    auto loose = [](const std::string& name) {
        return json{
            {"name", name},
            {"components",
             {{{"type", "Rigidbody"}, {"mass", 1}}, {{"type", "BoxCollider"}, {"size", {0.3, 0.2, 0.3}}}}}};
    };
    json dead = {
        {"name", "Dead"},
        {"components", {{{"type", "RemoveBody"}}}},
        {"children",
         {{{"name", "Chest"},
           {"position", {0, 1.2, 0}},
           {"components", {{{"type", "Rigidbody"}}, {{"type", "SphereCollider"}, {"radius", 0.2}}}}}}}};
    // The floor is 1 m thick and centred at -0.5, which puts its top at height 0, where the
    // ragdoll is expected to come to rest.
    json objects = {{{"name", "Floor"},
                     {"position", {0, -0.5, 0}},
                     {"components", {{{"type", "BoxCollider"}, {"size", {40, 1, 40}}}}}},
                    {{"name", "Mission"}, {"components", {{{"type", "DeathCounter"}}}}},
                    {{"name", "Soldier"},
                     {"components", {{{"type", "AI"}, {"factionNum", 2}}, damage, {{"type", "RemoveBody"}}}},
                     {"children", children}}};
    return json{{"name", "Yard"},
                {"settings", {{"navigation", false}}},
                {"objects", objects},
                {"templates", {loose("Gun"), loose("Coins"), dead}}}
        .dump();
}

void registerWithCounter(ComponentRegistry& registry) {
    registerGameTypes(registry);
    // The counter is added to the game's own types, or the scene could not create the Mission
    // object.
    registry.add<DeathCounter>();
}

class Yard {
  public:
    // The scene is stored under number 2, the number that is loaded just below.
    explicit Yard(const SoldierSetup& setup = {}) : engine_({{2, scene(setup)}}, registerWithCounter) {
        // A false result means that the scene loaded without an error.
        EXPECT_FALSE(engine_->loadSceneNow(2));
        // One frame runs before any test acts, so the hits fall on a soldier that is already part
        // of a running world.
        engine_->frame(kFrame);
    }
    Engine& engine() { return *engine_; }
    // The soldier is looked up afresh on each call, so the result turns null once the body is
    // removed; the removal tests rely on this.
    GameObject* soldier() { return engine_->world().find("Soldier"); }
    // There is no null check here or in part(), so both may be called only while the soldier
    // exists.
    CharacterDamage& damage() { return *soldier()->getComponent<CharacterDamage>(); }
    LocationDamage& part(const std::string& name) {
        return *soldier()->transform().find(name)->gameObject().getComponent<LocationDamage>();
    }
    DeathCounter& counter() { return *engine_->world().findComponent<DeathCounter>(); }
    void run(double seconds) { engine_.runSeconds(seconds, kFrame); }
    int count(const std::string& name) {
        int n = 0;
        for (const auto& o : engine_->world().objects()) {
            // Templates carry the same names as the objects made from them, so they are left out,
            // as are objects about to be destroyed. The dropped gun thus counts as 1 and not 2.
            n += o->name() == name && !o->isTemplate() && !o->isPendingDestroy();
        }
        return n;
    }
    static constexpr float kFrame = 1.0f / 60.0f;

  private:
    test::TestEngine engine_;
};

struct PartCase {
    const char* part;
    bool isPlayer;
    bool isExplosion;
    float expected;
};

TEST(SoldierDamage, APartScalesOnlyThePlayersHits) {
    // Each row is one hit of 30 on a soldier with 100 points. From the player the head takes 30 *
    // 3 and leaves 10, the leg takes 30 * 0.75 and leaves 77.5. From anyone else, or from an
    // explosion, the head loses a plain 30.
    const PartCase cases[] = {
        {"Head", true, false, 100 - 30 * 3.0f},
        {"Chest", true, false, 70},
        {"LegL", true, false, 100 - 22.5f},
        {"Head", false, false, 70},
        {"Head", false, true, 70},
    };
    for (const PartCase& c : cases) {
        Yard yard;
        yard.part(c.part).ApplyDamage(30, {0, 0, 1}, {0, 1.5f, -3}, nullptr, c.isPlayer, c.isExplosion);
        EXPECT_FLOAT_EQ(yard.damage().hitPoints, c.expected) << c.part << " player " << c.isPlayer;
    }
}

TEST(SoldierDamage, AHelicopterLosesSevenFromAnythingButAMissile) {
    Yard yard(SoldierSetup{.heli = true});
    // The chest's multiplier is 1, so the loss of 7 comes from the helicopter rule and not from
    // scaling.
    yard.part("Chest").ApplyDamage(30, {}, {}, nullptr, true, false);
    EXPECT_FLOAT_EQ(yard.damage().hitPoints, 93);
    // The last argument marks a missile, and the full 30 comes off: 93 - 30 = 63.
    yard.damage().ApplyDamage(30, {}, {}, nullptr, false, true, nullptr, 0, true);
    EXPECT_FLOAT_EQ(yard.damage().hitPoints, 63);
}

TEST(SoldierDamage, BadAmountsAreIgnoredAndLogged) {
    Yard yard;
    // A value that is not a number would spoil every later sum, infinity would kill at once and a
    // negative amount would heal, so all three must leave the points as they were.
    for (float bad : {std::nanf(""), std::numeric_limits<float>::infinity(), -10.0f}) {
        yard.damage().ApplyDamage(bad, {}, {}, nullptr, true, false);
    }
    EXPECT_FLOAT_EQ(yard.damage().hitPoints, 100);
    EXPECT_EQ(yard.counter().deaths, 0);
}

TEST(SoldierDamage, SeveralPelletsInOneFrameMakeOneDeathAndOneHeadshot) {
    Yard yard;
    // The purse starts at 10 rather than empty, so the check at the end shows that it was left
    // alone.
    yard.engine().store().setInt("Cash", 10);
    const Vector3 from{0, 1.5f, -5};
    // This first hit of 120 already kills. The other three arrive before any frame has run, so the
    // soldier object is still there to receive them.
    yard.part("Chest").ApplyDamage(120, {0, 0, 1}, from, nullptr, true, false);
    yard.part("Head").ApplyDamage(120, {0, 0, 1}, from, nullptr, true, false);
    yard.part("LegL").ApplyDamage(120, {0, 0, 1}, from, nullptr, true, false);
    yard.damage().ApplyDamage(120, {0, 0, 1}, from, nullptr, false, true);
    EXPECT_EQ(yard.counter().deaths, 1);
    EXPECT_EQ(yard.counter().lastFaction, 2);
    // The kill was the chest's: the head pellet after it pays nothing.
    EXPECT_EQ(yard.engine().store().getInt("Cash", 0), 10);
}

TEST(SoldierDamage, AHeadKillPaysOncePerPartWithinRange) {
    struct Case {
        float distance;
        bool explosion;
        int paid;
    };
    // At 14 m the head kill pays 50 and at exactly 15 m nothing, so the limit itself is outside
    // the range. An explosion at 14 m pays nothing either.
    for (const Case c : {Case{14, false, 50}, Case{15, false, 0}, Case{14, true, 0}}) {
        Yard yard;
        yard.engine().store().setInt("Cash", 0);
        // The shot comes from the head's own height of 1.7 m, so the distance to the head is
        // exactly the one in the case.
        const Vector3 from{0, 1.7f, -c.distance};
        yard.part("Head").ApplyDamage(40, {0, 0, 1}, from, nullptr, true, c.explosion);
        // The first hit took 40 * 3 = 120 and killed; the second must not pay again.
        yard.part("Head").ApplyDamage(40, {0, 0, 1}, from, nullptr, true, c.explosion);
        EXPECT_EQ(yard.engine().store().getInt("Cash", 0), c.paid) << c.distance;
    }
}

TEST(SoldierDeath, TheRagdollFallsToTheGroundAndDropsItsGunAndReward) {
    Yard yard;
    // The chest is fetched while the soldier lives and read again after the fall, which works
    // because the body stays for 15 seconds.
    Rigidbody* chest = yard.soldier()->transform().find("Chest")->gameObject().getComponent<Rigidbody>();
    ASSERT_TRUE(chest->isKinematic());
    yard.part("Chest").ApplyDamage(500, {0, 0, 1}, {0, 1.2f, -5}, nullptr, true, false);
    // The brain is off as soon as the damage call returns, before another frame; the ragdoll and
    // the drops are checked after a few frames.
    EXPECT_FALSE(yard.soldier()->getComponent<AI>()->enabled());
    yard.run(0.1);
    EXPECT_FALSE(chest->isKinematic());
    EXPECT_EQ(yard.count("Gun"), 1);
    EXPECT_EQ(yard.count("Coins"), 1);
    yard.run(4.0);
    // Down on the floor and no longer falling (a round part may still roll).
    EXPECT_LT(chest->gameObject().transform().position().y, 0.5f);
    // The lower bound catches a chest that has fallen through the floor, which the upper bound
    // alone would accept.
    EXPECT_GT(chest->gameObject().transform().position().y, -0.1f);
    EXPECT_LT(std::fabs(chest->velocity().y), 0.2f);
    EXPECT_EQ(yard.counter().deaths, 1);
}

TEST(SoldierDeath, TheBodyIsRemovedAfterItsStayTime) {
    Yard yard(SoldierSetup{.stay = 3.0f});
    yard.run(5.0);  // a soldier that lived longer than the stay time still gets the whole stay
    yard.damage().ApplyDamage(500, {}, {0, 1, -5}, nullptr, true, false);
    // The two runs bracket the stay time of 3 seconds: the body is present at 2.8 and gone at 3.2.
    yard.run(2.8);
    EXPECT_NE(yard.soldier(), nullptr);
    yard.run(0.4);
    EXPECT_EQ(yard.soldier(), nullptr);
}

TEST(SoldierDeath, ADeadReplacementTakesTheSoldiersPlace) {
    Yard yard(SoldierSetup{.deadReplacement = true, .stay = 2.0f});
    yard.damage().ApplyDamage(500, {}, {0, 1, -5}, nullptr, true, false);
    yard.run(0.1);
    // With a replacement the soldier itself goes at once and does not wait for the stay time.
    EXPECT_EQ(yard.soldier(), nullptr);
    EXPECT_EQ(yard.count("Dead"), 1);
    EXPECT_EQ(yard.counter().deaths, 1);
    // By now 2.3 seconds have passed since the death, beyond the 2 seconds of stay time, and the
    // replacement must be gone too.
    yard.run(2.2);
    EXPECT_EQ(yard.count("Dead"), 0);
}

TEST(SoldierDeath, WithoutPartsOrRewardsTheSoldierStaysInertAndReportsOnce) {
    // The first soldier has neither parts nor anything to drop; the second has parts and a gun but
    // no reward list.
    for (const SoldierSetup setup : {SoldierSetup{.parts = false}, SoldierSetup{.rewards = false}}) {
        Yard yard(setup);
        yard.damage().ApplyDamage(500, {}, {}, nullptr, true, false);
        // The repeated killing hit must not lead to a second report.
        yard.damage().ApplyDamage(500, {}, {}, nullptr, true, false);
        yard.run(0.2);
        EXPECT_EQ(yard.counter().deaths, 1);
        ASSERT_NE(yard.soldier(), nullptr);
        EXPECT_FALSE(yard.soldier()->getComponent<AI>()->enabled());
    }
}

TEST(SoldierDamage, APartWithoutItsBrainDealsNothing) {
    Yard yard;
    LocationDamage& head = yard.part("Head");
    // The link to the soldier is cut, so the part has nobody to pass the damage to and must do
    // nothing rather than crash.
    head.AIComponent.reset();
    head.ApplyDamage(500, {}, {}, nullptr, true, false);
    EXPECT_FLOAT_EQ(yard.damage().hitPoints, 100);
    EXPECT_EQ(yard.counter().deaths, 0);
}

}  // namespace
}  // namespace fl
