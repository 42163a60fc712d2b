/*
 * Drives coroutines and delayed calls through a test engine, frame by frame, and compares the
 * order in which they leave traces. The fixture puts one recording component on one object;
 * routines and named calls append to its log, or to a vector of times owned by the test. Nothing
 * moves between frames, so each test starts its work, advances the engine by single frames or by
 * seconds, and then reads the log. Deactivating the object ends its routines but not its delayed
 * calls, while destroying it ends both.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Engine.h"
#include "support/TestEngine.h"

namespace fl {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Runs the routines a test hands it and records what they did.
class Runner : public Component {
  public:
    static constexpr const char* kTypeName = "Runner";
    static void describe(TypeBuilder<Runner>& t) {
        // The strings registered here are the names that invoke() looks up, so they must match
        // those used in the tests.
        t.method("Ping", &Runner::ping).method("Pong", &Runner::pong);
    }
    std::vector<std::string> log;
    // The frame number in the entry lets a test check when the call ran as well as that it ran.
    void ping() { log.push_back("ping@" + std::to_string(engine().time().frameCount())); }
    void pong() { log.push_back("pong"); }
};

// Logs before each wait and once after the last, so a count of 2 gives "a0", "a1" and "a done" and
// needs two resumes. The name is taken by value because the coroutine outlives the call that
// started it; the Runner is held by reference and must still exist at each resume.
Routine steps(Runner& r, std::string name, detail::WaitAwaitable (*wait)(), int count) {
    for (int i = 0; i < count; ++i) {
        r.log.push_back(name + std::to_string(i));
        co_await wait();
    }
    r.log.push_back(name + " done");
}

// Waits in game time but records real time, which makes a stretch of frozen game time visible in
// the result. The vector is held by reference, so it must outlive the routine.
Routine afterGameSeconds(std::vector<double>& out, Engine& e, double seconds) {
    co_await waitSeconds(seconds);
    out.push_back(e.time().realTime());
}

Routine afterRealSeconds(std::vector<double>& out, Engine& e, double seconds) {
    co_await waitRealSeconds(seconds);
    out.push_back(e.time().realTime());
}

class RoutineTest : public ::testing::Test {
  protected:
    // Runner is registered while the engine is being built, before the body adds one to the
    // object.
    RoutineTest() : engine_({}, [](ComponentRegistry& r) { r.add<Runner>(); }) {
        object_ = &engine_->world().createObject("Host");
        runner_ = object_->addComponent<Runner>();
    }
    test::TestEngine engine_;
    GameObject* object_ = nullptr;
    Runner* runner_ = nullptr;
};

TEST_F(RoutineTest, StartRunsToTheFirstWaitThenOneStepPerFrame) {
    runner_->startRoutine(steps(*runner_, "a", nextFrame, 2));
    // No frame has run yet: the code up to the first wait runs inside startRoutine itself.
    EXPECT_EQ(runner_->log, (std::vector<std::string>{"a0"}));
    engine_->frame(kFrame);
    EXPECT_EQ(runner_->log, (std::vector<std::string>{"a0", "a1"}));
    engine_->frame(kFrame);
    EXPECT_EQ(runner_->log, (std::vector<std::string>{"a0", "a1", "a done"}));
    // A routine that reaches its end is dropped from the world's list without being stopped.
    EXPECT_EQ(engine_->world().routines().size(), 0u);
}

TEST_F(RoutineTest, ManyRunInParallelOnOneComponentAndStopByHandleOrName) {
    const RoutineHandle a = runner_->startRoutine(steps(*runner_, "a", nextFrame, 5));
    runner_->startRoutine(steps(*runner_, "b", nextFrame, 5), "named");
    runner_->startRoutine(steps(*runner_, "c", nextFrame, 5), "named");
    runner_->startRoutine(steps(*runner_, "d", nextFrame, 1));
    engine_->frame(kFrame);
    // Within a frame routines resume in the order they were started. The last one has a single
    // wait, so it is already done here.
    EXPECT_EQ(runner_->log, (std::vector<std::string>{"a0", "b0", "c0", "d0", "a1", "b1", "c1", "d done"}));
    runner_->stopRoutine(a);
    // Two routines share this name and both must stop, or "b2" or "c2" would turn up in the
    // cleared log.
    runner_->stopRoutines("named");
    EXPECT_FALSE(runner_->isRoutineRunning(a));
    runner_->log.clear();
    engine_->frame(kFrame);
    EXPECT_TRUE(runner_->log.empty());
}

TEST_F(RoutineTest, GameTimeWaitsFreezeAtTimeScaleZeroWhileRealTimeWaitsGoOn) {
    std::vector<double> game;
    std::vector<double> real;
    runner_->startRoutine(afterGameSeconds(game, *engine_, 0.5));
    runner_->startRoutine(afterRealSeconds(real, *engine_, 0.5));
    engine_->time().setTimeScale(0.0f);
    engine_.runSeconds(1.0);
    EXPECT_TRUE(game.empty());
    ASSERT_EQ(real.size(), 1u);
    // A routine resumes only on a frame, so it may be late by up to one frame length.
    EXPECT_NEAR(real[0], 0.5, kFrame + 1e-6);
    engine_->time().setTimeScale(1.0f);
    engine_.runSeconds(0.6);
    ASSERT_EQ(game.size(), 1u);
    // One second passed with game time frozen, then half a second of game time had to run: 1.0 +
    // 0.5 = 1.5 in real time.
    EXPECT_NEAR(game[0], 1.5, kFrame + 1e-6);
}

TEST_F(RoutineTest, AZeroWaitResumesNextFrame) {
    std::vector<double> at;
    runner_->startRoutine(afterGameSeconds(at, *engine_, 0.0));
    EXPECT_TRUE(at.empty());
    engine_->frame(kFrame);
    EXPECT_EQ(at.size(), 1u);
}

TEST_F(RoutineTest, DeactivationStopsRoutinesAndReactivationDoesNotResumeThem) {
    runner_->startRoutine(steps(*runner_, "a", nextFrame, 5));
    object_->setActive(false);
    // Checked before any frame, so the stop has to happen within setActive itself.
    EXPECT_EQ(engine_->world().routines().runningCount(*runner_), 0u);
    object_->setActive(true);
    engine_->frame(kFrame);
    EXPECT_EQ(runner_->log, (std::vector<std::string>{"a0"}));
    // An inactive object cannot start one.
    object_->setActive(false);
    // The returned handle converts to false when nothing was started.
    EXPECT_FALSE(runner_->startRoutine(steps(*runner_, "b", nextFrame, 1)));
}

TEST_F(RoutineTest, DestructionStopsRoutines) {
    runner_->startRoutine(steps(*runner_, "a", nextFrame, 5));
    engine_->world().destroy(*object_);
    engine_->frame(kFrame);
    EXPECT_EQ(engine_->world().routines().size(), 0u);
}

// Passes through four kinds of wait in turn, logging after each. The flag is a reference to the
// test's own variable, captured by reference again in the condition, so a later change by the test
// is seen.
Routine waitsForEachKind(Runner& r, Engine& e, RoutineHandle other, bool& flag) {
    co_await endOfFrame();
    r.log.push_back("end of frame " + std::to_string(e.time().frameCount()));
    co_await nextPhysicsStep();
    r.log.push_back("physics step");
    co_await waitUntil([&flag] { return flag; });
    r.log.push_back("condition");
    co_await waitFor(other);
    r.log.push_back("other finished");
}

TEST_F(RoutineTest, EveryKindOfWaitResumesWhenItsEventComes) {
    bool flag = false;
    const RoutineHandle other = runner_->startRoutine(steps(*runner_, "o", nextFrame, 4));
    runner_->startRoutine(waitsForEachKind(*runner_, *engine_, other, flag));
    // Drops "o0", which was logged on starting; the second routine logs nothing before its first
    // wait.
    runner_->log.clear();
    engine_->frame(kFrame);  // end of frame 1; no physics step in 1/60 s yet
    engine_->frame(kFrame);  // the first 0.02 s step
    engine_->frame(kFrame);
    // Set after three frames, so the condition is first met in the fourth, the same frame in which
    // the other routine logs "o done".
    flag = true;
    engine_->frame(kFrame);
    engine_->frame(kFrame);
    // In the second frame "physics step" comes before "o2": physics waits resume ahead of
    // next-frame waits.
    EXPECT_EQ(runner_->log, (std::vector<std::string>{"o1", "end of frame 1", "physics step", "o2", "o3",
                                                      "o done", "condition", "other finished"}));
}

TEST_F(RoutineTest, DelayedCallsAreIndependentOrderedAndCancellable) {
    runner_->invoke("Ping", 0.1f);
    runner_->invoke("Ping", 0.1f);
    runner_->invoke("Pong", 0.05f);
    runner_->invoke("Pong", 0.2f);
    engine_.runSeconds(0.15);
    // The shorter delay runs first although it was asked for later, and two equal calls both run
    // instead of merging. At 60 frames a second, 0.1 s is up on frame 6.
    EXPECT_EQ(runner_->log, (std::vector<std::string>{"pong", "ping@6", "ping@6"}));
    EXPECT_TRUE(runner_->isInvoking("Pong"));
    runner_->cancelInvoke("Pong");
    EXPECT_FALSE(runner_->isInvoking("Pong"));
    // Brings the total to 0.35 s, past the 0.2 s at which the cancelled call was due.
    engine_.runSeconds(0.2);
    EXPECT_EQ(runner_->log.size(), 3u);
}

TEST_F(RoutineTest, DelayedCallsSurviveDeactivationAndEndWithDestruction) {
    runner_->invoke("Pong", 0.1f);
    object_->setActive(false);
    // The object stays inactive for this whole stretch, and the call still arrives.
    engine_.runSeconds(0.2);
    EXPECT_EQ(runner_->log, (std::vector<std::string>{"pong"}));
    object_->setActive(true);
    runner_->invoke("Pong", 0.1f);
    engine_->world().destroy(*object_);
    // One frame is far less than the 0.1 s delay, so the list can only be empty because the object
    // was destroyed.
    engine_->frame(kFrame);
    EXPECT_EQ(engine_->world().delayedCalls().size(), 0u);
}

TEST_F(RoutineTest, ADelayedCallOfZeroRunsNextFrameAndUnknownMethodsAreLogged) {
    runner_->invoke("Ping", 0.0f);
    EXPECT_TRUE(runner_->log.empty());
    engine_->frame(kFrame);
    EXPECT_EQ(runner_->log, (std::vector<std::string>{"ping@1"}));
    runner_->invoke("Nope", 1.0f);
    // The message is expected straight after invoke(), without waiting for the one-second delay,
    // so the name is checked when the call is made.
    EXPECT_TRUE(engine_->log().contains("Runner has no method Nope"));
}

}  // namespace
}  // namespace fl
