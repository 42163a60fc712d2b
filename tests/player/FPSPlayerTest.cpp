// The player's hit points: damage, healing, the talent, the zoom and death in both modes.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>

#include "app/GameTypes.h"
#include "mission/GameStat.h"
#include "platform/Engine.h"
#include "platform/audio/AudioSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/world/GameObject.h"
#include "platform/world/World.h"
#include "player/FPSPlayer.h"
#include "support/GameEngine.h"
#include "support/SceneFields.h"
#include "support/TestEngine.h"

namespace fl {
namespace {

using nlohmann::json;

// Builds the scene as JSON text. The objects refer to each other by name, so a name such as
// "HealthNumber" has to be the same in the player's fields and on the object itself. The number's
// text colour is the `own` colour that the colour test expects back.
std::string scene(bool withStat) {
    json objects = {
        {{"name", "Player"},
         {"tag", "Player"},
         {"components",
          {{{"type", "AudioSource"}},
           {{"type", "AudioSource"}},
           {{"type", "FPSPlayer"},
            {"hitPoints", 100},
            {"maximumHitPoints", 100},
            {"painLittle", "pain_little"},
            {"painBig", "pain_big"},
            {"HealthText", "HealthNumber"},
            {"newHealthBarFillImage", "HealthBar"}}}}},
        {{"name", "HealthNumber"},
         {"components", {{{"type", "Text"}, {"color", {0.2, 0.4, 0.6, 1}}}, {{"type", "HealthText"}}}}},
        {{"name", "HealthBar"}, {"components", {{{"type", "Image"}}}}},
        {{"name", "Zoom"}, {"active", false}},
        {{"name", "Reborn"}, {"active", false}},
        {{"name", "Theirs"}, {"components", {{{"type", "Text"}}}}}};
    // Only scenes with a GameStat have mission rules, a scope picture and a respawn screen; tests
    // of those pass true.
    if (withStat) {
        objects.push_back({{"name", "Outcome"},
                           {"components",
                            {{{"type", "GameStat"},
                              {"zoomImage", "Zoom"},
                              {"rebornScreen", "Reborn"},
                              {"oponentKills", "Theirs"}}}}});
    }
    return json{{"name", "Test"}, {"settings", {{"navigation", false}}}, {"objects", objects}}.dump();
}

// One engine with the scene above loaded and its first frame run, ready for a test to act on the
// player. Mode 0 is a mission and 1 a versus match.
class PlayerScene {
  public:
    explicit PlayerScene(bool withStat = false, int mode = 0, int talentLevel = 0)
        : engine_({{2, scene(withStat)}}, registerGameTypes) {
        // The mode and the talent are stored before the scene loads, so that they are in place
        // when the player starts up.
        engine_->store().setInt("SelectMode", mode);
        if (talentLevel > 0) {
            engine_->store().setInt("ItemUnlocked_0", 1);
            engine_->store().setInt("ItemUnlocked_0_LvlNumber_", talentLevel);
        }
        // The points are kept statically, not in the engine, so an earlier test's points would
        // otherwise show up in the count that the respawn test reads.
        GameStat::resetPoints();
        EXPECT_FALSE(engine_->loadSceneNow(2));
        engine_->frame(kFrame);
    }
    FPSPlayer& player() { return *engine_->world().findComponent<FPSPlayer>(); }
    Engine& engine() { return *engine_; }
    // Time passes in steps of one frame, so timers end on a whole frame and the tests leave some
    // slack around each limit.
    void run(double seconds) { engine_.runSeconds(seconds, kFrame); }
    static constexpr float kFrame = 1.0f / 60.0f;

  private:
    test::TestEngine engine_;
};

TEST(PlayerVitals, TheHealthTalentRaisesBothValues) {
    // Each level adds 15 to the base of 100, so level 3 gives 100 + 3 × 15 = 145. Level 5 is
    // beyond the last one and adds nothing.
    const std::pair<int, float> cases[] = {{0, 100}, {1, 115}, {3, 145}, {4, 160}, {5, 100}};
    for (const auto& [level, expected] : cases) {
        PlayerScene scene(false, 0, level);
        EXPECT_FLOAT_EQ(scene.player().currentHitPoints(), expected) << level;
        EXPECT_FLOAT_EQ(scene.player().maxHitPoints(), expected) << level;
    }
    {
        // The same mode without a talent, but with a GameStat in the scene: the player now starts
        // with 200 instead of 100.
        PlayerScene mission(true, 0);
        EXPECT_FLOAT_EQ(mission.player().currentHitPoints(), 200);
    }
    // A versus match sets its own maximum of 50, and the stored level 2 does not raise it.
    PlayerScene versus(true, 1, 2);
    EXPECT_FLOAT_EQ(versus.player().maxHitPoints(), 50);
}

TEST(PlayerVitals, DamageAndHealing) {
    struct Case {
        float start;
        bool invulnerable;
        float amount;  // positive damages, negative heals
        float expected;
    };
    // Healing stops at the maximum: 55 + 10 would be 65 but ends at 60. The starts of 0.4 and 0.5
    // stay as they are under damage and healing alike, so a player that far down is neither hurt
    // further nor brought back.
    const Case cases[] = {{50, false, 10, 40},  {50, true, 20, 50},   {0.4f, false, 5, 0.4f},
                          {55, false, -10, 60}, {20, false, -10, 30}, {0.5f, false, -10, 0.5f}};
    for (const Case& c : cases) {
        PlayerScene scene;
        FPSPlayer& player = scene.player();
        // The fields are set after the first frame, so they replace whatever the start-up worked
        // out.
        test::loadFields(player, {{"maximumHitPoints", 60}});
        test::loadFields(player, {{"hitPoints", c.start}});
        test::loadFields(player, {{"invulnerable", c.invulnerable}});
        if (c.amount >= 0) {
            player.ApplyDamage(c.amount, nullptr, false);
        } else {
            player.HealPlayer(-c.amount);
        }
        EXPECT_FLOAT_EQ(player.currentHitPoints(), c.expected) << c.start << " " << c.amount;
    }
}

// The number turns yellow and red at the share of health left that its bar shows, whatever the maximum:
// a full bar of a versus match's 20 is not red.
TEST(PlayerVitals, TheHealthNumbersColourAgreesWithItsBar) {
    const Color own{0.2f, 0.4f, 0.6f, 1.0f};
    const Color yellow{1.0f, 0.92f, 0.016f, 1.0f};
    const Color red{1.0f, 0.0f, 0.0f, 1.0f};
    struct Case {
        float maximum;
        float left;
        Color colour;
    };
    // Yellow begins at a share of 0.4 and red at 0.25, both limits included: 8 of 20 is yellow and
    // 5 of 20 red, while 41 of 100 still has the text's own colour.
    const Case cases[] = {{100, 100, own}, {100, 41, own},    {100, 40, yellow}, {100, 25, red},
                          {20, 20, own},   {30, 30, own},     {20, 8, yellow},   {20, 5, red},
                          {200, 100, own}, {200, 80, yellow}, {200, 50, red}};
    for (const Case& c : cases) {
        PlayerScene scene;
        FPSPlayer& player = scene.player();
        test::loadFields(player, {{"maximumHitPoints", c.maximum}});
        test::loadFields(player, {{"hitPoints", c.maximum}});
        // The value is reached through a hit rather than written into the field; for a full bar
        // the hit is of 0.
        player.ApplyDamage(c.maximum - c.left, nullptr, false);
        // The text and the bar are read after a frame has run, which gives them the chance to take
        // up the new value.
        scene.engine().frame(PlayerScene::kFrame);
        const World& world = scene.engine().world();
        const Text& number = *world.find("HealthNumber")->getComponent<Text>();
        EXPECT_EQ(number.text, std::to_string(static_cast<int>(c.left))) << c.left << " of " << c.maximum;
        EXPECT_EQ(number.color, c.colour) << c.left << " of " << c.maximum;
        EXPECT_FLOAT_EQ(world.find("HealthBar")->getComponent<Image>()->fillAmount, c.left / c.maximum);
    }
}

TEST(PlayerVitals, PainSoundByWhatIsLeftAndAtMostOneAtATime) {
    struct Case {
        float start;
        float damage;
        const char* clip;
    };
    // Both the size of the hit and what is left decide. A hit of 30 that leaves 50 is little, the
    // same hit leaving 20 is big, and a hit of 31 is big even with 69 left.
    for (const Case c : {Case{80, 30, "pain_little"}, Case{50, 30, "pain_big"}, Case{100, 31, "pain_big"}}) {
        test::GameEngine game;
        ASSERT_FALSE(game->loadSceneNow(2));
        game->frame(1.0f / 60.0f);
        FPSPlayer& player = *game->world().findComponent<FPSPlayer>();
        test::loadFields(player, {{"hitPoints", c.start}});
        player.ApplyDamage(c.damage, nullptr, false);
        // A second hit with no time in between must not add another sound.
        player.ApplyDamage(1, nullptr, false);
        const AudioRecorder& recorder = game->system<AudioSystem>()->recorder();
        EXPECT_EQ(recorder.count(AudioEventKind::OneShot, c.clip), 1u) << c.start;
        // The sum over both clips also rules out that the second hit played the other one.
        EXPECT_EQ(recorder.count(AudioEventKind::OneShot, "pain_little") +
                      recorder.count(AudioEventKind::OneShot, "pain_big"),
                  1u)
            << c.start;
    }
}

TEST(PlayerVitals, RegenerationStartsAfterTheDelay) {
    PlayerScene scene;
    FPSPlayer& player = scene.player();
    test::loadFields(player, {{"regenerateHealth", true}});
    // The maximum is well above the 87.5 reached at the end, so the cap plays no part in the
    // result.
    test::loadFields(player, {{"maximumHitPoints", 200}});
    player.ApplyDamage(50, nullptr, false);
    scene.run(6.5);
    EXPECT_FLOAT_EQ(player.currentHitPoints(), 50);
    // 8.5 s after the hit, healing has run for 1.5 s. One frame heals about 0.42, so the tolerance
    // of 1 allows for two frames of difference.
    scene.run(2.0);
    // 25 a second from 7 s after the hit.
    EXPECT_NEAR(player.currentHitPoints(), 50 + 25 * 1.5f, 1.0f);
}

TEST(PlayerZoom, ModesAndTheScopePicture) {
    struct Case {
        FPSPlayer::ZoomMode mode;
        double hold;
        bool zoomedAfterRelease;
    };
    // In the Both mode the length of the hold decides: a short press of 0.1 s leaves the zoom on
    // like a toggle, while after 0.6 s letting go ends it.
    const Case cases[] = {{FPSPlayer::ZoomMode::Hold, 0.5, false},
                          {FPSPlayer::ZoomMode::Toggle, 0.5, true},
                          {FPSPlayer::ZoomMode::Both, 0.1, true},
                          {FPSPlayer::ZoomMode::Both, 0.6, false}};
    for (const Case& c : cases) {
        PlayerScene scene(true);
        FPSPlayer& player = scene.player();
        test::loadFields(player, {{"zoomMode", static_cast<int>(c.mode)}});
        // The player holds an armed weapon before the zoom control is pressed, which is the first
        // argument of takeControls.
        player.weaponTaken({.armed = true, .slot = 2});
        player.takeControls(true, false, false);
        scene.run(c.hold);
        EXPECT_TRUE(player.isZoomed());
        // The picture starts inactive, so a plain find could miss it. The pointer stays good after
        // the release, since the object is switched on and off and not replaced.
        GameObject* scope = scene.engine().world().findIncludingInactive("Zoom");
        EXPECT_TRUE(scope->activeSelf());
        player.takeControls(false, false, false);
        // The release is handled as frames run, so a few pass before the state is read.
        scene.run(0.1);
        EXPECT_EQ(player.isZoomed(), c.zoomedAfterRelease);
        // However the zoom ended, the scope picture went with it.
        EXPECT_EQ(scope->activeSelf(), player.isZoomed());
    }
}

TEST(PlayerDeath, AMissionFailsOnceForHealthAndNotAfterAWin) {
    for (const bool won : {false, true}) {
        PlayerScene scene(true, 0);
        GameStat* stat = GameStat::instance();
        // The win is recorded before the fatal hit, so the hit has to leave the cause empty.
        if (won) {
            stat->missionWon();
        }
        // 500 is more than the 200 hit points of a mission, so the first hit is fatal; the second
        // strikes a player who is already dead.
        scene.player().ApplyDamage(500, nullptr, false);
        scene.run(0.2);
        scene.player().ApplyDamage(500, nullptr, false);
        scene.run(0.2);
        EXPECT_EQ(stat->failCause(), won ? "" : "health");
        // The mission's failure is reported by the GameStat alone; the player's own failed() stays
        // false in both runs.
        EXPECT_FALSE(scene.player().failed());
    }
}

TEST(PlayerDeath, VersusRespawnsWithAPointEvenAtExactlyOneHitPoint) {
    for (const float left : {0.0f, 1.0f}) {
        PlayerScene scene(true, 1);
        FPSPlayer& player = scene.player();
        // A wave manager's clock is needed for a respawn; without one the death is final, so give the
        // player exactly the state a hit leaves and check what follows.
        test::loadFields(player, {{"hitPoints", left + 1.0f}});
        // The start is 1 or 2, so this hit leaves exactly 0 or 1. Both count as death, which means
        // the limit itself is included.
        player.ApplyDamage(1.0f, nullptr, false);
        scene.run(0.2);
        EXPECT_TRUE(player.diedThisLife()) << left;
        EXPECT_FALSE(player.failed());
    }
}

TEST(PlayerDeath, TheRespawnGivesThirtyHitPointsAndAnOpponentPoint) {
    PlayerScene scene(true, 1);
    FPSPlayer& player = scene.player();
    test::loadFields(player, {{"hitPoints", 0}});
    // Called directly, because this scene has no wave manager to bring the respawn about.
    player.LoadingScreenActive();
    EXPECT_FLOAT_EQ(player.currentHitPoints(), 30);
    // One point exactly, counted from the reset in PlayerScene's constructor.
    EXPECT_EQ(GameStat::oponentsPoints(), 1);
    EXPECT_TRUE(scene.engine().world().findIncludingInactive("Reborn")->activeSelf());
    // The respawn screen goes away by itself within this time; 2.2 s leaves a little room for
    // whole frames.
    scene.run(2.2);
    EXPECT_FALSE(scene.engine().world().findIncludingInactive("Reborn")->activeSelf());
    EXPECT_TRUE(player.failed());
}

TEST(PlayerVitals, ADamageArrayOfTheWrongShapeChangesNothing) {
    PlayerScene scene;
    FPSPlayer& player = scene.player();
    // The array has to hold an amount, a source object and a flag, in that order. This one lacks
    // the source.
    EXPECT_FALSE(player.ApplyDamageEmerald({10.0f, false}));
    // The length is right here, but a bool stands where the amount belongs, and it must not be
    // taken as 1 point of damage.
    EXPECT_FALSE(player.ApplyDamageEmerald({true, static_cast<const GameObject*>(nullptr), false}));
    EXPECT_FLOAT_EQ(player.currentHitPoints(), 100);
    // The cast gives the null pointer the type GameObject pointer, which a bare nullptr would not
    // have. A null source is accepted, and 100 - 10 leaves 90.
    EXPECT_TRUE(player.ApplyDamageEmerald({10.0f, static_cast<const GameObject*>(nullptr), false}));
    EXPECT_FLOAT_EQ(player.currentHitPoints(), 90);
}

}  // namespace
}  // namespace fl
