/*
 * Components append a word to one shared list from their engine callbacks, and the tests drive the
 * frames by hand and then compare or count the words. The list outlives each test, so it has to be
 * cleared just before the part being measured. The last test needs no probe and reads the engine's
 * clocks directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Engine.h"
#include "support/TestEngine.h"

namespace fl {
namespace {

std::vector<std::string> phases;

class PhaseProbe : public Component {
  public:
    static constexpr const char* kTypeName = "PhaseProbe";
    static void describe(TypeBuilder<PhaseProbe>& t) { t.method("Delayed", &PhaseProbe::delayed); }
    void onStarted() override {
        startRoutine(loop());
        // A delay of zero still does not run the method inside this call: the order test finds
        // "delayed" in the frame after the start.
        invoke("Delayed", 0.0f);
    }
    void fixedUpdate() override { phases.push_back("fixed"); }
    void update() override { phases.push_back("update"); }
    void lateUpdate() override { phases.push_back("late"); }
    void onGui() override { phases.push_back("gui"); }
    void delayed() { phases.push_back("delayed"); }

  private:
    Routine loop() {
        for (;;) {
            // Waits before it writes, so starting the routine adds no entry by itself.
            co_await nextFrame();
            phases.push_back("routine");
        }
    }
};

class Destroyer : public Component {
  public:
    static constexpr const char* kTypeName = "Destroyer";
    void onDestroyed() override { phases.push_back("destroyed"); }
};

TEST(FrameOrder, PhasesRunInTheirFixedOrder) {
    test::TestEngine engine({}, [](ComponentRegistry& r) {
        r.add<PhaseProbe>();
        r.add<Destroyer>();
    });
    engine->world().createObject("P").addComponent<PhaseProbe>();
    engine->frame(1.0f / 60);  // starts; no physics step yet
    phases.clear();
    GameObject& doomed = engine->world().createObject("D");
    doomed.addComponent<Destroyer>();
    engine->world().destroy(doomed);
    // The first frame's 1/60 s still counts: 1/60 + 1/30 = 0.05 s, enough for two steps with 0.01
    // s left over. D was marked for destruction before this frame, yet its hook comes last.
    engine->frame(1.0f / 30);  // two physics steps of 0.02 s are due
    EXPECT_EQ(phases, (std::vector<std::string>{"fixed", "fixed", "update", "routine", "delayed", "late",
                                                "gui", "destroyed"}));
}

TEST(FrameOrder, PhysicsStepsFollowGameTimeAndStopAtTimeScaleZero) {
    test::TestEngine engine({}, [](ComponentRegistry& r) { r.add<PhaseProbe>(); });
    engine->world().createObject("P").addComponent<PhaseProbe>();
    const auto fixedSteps = [] { return std::count(phases.begin(), phases.end(), "fixed"); };
    phases.clear();
    engine.runSeconds(1.0);
    EXPECT_EQ(fixedSteps(), 50);
    phases.clear();
    engine->time().setTimeScale(0.0f);
    engine.runSeconds(1.0);
    EXPECT_EQ(fixedSteps(), 0);
    EXPECT_EQ(std::count(phases.begin(), phases.end(), "update"), 60);  // frames still run, with no game time
    EXPECT_FLOAT_EQ(engine->time().deltaTime(), 0.0f);
    phases.clear();
    engine->time().setTimeScale(0.5f);
    engine->time().setFixedDeltaTime(0.01f);
    engine.runSeconds(1.0);
    // One real second at half speed is 0.5 s of game time, and 0.5 / 0.01 = 50 steps.
    EXPECT_EQ(fixedSteps(), 50);
}

TEST(FrameOrder, ClocksTrackScaledAndRealTime) {
    test::TestEngine engine;
    engine->time().setTimeScale(0.25f);
    engine.runSeconds(2.0);
    EXPECT_NEAR(engine->time().realTime(), 2.0, 1e-4);
    EXPECT_NEAR(engine->time().gameTime(), 0.5, 1e-4);
    EXPECT_EQ(engine->time().frameCount(), 120u);
    // The smoothed step is in game time: 1/60 s a frame, times the scale of 0.25.
    EXPECT_NEAR(engine->time().smoothDeltaTime(), 0.25f / 60.0f, 1e-6);
}

}  // namespace
}  // namespace fl
