/*
 * Runs the player's body through the physics steps and checks how it moves: settled speeds,
 * stamina, jumps, falls, crouching, walls, steps, slopes, reloading and drowning. Most tests first
 * run about half a second so the body rests on the floor, then hold an input and let time pass,
 * because speeds and states build up over several steps. Results are read from the walker and the
 * feet position, while damage and sounds are collected in lists in the vitals. Times, distances
 * and counts in the checks depend on each other, so changing one wait can move a later event into
 * or out of its window.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsSystem.h"
#include "player/PlayerFixture.h"

namespace fl {
namespace {

using test::playerScene;
using test::PlayerWorld;
using test::staticBox;

struct SpeedCase {
    const char* name;
    std::vector<const char*> buttons;
    // Taken up before the buttons are pressed, so the speed is measured in a stance already
    // reached.
    bool crouch;
    float speed;  // settled horizontal speed, m/s
};

void PrintTo(const SpeedCase& c, std::ostream* os) {
    *os << c.name;
}

class SettledSpeed : public ::testing::TestWithParam<SpeedCase> {};

TEST_P(SettledSpeed, MatchesTheSpeedAndItsFactors) {
    PlayerWorld w(playerScene({}));
    w.run(0.6);
    if (GetParam().crouch) {
        // Crouch is a toggle: a short press is enough and the body stays down after the release,
        // as the assert confirms.
        w.input().setButton("Crouch", true);
        w.run(0.1);
        w.input().setButton("Crouch", false);
        ASSERT_TRUE(w.walker().isCrouched());
    }
    for (const char* b : GetParam().buttons) {
        w.input().setButton(b, true);
    }
    // Long enough to settle, yet well below the five seconds after which a run ends for lack of
    // stamina.
    w.run(2.5);
    EXPECT_NEAR(w.horizontalSpeed(), GetParam().speed, 0.15f);
    // No physics step may change the velocity by more than 5 on either horizontal axis, which
    // keeps a change of direction from being a jolt.
    EXPECT_LE(std::fabs(w.walker().lastVelocityChange().x), 5.0f);
    EXPECT_LE(std::fabs(w.walker().lastVelocityChange().z), 5.0f);
}

// The factors give 2.4 backward, 3.2 sideways and 2.2 crouched, each outside the 0.15 tolerance of
// the others. On the diagonal both axes get 4 × 0.7071 = 2.83, which adds up to 4; with the
// sideways factor on top it would be about 3.6 and fail.
INSTANTIATE_TEST_SUITE_P(
    Walker, SettledSpeed,
    ::testing::Values(SpeedCase{"Forward", {"Forward"}, false, 4.0f},
                      SpeedCase{"Backward", {"Back"}, false, 4.0f * 0.6f},
                      SpeedCase{"Strafe", {"Right"}, false, 4.0f * 0.8f},
                      // Each axis at 0.7071 of the straight speed: the same speed overall.
                      SpeedCase{"Diagonal", {"Forward", "Right"}, false, 4.0f},
                      SpeedCase{"Crouched", {"Forward"}, true, 4.0f * 0.55f},
                      SpeedCase{"SprintKey", {"Forward", "Sprint"}, false, 9.0f}),
    [](const auto& info) { return std::string(info.param.name); });

// The controls are read before the frame's physics step, so the body already moves on the step that
// follows the key or the stick; released, it stands.
TEST(Walker, MovesOnTheFirstPhysicsStepAfterTheControl) {
    struct Case {
        const char* control;
        bool axis;
        // False leaves the control alone and shows that the body does not drift by itself.
        bool moves;
    };
    for (const Case c :
         {Case{"Forward", false, true}, Case{"Joystick Move Y", true, true}, Case{"Forward", false, false}}) {
        SCOPED_TRACE(c.control);
        PlayerWorld w(playerScene({}));
        w.run(1.0);  // settled on the ground
        const Vector3 before = w.feet();
        if (c.axis) {
            w.input().setAxis(c.control, c.moves ? 1.0f : 0.0f);
        } else {
            w.input().setButton(c.control, c.moves);
        }
        w.run(PlayerWorld::kStep);  // one frame, one physics step
        const Vector3 after = w.feet();
        const float moved = std::hypot(after.x - before.x, after.z - before.z);
        if (c.moves) {
            EXPECT_GT(moved, 1e-3f);
        } else {
            EXPECT_LT(moved, 1e-4f);
        }
    }
}

TEST(Walker, RunsOnTheStickForFiveSecondsThenCatchesBreathAndRefillsThreeSecondsLater) {
    PlayerWorld w(playerScene({}));
    w.run(0.6);
    w.input().setAxis("Joystick Move Y", 1.0f);
    // runUntil returns the seconds it took, and a negative number when the condition was not met
    // in time.
    EXPECT_GE(w.runUntil([&] { return w.walker().isRunning(); }, 0.5), 0.0);
    // The condition is turned round here, so the result is how long the run lasted.
    const double ran = w.runUntil([&] { return !w.walker().isRunning(); }, 8.0);
    EXPECT_NEAR(ran, 5.0, 0.1);
    EXPECT_TRUE(w.walker().outOfStamina());
    EXPECT_TRUE(w.walker().sprintCancelled() || !w.walker().isSprinting());
    const auto breaths =
        std::count(w.vitals().sounds.begin(), w.vitals().sounds.end(), PlayerStatus::Sound::CatchBreath);
    // The stick is still at its edge, so the sound must come once and not with each refused
    // attempt to run.
    EXPECT_EQ(breaths, 1);
    w.run(1.0);
    EXPECT_NEAR(w.horizontalSpeed(), 4.0f, 0.2f) << "walks on at full stick";
    w.input().clearAxis("Joystick Move Y");
    // With the second before it this makes 2.8 s since the run ended, just inside the three second
    // wait. The next 0.3 s lead to 3.1 s, by which time the stamina must be full again and not
    // merely rising.
    w.run(1.8);
    EXPECT_LT(w.walker().stamina(), 0.1f) << "no refill while the exhaustion wait runs";
    w.run(0.3);
    EXPECT_FLOAT_EQ(w.walker().stamina(), 5.0f);
    w.input().setAxis("Joystick Move Y", 1.0f);
    EXPECT_GE(w.runUntil([&] { return w.walker().isRunning(); }, 0.5), 0.0) << "runs again";
}

TEST(Walker, JumpRisesAboutOnePointEightMetresAndIsRefusedRightAfterLanding) {
    PlayerWorld w(playerScene({}));
    w.run(0.6);
    w.input().setButton("Jump", true);
    w.run(0.04);
    w.input().setButton("Jump", false);
    float top = 0.0f;
    w.runUntil(
        [&] {
            top = std::max(top, w.feet().y);
            // Being grounded is not enough, since the ground probe already reaches the floor from
            // half a metre up; the height check waits for the feet themselves.
            return w.walker().isGrounded() && !w.walker().isJumping() && w.feet().y < 0.05f;
        },
        3.0);
    // Twice the gravity in the air: v² / 4g with v = √(2 × 3.571 × 9.81).
    EXPECT_NEAR(top, 1.786f, 0.12f);
    EXPECT_EQ(std::count(w.vitals().sounds.begin(), w.vitals().sounds.end(), PlayerStatus::Sound::Jump), 1);
    // Pressed as soon as the landing is seen, so the whole 0.04 s press falls within the 0.35 s in
    // which a jump is refused.
    w.input().setButton("Jump", true);
    w.run(0.04);
    w.input().setButton("Jump", false);
    EXPECT_FALSE(w.walker().isJumping()) << "within 0.35 s of landing";
}

struct FallCase {
    const char* name;
    float height;
    bool water;
    bool hurts;
};

void PrintTo(const FallCase& c, std::ostream* os) {
    *os << c.name;
}

class Falls : public ::testing::TestWithParam<FallCase> {};

// The threshold only decides whether a fall hurts; the damage then counts the whole fall. For 8 m
// the accepted range is 2 × 7.4 = 14.8 to 16, and 5 m costs nothing.
TEST_P(Falls, CostTwoPointsAMetreBeyondTheThreshold) {
    const FallCase& c = GetParam();
    PlayerWorld w(playerScene({}, {0, c.height, 0}));
    w.walker().wade(c.water);
    // Even at plain gravity 8 m take about 1.3 s, so the body has long landed. The assert below
    // matters for the harmless cases, where a body still in the air would also show no damage.
    w.run(3.0);
    ASSERT_TRUE(w.walker().isGrounded());
    if (!c.hurts) {
        EXPECT_TRUE(w.vitals().damage.empty());
        return;
    }
    ASSERT_EQ(w.vitals().damage.size(), 1u);
    // The ground probe reaches half a metre below the feet, so the fall is measured that much short.
    EXPECT_GE(w.vitals().damage[0], 2.0f * (c.height - 0.6f));
    EXPECT_LE(w.vitals().damage[0], 2.0f * c.height);
}

INSTANTIATE_TEST_SUITE_P(Walker, Falls,
                         ::testing::Values(FallCase{"FiveMetres", 5.0f, false, false},
                                           FallCase{"EightMetres", 8.0f, false, true},
                                           FallCase{"EightMetresIntoWater", 8.0f, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Walker, AOneStepHopAfterALongFallDoesNoDamage) {
    PlayerWorld w(playerScene({}, {0, 9.0f, 0}));
    w.run(3.0);
    ASSERT_EQ(w.vitals().damage.size(), 1u);
    // The floor goes for one physics step: the body is airborne for exactly one step.
    auto* floor = w.object("Floor").getComponent<BoxCollider>();
    // Without ground under it the body starts a new fall. If the old start height of 9 m were
    // kept, this landing would be charged as a second long fall.
    floor->setEnabled(false);
    w.run(PlayerWorld::kStep);
    floor->setEnabled(true);
    w.run(1.0);
    EXPECT_EQ(w.vitals().damage.size(), 1u) << "the hop reused the long fall's start";
}

TEST(Walker, StaysCrouchedUnderALowCeilingAndStandsOnceThereIsRoom) {
    PlayerWorld w(playerScene({}));
    w.run(0.6);
    w.input().setButton("Crouch", true);
    w.run(0.1);
    w.input().setButton("Crouch", false);
    w.run(1.0);
    ASSERT_TRUE(w.walker().isCrouched());
    EXPECT_NEAR(w.player().getComponent<CapsuleCollider>()->height(), 1.25f, 0.01f);
    // Added only once the body is down. The box spans heights 1.5 to 2.0, so the crouched 1.25 m
    // fit under it and the standing 2.0 m do not.
    GameObject& ceiling = w.engine().world().createObject("Ceiling");
    ceiling.transform().setPosition({0, 1.75f, 0});
    ceiling.addComponent<BoxCollider>()->setSize({4, 0.5f, 4});
    w.run(0.1);
    w.input().setButton("Crouch", true);
    w.run(0.1);
    w.input().setButton("Crouch", false);
    w.run(1.0);
    EXPECT_TRUE(w.walker().isCrouched()) << "no room to stand";
    EXPECT_NEAR(w.player().getComponent<CapsuleCollider>()->height(), 1.25f, 0.01f);
    // The capsule changes height about its centre unless the body is moved along with it, so the
    // feet would show a wrong shift.
    EXPECT_NEAR(w.feet().y, 0.0f, 0.05f) << "the feet stay on the floor";
    w.engine().world().destroy(ceiling);
    w.run(0.1);
    // The same press as the refused one, now with room above. The refused press must have left the
    // body simply crouched, or this toggle would go the wrong way.
    w.input().setButton("Crouch", true);
    w.run(0.1);
    w.input().setButton("Crouch", false);
    w.run(1.0);
    EXPECT_FALSE(w.walker().isCrouched());
    EXPECT_NEAR(w.player().getComponent<CapsuleCollider>()->height(), 2.0f, 0.01f);
}

TEST(Walker, AWallStopsTheBodyAndBackingAwayWorksAtOnce) {
    PlayerWorld w(playerScene({staticBox("Wall", {0, 1.5f, 3.0f}, {6, 3, 0.4f})}));
    w.run(0.6);
    w.input().setButton("Forward", true);
    w.run(3.0);
    // The wall's near face is at 3.0 - 0.2 = 2.8, and the body needs 0.5 in front of it, so the
    // feet stop near 2.3.
    EXPECT_LT(w.feet().z, 2.8f - 0.5f + 0.05f);
    EXPECT_LT(w.horizontalSpeed(), 0.2f);
    // The blocked key must not keep any forward input stored up, or backing away would first have
    // to use it up; the last check allows only 0.1 s for that.
    EXPECT_EQ(w.walker().forwardInput(), 0.0f);
    w.input().setButton("Forward", false);
    w.input().setButton("Back", true);
    w.run(0.1);
    EXPECT_LT(w.walker().moveVelocity().z, -0.5f);
}

TEST(Walker, ClimbsAStepOfSixtyCentimetres) {
    // The top is at 0.3 + 0.3 = 0.6 and the front edge at 13 - 10 = 3. The depth of 20 keeps the
    // body on the step for the whole walk, and z beyond 3.5 shows that it is on it and not before
    // it.
    PlayerWorld w(playerScene({staticBox("Step", {0, 0.3f, 13.0f}, {6, 0.6f, 20})}));
    w.run(0.6);
    w.input().setButton("Forward", true);
    w.run(3.0);
    EXPECT_NEAR(w.feet().y, 0.6f, 0.05f);
    EXPECT_GT(w.feet().z, 3.5f);
}

struct SlopeCase {
    const char* name;
    float degrees;
    bool climbs;
};

void PrintTo(const SlopeCase& c, std::ostream* os) {
    *os << c.name;
}

class Slopes : public ::testing::TestWithParam<SlopeCase> {};

TEST_P(Slopes, AreClimbedOnlyUpToTheLimit) {
    const float a = GetParam().degrees * 3.14159265f / 180.0f;
    const float half = 6.0f;
    // A ramp rising away from the player, its low edge on the floor 1.5 m ahead.
    nlohmann::json ramp = staticBox("Ramp", {0, half * std::sin(a) - 0.1f, 1.5f + half * std::cos(a)},
                                    {6, 0.2f, 2 * half}, {-GetParam().degrees, 0, 0});
    PlayerWorld w(playerScene({ramp}));
    w.run(0.6);
    // Looks down from above the ramp at z = 4 to prove that the tilt has the right sign. A ramp
    // sloping the other way would make both cases meaningless.
    const auto probe = w.engine().physics().raycast({0, 10, 4}, {0, -1, 0}, 20.0f);
    ASSERT_TRUE(probe);
    ASSERT_GT(probe->point.y, 0.5f) << "the ramp rises away from the player";
    w.input().setButton("Forward", true);
    float top = 0.0f;
    // The condition never holds, so the full three seconds run and the lambda serves to keep the
    // highest point. A body that climbed and slid back would still be caught.
    w.runUntil(
        [&] {
            top = std::max(top, w.feet().y);
            return false;
        },
        3.0);
    if (GetParam().climbs) {
        EXPECT_GT(top, 3.0f);
    } else {
        EXPECT_LT(top, 1.2f) << "stopped at its foot";
    }
}

INSTANTIATE_TEST_SUITE_P(Walker, Slopes,
                         ::testing::Values(SlopeCase{"Thirty", 30.0f, true},
                                           SlopeCase{"FiftyFive", 55.0f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Walker, ReloadWhileRunningStopsTheRunBeforeTheReloadStarts) {
    PlayerWorld w(playerScene({}));
    test::CountingWeapon gun;
    w.vitals().weapon = &gun;
    w.run(0.6);
    w.input().setAxis("Joystick Move Y", 1.0f);
    w.run(1.0);
    ASSERT_TRUE(w.walker().isRunning());
    // The press is read in one frame and taken up by the next physics step.
    w.input().setButton("Reload", true);
    w.run(PlayerWorld::kStep);
    w.input().setButton("Reload", false);
    w.run(PlayerWorld::kStep);
    // One press gives one reload, although the button was read in one frame and acted on in the
    // next.
    EXPECT_EQ(gun.reloads, 1);
    EXPECT_FALSE(w.walker().isSprinting());
    w.run(0.3);
    EXPECT_FALSE(w.walker().isRunning()) << "the stick held at its edge is no new run press";
}

TEST(Walker, DrownsAfterFifteenSecondsUnlessInvulnerable) {
    for (bool invulnerable : {false, true}) {
        PlayerWorld w(playerScene({}));
        w.vitals().invulnerable = invulnerable;
        w.run(0.1);
        w.walker().holdBreath(true);
        // The breath lasts 15 s, then damage comes every 1.75 s: at 15, 16.75 and 18.5 s. The wait
        // ends at 18.6 s, after the third and well before a fourth at 20.25 s.
        w.run(15.0 + 1.75 * 2 + 0.1);
        EXPECT_EQ(w.vitals().damage.size(), invulnerable ? 0u : 3u) << "invulnerable " << invulnerable;
        // The gasp belongs to coming up again, so it is counted only after this; an invulnerable
        // player must come up without one.
        w.walker().holdBreath(false);
        w.run(0.1);
        const auto gasps =
            std::count(w.vitals().sounds.begin(), w.vitals().sounds.end(), PlayerStatus::Sound::Gasp);
        EXPECT_EQ(gasps, invulnerable ? 0 : 1);
    }
}

}  // namespace
}  // namespace fl
