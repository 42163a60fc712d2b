#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "app/GameTypes.h"
#include "npc/AI.h"
#include "npc/CharacterDamage.h"
#include "npc/NPCSpawner.h"
#include "npc/WarmupText.h"
#include "npc/WaveManager.h"
#include "platform/Engine.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/Text.h"
#include "platform/world/GameObject.h"
#include "platform/world/World.h"
#include "support/TestEngine.h"

namespace fl {
namespace {

using nlohmann::json;

constexpr float kFrame = 1.0f / 60.0f;

json soldier(const std::string& name) {
    return {{"name", name},
            {"components",
             {{{"type", "AI"}, {"factionNum", 2}},
              {{"type", "CharacterDamage"}},
              {{"type", "Rigidbody"}, {"isKinematic", true}, {"useGravity", false}}}}};
}

json line(const std::string& name, const char* kind) {
    return {{"name", name}, {"components", {{{"type", "Text"}}, {{"type", "RectLayout"}}, {{"type", kind}}}}};
}

// Two spawners under a wave manager: waves of (4, 6) then (1, 1) soldiers, a 5 s warm-up, and a soldier
// standing in the yard that no spawner made.
std::string waveYard(json waves) {
    json spawners = json::array();
    for (int i = 0; i < 2; ++i) {
        spawners.push_back({{"name", "Spawner" + std::to_string(i)},
                            {"position", {6.0 * i - 3.0, 0, 10}},
                            {"components", {{{"type", "NPCSpawner"}, {"WaveManager", "Waves"}}}}});
    }
    json manager = {{"type", "WaveManager"},      {"NpcSpawners", {"Spawner0", "Spawner1"}},
                    {"waves", std::move(waves)},  {"warmupTime", 5},
                    {"waveStartFx", "start"},     {"waveEndFx", "end"},
                    {"WaveText", "Hud/Wave"},     {"WaveTextShadow", "Hud/WaveShadow"},
                    {"WarmupText", "Hud/Warmup"}, {"WarmupTextShadow", "Hud/WarmupShadow"}};
    json objects = {{{"name", "Hud"},
                     {"children",
                      {line("Wave", "WaveText"), line("WaveShadow", "WaveText"), line("Warmup", "WarmupText"),
                       line("WarmupShadow", "WarmupText")}}},
                    {{"name", "Bystander"}, {"position", {0, 0, -10}}},
                    {{"name", "Waves"}, {"components", {manager}}}};
    objects.insert(objects.end(), spawners.begin(), spawners.end());
    json placed = soldier("Standing");
    placed["position"] = {0, 0, -10};
    objects.push_back(placed);
    return json{{"name", "Yard"},
                {"settings", {{"navigation", false}}},
                {"objects", objects},
                {"templates", {soldier("Enemy")}}}
        .dump();
}

json wave(std::vector<int> counts) {
    return {{"NpcCounts", counts},
            {"NpcLoads", counts},
            {"NpcDelay", {0.2, 0.2}},
            {"NpcTypes", {"@Enemy", "@Enemy"}}};
}

class Waves : public ::testing::Test {
  protected:
    explicit Waves(json waves = json::array({wave({4, 6}), wave({1, 1})}))
        : engine_({{2, waveYard(std::move(waves))}}, registerGameTypes) {}

    void SetUp() override {
        ASSERT_FALSE(engine_->loadSceneNow(2));
        engine_->frame(kFrame);
    }
    void run(double seconds) { engine_.runSeconds(seconds, kFrame); }
    WaveManager& waves() { return *engine_->world().findComponent<WaveManager>(); }
    std::string text(const char* path) { return engine_->world().find(path)->getComponent<Text>()->text; }
    NPCSpawner& spawner(int i) {
        return *engine_->world().find("Spawner" + std::to_string(i))->getComponent<NPCSpawner>();
    }
    std::vector<CharacterDamage*> sent() {
        std::vector<CharacterDamage*> found;
        for (const auto& object : engine_->world().objects()) {
            const AI* brain = object->getComponent<AI>();
            CharacterDamage* damage = object->getComponent<CharacterDamage>();
            if (brain != nullptr && brain->spawned && damage != nullptr && !damage->isDead() &&
                !object->isTemplate()) {
                found.push_back(damage);
            }
        }
        return found;
    }
    static void kill(CharacterDamage& soldier) {
        soldier.ApplyDamage(soldier.hitPoints + 1.0f, {}, {}, nullptr, false, false);
    }
    int killSent() {
        int killed = 0;
        for (CharacterDamage* soldier : sent()) {
            kill(*soldier);
            ++killed;
        }
        run(0.1);
        return killed;
    }
    bool logged(const char* words) { return engine_->log().contains(words); }

    test::TestEngine engine_;
};

// The cycle on a set clock: warm-up, the wave, its clearing, the next warm-up, the last wave, the end.
TEST_F(Waves, RunWarmupWaveClearAndNextWaveOnTheClock) {
    // Warm-up: the spawners wait, the count is down from 5.
    EXPECT_EQ(text("Hud/Warmup"), "Warmup Time : 5");
    EXPECT_EQ(text("Hud/WaveShadow"), "Wave 1 - Remaining : 10");
    EXPECT_TRUE(spawner(0).paused());
    run(2.0);
    EXPECT_EQ(text("Hud/Warmup"), "Warmup Time : 3");
    EXPECT_TRUE(sent().empty());
    // At 0 the wave begins: its start sound, the spawners sending up to their load.
    run(3.2);
    EXPECT_EQ(text("Hud/Warmup"), "INCOMING WAVE");
    EXPECT_FALSE(spawner(1).paused());
    run(2.0);
    EXPECT_EQ(spawner(0).spawned(), 4);
    EXPECT_EQ(spawner(1).spawned(), 6);
    EXPECT_EQ(sent().size(), 10u);
    // A death no spawner made changes nothing; nine of ten leave one to go.
    kill(*engine_->world().find("Standing")->getComponent<CharacterDamage>());
    std::vector<CharacterDamage*> wave1 = sent();
    for (std::size_t i = 0; i + 1 < wave1.size(); ++i) {
        kill(*wave1[i]);
    }
    run(0.1);
    EXPECT_EQ(waves().wave(), 1);
    EXPECT_EQ(text("Hud/Wave"), "Wave 1 - Remaining : 1");
    // The tenth clears the wave: the next warm-up at once, "WAVE COMPLETE" held for 3 s, then counting.
    killSent();
    EXPECT_EQ(waves().wave(), 2);
    EXPECT_EQ(text("Hud/Warmup"), "WAVE COMPLETE");
    EXPECT_EQ(text("Hud/Wave"), "Wave 2 - Remaining : 2");
    run(2.5);
    EXPECT_EQ(text("Hud/Warmup"), "WAVE COMPLETE");
    EXPECT_FLOAT_EQ(waves().warmupLeft(), 5.0f);
    run(1.5);
    EXPECT_EQ(text("Hud/Warmup"), "Warmup Time : 4");
    EXPECT_TRUE(sent().empty());
    run(4.8);
    EXPECT_EQ(sent().size(), 2u);
    // The last wave cleared ends the waves once: nothing more is sent, however long the level runs on.
    killSent();
    EXPECT_TRUE(waves().allWavesDone());
    EXPECT_EQ(engine_->log().count("All Waves COmpleted"), 1u);
    run(20.0);
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(engine_->log().count("All Waves COmpleted"), 1u);
}

// From −2.75 s the warm-up line fades at 1 a second and sinks, then is switched off.
TEST_F(Waves, TheWarmupLineFadesOutAfterTheWaveBegins) {
    const Text& warmup = *engine_->world().find("Hud/Warmup")->getComponent<Text>();
    run(5.0 + 2.75 + 0.5);
    EXPECT_TRUE(warmup.enabled());
    EXPECT_NEAR(warmup.color.a, 0.5f, 0.05f);
    EXPECT_GT(warmup.gameObject().getComponent<RectLayout>()->offset.y, 4.0f);
    run(0.6);
    EXPECT_FALSE(warmup.enabled());
}

TEST(WarmupLine, RoundsHalvesToTheEvenNeighbour) {
    EXPECT_EQ(WarmupText::warmupLine(29.5f), "Warmup Time : 30");
    EXPECT_EQ(WarmupText::warmupLine(28.5f), "Warmup Time : 28");
    EXPECT_EQ(WarmupText::warmupLine(-0.4f), "Warmup Time : 0");
}

// Broken wave data ends rather than waits for deaths that cannot come: a wave of spawners without a
// template is passed over, and no waves at all is the end of the waves.
class BrokenWaves : public Waves {
  protected:
    BrokenWaves()
        : Waves(json::array(
              {{{"NpcCounts", {3, 3}}, {"NpcLoads", {1, 1}}, {"NpcDelay", {0.2, 0.2}}}, wave({1, 0})})) {}
};

TEST_F(BrokenWaves, AWaveWithoutTemplatesIsPassedOver) {
    EXPECT_EQ(waves().wave(), 2);
    EXPECT_TRUE(logged("has no template with a brain for this wave"));
    EXPECT_TRUE(logged("wave 1 sends no soldiers; the next one follows"));
    run(3.0 + 5.0 + 0.5);  // "WAVE COMPLETE", the warm-up, the first spawn
    EXPECT_EQ(sent().size(), 1u);
    killSent();
    EXPECT_TRUE(waves().allWavesDone());
}

class NoWaves : public Waves {
  protected:
    NoWaves() : Waves(json::array()) {}
};

TEST_F(NoWaves, AreOverAtOnce) {
    EXPECT_TRUE(waves().allWavesDone());
    EXPECT_TRUE(logged("WaveManager: no waves to run"));
    run(40.0);
    EXPECT_TRUE(sent().empty());
}

}  // namespace
}  // namespace fl
