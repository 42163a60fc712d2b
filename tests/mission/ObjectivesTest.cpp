/*
 * Checks mission goals in a running game: the gauge that fills while the player stands at the
 * flag, how often the store is written to, and the countdown before a versus match. The first two
 * load the first mission's scene and let frames pass between moving the player and reading the
 * result, since the scene reacts only as time runs. The countdown gets a tiny scene of its own,
 * written as JSON, and is timed with the game's clock stopped.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/GameTypes.h"
#include "mission/CountDownScript.h"
#include "mission/CustomCharacterController.h"
#include "mission/GameStat.h"
#include "platform/Engine.h"
#include "platform/time/Time.h"
#include "platform/ui/Image.h"
#include "platform/world/GameObject.h"
#include "platform/world/World.h"
#include "support/GameEngine.h"
#include "support/TestEngine.h"

namespace fl {
namespace {

constexpr int kFirstMission = 2;

// A failed assertion in here leaves only this helper; the calling test carries on with the object
// unmoved.
void place(Engine& engine, const char* path, Vector3 at) {
    GameObject* o = engine.world().find(path);
    ASSERT_NE(o, nullptr) << path;
    o->transform().setPosition(at);
}

// Looked up anew on each call through the current GameStat, so a scene that has one must be
// loaded.
Image& gauge() {
    return *GameStat::instance()->flagGauge();
}

TEST(Objectives, TheFlagFillsAtItsSpeedIsCapturedOnceAndLeavingResetsIt) {
    test::GameEngine game;
    ASSERT_FALSE(game->loadSceneNow(kFirstMission));
    game.runSeconds(0.5);
    const Vector3 flag = game->world().find("Level/FlagPoint")->transform().position();
    // In for two seconds at 0.25 a second, then out: the gauge is empty, red and hidden again.
    place(*game, "Player", flag);
    // 2 s × 0.25 = 0.5; the tolerance of 0.03 allows for about 0.12 s before the flag notices the
    // player.
    game.runSeconds(2.0);
    EXPECT_NEAR(gauge().fillAmount, 0.5f, 0.03f);
    EXPECT_TRUE(gauge().gameObject().activeSelf());
    place(*game, "Player", flag + Vector3{0, 0, 12});
    game.runSeconds(0.2);
    EXPECT_EQ(gauge().fillAmount, 0.0f);
    EXPECT_FALSE(gauge().gameObject().activeSelf());
    // Back in from empty: four seconds take the flag.
    place(*game, "Player", flag);
    // 3.7 s fill about 0.93, so the flag still stands; the next half second passes 4 s and takes
    // it.
    game.runSeconds(3.7);
    EXPECT_TRUE(game->world().findIncludingInactive("Level/FlagPoint")->activeSelf());
    game.runSeconds(0.5);
    EXPECT_FALSE(game->world().findIncludingInactive("Level/FlagPoint")->activeSelf());
    EXPECT_EQ(gauge().fillAmount, 0.0f);
    EXPECT_FALSE(gauge().gameObject().activeSelf());
}

// A store that cannot be reached retried on every write; a value written every frame made that every frame.
TEST(Objectives, TheMissionCounterStoresTheGrenadesWhenTheyChangeNotEveryFrame) {
    test::GameEngine game;
    ASSERT_FALSE(game->loadSceneNow(2));
    game.runSeconds(0.5);
    // Counted from here, so that the writes made while the scene starts do not matter.
    const std::uint64_t before = game->store().setCalls();
    game.runSeconds(2.0);
    EXPECT_LT(game->store().setCalls() - before, 10u) << "in 120 frames";
}

TEST(Objectives, TheVersusCountdownRunsOnRealTimeWithTheGameStopped) {
    using nlohmann::json;
    // The script finds its label and the panel it opens by object name, so these names must match
    // the objects below.
    const json scene = {
        {"name", "Countdown"},
        {"settings", {{"navigation", false}}},
        {"objects",
         {{{"name", "Countdown"},
           {"components",
            {{{"type", "Text"}},
             {{"type", "CountDownScript"}, {"text", "Countdown"}, {"VersusScreen", "Versus"}}}}},
          {{"name", "Versus"}, {"active", false}}}}};
    test::TestEngine engine({{2, scene.dump()}}, registerGameTypes, 3);
    ASSERT_FALSE(engine->loadSceneNow(2));
    engine->frame(1.0f / 60.0f);
    auto* countdown = engine->world().find("Countdown")->getComponent<CountDownScript>();
    // The length varies between 5 and 9 s, so the checks are set half a second before and after
    // the value read here.
    const float total = countdown->secondsLeft();
    EXPECT_GE(total, 5.0f);
    EXPECT_LE(total, 9.0f);
    EXPECT_EQ(engine->time().timeScale(), 0.0f);
    const double gameTime = engine->time().gameTime();
    engine.runSeconds(total - 0.5);
    EXPECT_FALSE(engine->world().findIncludingInactive("Versus")->activeSelf());
    // Exact equality holds because a time scale of 0 adds nothing to the game's time.
    EXPECT_EQ(engine->time().gameTime(), gameTime);
    engine.runSeconds(1.0);
    EXPECT_TRUE(engine->world().findIncludingInactive("Versus")->activeSelf());
    EXPECT_FALSE(engine->world().findIncludingInactive("Countdown")->activeSelf());
}

}  // namespace
}  // namespace fl
