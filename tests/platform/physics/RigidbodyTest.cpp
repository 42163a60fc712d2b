/*
 * Steps single bodies through small scenes and compares position, velocity and spin with values
 * worked out by hand. Steps are 0.02 s long unless a test changes them, so a step count stands for
 * a time: 50 steps are one second. The tests of forces and settings use a floating ball without
 * gravity or neighbours, so that a change in its motion comes from the call under test. Floors
 * appear where rest, sleep and rolling matter, and tables cover explosions, force modes and
 * rolling.
 */
#include "platform/physics/Rigidbody.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "platform/physics/PhysicsTestScene.h"

namespace fl {
namespace {

using test::PhysicsScene;

// Has to match the gravity that a scene starts with, since the closed forms below are built from
// it.
constexpr float kG = 9.81f;

// The step is semi-implicit Euler: after t seconds of steps dt a body under gravity g has exactly the
// velocity g·t, and its position leads the closed form ½·g·t² by ½·g·t·dt. The tolerance is that lead
// plus a millimetre of float rounding.
float positionTolerance(float t) {
    // For t = 1 s this is 0.5 × 9.81 × 1 × 0.02 + 0.001, about 0.099 m.
    return 0.5f * kG * t * PhysicsScene::kStep + 1e-3f;
}

TEST(Rigidbody, FreeFallMatchesClosedForm) {
    PhysicsScene scene;
    GameObject& ball = scene.object("Ball", {0, 100, 0});
    ball.addComponent<SphereCollider>();
    Rigidbody& body = scene.body(ball);
    scene.steps(50);
    const float t = 50 * PhysicsScene::kStep;
    EXPECT_NEAR(ball.transform().position().y, 100.0f - 0.5f * kG * t * t, positionTolerance(t));
    EXPECT_NEAR(body.velocity().y, -kG * t, 1e-3f);
    EXPECT_NEAR(ball.transform().position().x, 0.0f, 1e-5f);
}

TEST(Rigidbody, ThrownBodyFollowsTheParabola) {
    PhysicsScene scene;
    GameObject& ball = scene.object("Ball", {0, 10, 0});
    ball.addComponent<SphereCollider>();
    Rigidbody& body = scene.body(ball, 2.0f);
    const Vector3 v0{3.0f, 8.0f, -1.0f};
    body.setVelocity(v0);
    scene.steps(75);
    const float t = 75 * PhysicsScene::kStep;
    const Vector3 p = ball.transform().position();
    // Nothing acts along x and z, so there the position is plain speed times time and a millimetre
    // of tolerance is enough.
    EXPECT_NEAR(p.x, v0.x * t, 1e-3f);
    EXPECT_NEAR(p.z, v0.z * t, 1e-3f);
    EXPECT_NEAR(p.y, 10.0f + v0.y * t - 0.5f * kG * t * t, positionTolerance(t));
    EXPECT_NEAR(body.velocity().y, v0.y - kG * t, 1e-3f);
}

TEST(Rigidbody, FixedStepIsSettableAtRunTime) {
    PhysicsScene scene;
    GameObject& ball = scene.object("Ball", {0, 100, 0});
    ball.addComponent<SphereCollider>();
    Rigidbody& body = scene.body(ball);
    scene.physics().setFixedTimestep(0.005f);
    scene.steps(50);  // frames of 0.02 s: four steps each
    EXPECT_NEAR(body.velocity().y, -kG * 1.0f, 1e-3f);
    // The tolerance uses the 0.005 s step: about 0.025 m. Steps left at 0.02 s would be off by
    // 0.098 m and fail.
    EXPECT_NEAR(ball.transform().position().y, 100.0f - 0.5f * kG, 0.5f * kG * 0.005f + 1e-3f);
    // A negative step is refused with a warning, and the last good value stays in force.
    scene.physics().setFixedTimestep(-1.0f);
    EXPECT_EQ(scene.physics().fixedTimestep(), 0.005f);
    EXPECT_EQ(scene.warnings("fixed step"), 1u);
}

TEST(Rigidbody, ComesBackAtRestWhenItsObjectIsActivatedAgain) {
    PhysicsScene scene;
    GameObject& ball = scene.object("Ball", {0, 100, 0});
    ball.addComponent<SphereCollider>();
    Rigidbody& body = scene.body(ball);
    scene.steps(20);
    ball.setActive(false);
    ball.transform().setPosition({0, 50, 0});
    ball.setActive(true);
    EXPECT_EQ(body.velocity(), Vector3{});
    scene.steps(1);
    // One step from rest gives a speed of g·dt and a fall of g·dt², about 0.004 m. The 3.9 m/s
    // gained before the deactivation would add another 0.08 m and fail.
    EXPECT_NEAR(ball.transform().position().y, 50.0f - kG * 0.02f * 0.02f, 1e-4f);
}

TEST(Rigidbody, NoStepAtTimeScaleZero) {
    PhysicsScene scene;
    GameObject& ball = scene.object("Ball", {0, 10, 0});
    ball.addComponent<SphereCollider>();
    scene.body(ball);
    scene.engine().time().setTimeScale(0.0f);
    scene.steps(20);
    // Compared exactly, since not a single step may have run.
    EXPECT_EQ(ball.transform().position().y, 10.0f);
}

}  // namespace
}  // namespace fl

namespace fl {
namespace {

// A 2 kg ball without gravity, 20 m from anything.
struct FloatingBall {
    PhysicsScene scene;
    GameObject& ball = make();
    // Looked up after make() has added the body, so it must stay declared after ball.
    Rigidbody& body = *ball.getComponent<Rigidbody>();

    GameObject& make() {
        GameObject& o = scene.object("Ball", {0, 20, 0});
        o.addComponent<SphereCollider>()->setRadius(0.1f);
        scene.body(o, 2.0f).setUseGravity(false);
        return o;
    }
};

struct ExplosionCase {
    const char* name;
    Vector3 offset;  // of the body from the blast
    float speed;     // expected: force / mass × (1 − distance / radius)
};

void PrintTo(const ExplosionCase& c, std::ostream* os) {
    *os << c.name;
}

class ExplosionFallOff : public ::testing::TestWithParam<ExplosionCase> {};

TEST_P(ExplosionFallOff, StrengthFallsLinearlyToTheRadiusAndLifts) {
    FloatingBall f;
    const Vector3 blast = f.ball.transform().position() - GetParam().offset;
    // At distance 2 of radius 4 the impulse 10 on 2 kg gives 10 / 2 × (1 − 2 / 4) = 2.5 m/s. The
    // lift of 3 bends the direction but does not enter the distance: at the centre the full 5 m/s
    // is expected.
    f.body.addExplosionForce(10.0f, blast, 4.0f, 3.0f, ForceMode::Impulse);
    const Vector3 v = f.body.velocity();
    EXPECT_NEAR(v.length(), GetParam().speed, 1e-4f);
    // A body at rest has no direction to compare.
    if (GetParam().speed > 0.0f) {
        // Away from a centre 3 m below the blast.
        const Vector3 expected = (GetParam().offset + Vector3{0, 3, 0}).normalized();
        EXPECT_NEAR(v.normalized().dot(expected), 1.0f, 1e-5f);
    }
}

INSTANTIATE_TEST_SUITE_P(Distances, ExplosionFallOff,
                         ::testing::Values(ExplosionCase{"AtTheCentre", {0, 0, 0}, 5.0f},
                                           ExplosionCase{"AtHalfTheRadius", {2, 0, 0}, 2.5f},
                                           ExplosionCase{"AtHalfTheRadiusAbove", {0, 2, 0}, 2.5f},
                                           ExplosionCase{"AtTheRadius", {0, 0, 4}, 0.0f},
                                           ExplosionCase{"BeyondTheRadius", {5, 0, 0}, 0.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Rigidbody, ExplosionWithoutARadiusPushesNothingAndSaysSo) {
    FloatingBall f;
    // With radius 0 the fall-off distance / radius has no value, so the call must do nothing but
    // warn.
    f.body.addExplosionForce(10.0f, f.ball.transform().position(), 0.0f, 3.0f, ForceMode::Impulse);
    EXPECT_EQ(f.body.velocity(), Vector3{});
    EXPECT_EQ(f.scene.warnings("explosion radius"), 1u);
}

struct ForceCase {
    const char* name;
    ForceMode mode;
    float velocityNow;        // right after the call
    float velocityAfterStep;  // after one 0.02 s step
};

void PrintTo(const ForceCase& c, std::ostream* os) {
    *os << c.name;
}

class ForceModes : public ::testing::TestWithParam<ForceCase> {};

TEST_P(ForceModes, ChangeTheVelocityAsTheModeSays) {
    FloatingBall f;
    f.body.addForce({4, 0, 0}, GetParam().mode);
    EXPECT_NEAR(f.body.velocity().x, GetParam().velocityNow, 1e-5f);
    f.scene.steps(1);
    EXPECT_NEAR(f.body.velocity().x, GetParam().velocityAfterStep, 1e-5f);
    f.scene.steps(1);  // forces last one step only
    EXPECT_NEAR(f.body.velocity().x, GetParam().velocityAfterStep, 1e-5f);
}

// With the value 4 and a mass of 2, Force and Impulse divide by the mass while Acceleration and
// VelocityChange do not. The first two rows act over a step, 4 / 2 × 0.02 = 0.04 and 4 × 0.02 =
// 0.08 m/s; the last two act at once.
INSTANTIATE_TEST_SUITE_P(
    Modes, ForceModes,
    ::testing::Values(ForceCase{"Force", ForceMode::Force, 0.0f, 4.0f / 2.0f * 0.02f},
                      ForceCase{"Acceleration", ForceMode::Acceleration, 0.0f, 4.0f * 0.02f},
                      ForceCase{"Impulse", ForceMode::Impulse, 2.0f, 2.0f},
                      ForceCase{"VelocityChange", ForceMode::VelocityChange, 4.0f, 4.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Rigidbody, ForceAtAPointAlsoSpins) {
    FloatingBall f;
    f.body.addForceAtPosition({0, 0, 1}, f.ball.transform().position() + Vector3{1, 0, 0},
                              ForceMode::Impulse);
    // The offset does not weaken the push: impulse 1 on 2 kg still gives 0.5 m/s.
    EXPECT_NEAR(f.body.velocity().z, 0.5f, 1e-5f);
    EXPECT_LT(f.body.angularVelocity().y, -0.1f);  // r × F = (1, 0, 0) × (0, 0, 1) points down y
}

TEST(Rigidbody, FrozenAxesDoNotTurn) {
    FloatingBall f;
    f.body.setFreezeRotation(false, true, false);
    // The same torque goes to x and y, so the spin about x proves that it arrived and that just y
    // is held.
    f.body.addRelativeTorque({0.01f, 0.01f, 0}, ForceMode::Impulse);
    f.scene.steps(5);
    EXPECT_EQ(f.body.angularVelocity().y, 0.0f);
    EXPECT_GT(f.body.angularVelocity().x, 0.1f);
}

TEST(Rigidbody, SpinIsClampedToTheMaximum) {
    FloatingBall f;
    f.body.setMaxAngularVelocity(7.0f);
    f.body.setAngularVelocity({0, 50, 0});
    f.scene.steps(1);
    EXPECT_NEAR(f.body.angularVelocity().length(), 7.0f, 1e-3f);
}

TEST(Rigidbody, DragSlowsByItsFactorEachStep) {
    FloatingBall f;
    f.body.setDrag(1.0f);
    f.body.setVelocity({10, 0, 0});
    f.scene.steps(10);
    // Each step multiplies the speed by 1 − 1 × 0.02 = 0.98, so ten steps leave 8.171. Smooth
    // exponential decay would give 8.187, outside the tolerance.
    EXPECT_NEAR(f.body.velocity().x, 10.0f * std::pow(1.0f - 0.02f, 10.0f), 1e-3f);
}

TEST(Rigidbody, MovedByHandItContinuesFromThere) {
    FloatingBall f;
    f.body.setVelocity({1, 0, 0});
    f.scene.steps(5);
    f.ball.transform().setPosition({-30, 5, 0});
    f.scene.steps(5);
    // The velocity of 1 m/s survives the move: five steps add 0.1 m to the new x and nothing of
    // the old path remains.
    EXPECT_NEAR(f.ball.transform().position().x, -30.0f + 5 * 0.02f, 1e-4f);
    EXPECT_NEAR(f.ball.transform().position().y, 5.0f, 1e-4f);
}

TEST(Rigidbody, KinematicFollowsItsObjectAndCarriesWhatRestsOnIt) {
    PhysicsScene scene;
    BoxCollider& lift = scene.box("Lift", {0, 0, 0}, {4, 0.5f, 4});
    scene.body(lift.gameObject(), 1.0f, true);
    GameObject& crate = scene.box("Crate", {0, 0.75f, 0}).gameObject();
    scene.body(crate);
    scene.steps(25);
    EXPECT_EQ(lift.transform().position().y, 0.0f);  // no gravity on a kinematic body
    for (int i = 1; i <= 50; ++i) {
        // 0.02 m in each 0.02 s step is a speed of 1 m/s, and after 50 steps the lift stands 1 m
        // higher with the crate on top.
        lift.transform().setPosition({0, 0.02f * i, 0});
        scene.steps(1);
    }
    EXPECT_NEAR(crate.transform().position().y, 1.0f + 0.75f, 0.05f);
    EXPECT_NEAR(lift.gameObject().getComponent<Rigidbody>()->velocity().y, 1.0f, 1e-3f);  // from its moves
}

TEST(Rigidbody, KinematicSwitchesAtRunTime) {
    PhysicsScene scene;
    GameObject& ball = scene.object("Ball", {0, 10, 0});
    ball.addComponent<SphereCollider>();
    Rigidbody& body = scene.body(ball, 1.0f, true);
    scene.steps(10);
    EXPECT_EQ(ball.transform().position().y, 10.0f);
    body.setKinematic(false);
    scene.steps(10);
    EXPECT_LT(ball.transform().position().y, 9.9f);
    body.setKinematic(true);
    const float held = ball.transform().position().y;
    scene.steps(10);
    // Exact again: switched back to kinematic, the body must not move at all.
    EXPECT_EQ(ball.transform().position().y, held);
    body.setKinematic(false);
    // The first fall had reached about 2 m/s, and that speed must not return.
    EXPECT_EQ(body.velocity(), Vector3{});  // starts again from rest
}

TEST(Rigidbody, SleepsAtRestAndWakesWhenPushed) {
    PhysicsScene scene;
    scene.box("Floor", {0, -0.5f, 0}, {20, 1, 20});
    GameObject& crate = scene.box("Crate", {0, 0.6f, 0}).gameObject();
    Rigidbody& body = scene.body(crate);
    scene.steps(250);
    EXPECT_TRUE(body.isSleeping());
    body.addForce({0, 0, 50}, ForceMode::Impulse);
    // Read before any step: the push itself wakes the body.
    EXPECT_FALSE(body.isSleeping());
    scene.steps(10);
    EXPECT_GT(crate.transform().position().z, 0.5f);
}

// A ball set rolling on a floor: without resistance to rolling it rolls on and never sleeps; with it, it
// stops within a metre or two and Bullet puts it to sleep; thresholds of 0 keep even a resting body awake.
struct RestCase {
    const char* name;
    float rollingFriction;
    float sleepVelocity;
    float sleepAngularVelocity;
    bool sleeps;
};

class RollingToRest : public ::testing::TestWithParam<RestCase> {};

TEST_P(RollingToRest, SleepsOnlyOnceItStopsBelowItsThresholds) {
    const RestCase& c = GetParam();
    PhysicsScene scene;
    scene.box("Floor", {0, -0.5f, 0}, {40, 1, 40});
    GameObject& ball = scene.object("Ball", {0, 0.25f, 0});
    ball.addComponent<SphereCollider>()->setRadius(0.25f);
    ball.getComponent<SphereCollider>()->setRollingFriction(c.rollingFriction);
    Rigidbody& body = scene.body(ball, 5.0f);
    body.setSleepThresholds(c.sleepVelocity, c.sleepAngularVelocity);
    body.setVelocity({2, 0, 0});
    // Rolling without sliding needs speed = spin × radius, and 8 × 0.25 = 2. The spin is negative
    // about z because the ball moves towards +x.
    body.setAngularVelocity({0, 0, -8});  // rolling, not sliding
    scene.steps(300);
    EXPECT_EQ(body.isSleeping(), c.sleeps);
    if (c.sleeps) {
        const Vector3 rest = ball.transform().position();
        EXPECT_LT(rest.x, 3.0f);
        scene.steps(50);
        // An exact match, where even a small drift over the 50 steps would fail.
        EXPECT_EQ(ball.transform().position(), rest);  // asleep, it does not creep
    } else {
        EXPECT_GT(body.velocity().length() + body.angularVelocity().length(), 0.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, RollingToRest,
                         ::testing::Values(RestCase{"RollsOnWithoutResistance", 0.0f, 0.8f, 1.0f, false},
                                           RestCase{"StopsAndSleeps", 0.1f, 0.8f, 1.0f, true},
                                           RestCase{"ZeroThresholdsKeepItAwake", 0.1f, 0.0f, 0.0f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Rigidbody, BadSleepThresholdsTakeTheDefaults) {
    PhysicsScene scene;
    Rigidbody& body = scene.body(scene.object("Ball", {0, 1, 0}));
    // NaN compares false with everything, so it is tried beside the negative value: a plain test
    // for less than zero would let it through.
    body.setSleepThresholds(-1.0f, std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(body.sleepVelocity(), 0.8f);
    EXPECT_EQ(body.sleepAngularVelocity(), 1.0f);
}

TEST(Rigidbody, BadMassIsKeptAboveZeroWithALogLine) {
    FloatingBall f;
    f.body.setMass(-3.0f);
    EXPECT_EQ(f.body.mass(), Rigidbody::kMinMass);
    EXPECT_EQ(f.scene.warnings("mass"), 1u);
    // A zero or negative mass could turn the motion into nonsense; with gravity off, the ball has
    // to stay at exactly 20.
    f.scene.steps(2);  // and the world goes on
    EXPECT_EQ(f.ball.transform().position().y, 20.0f);
}

}  // namespace
}  // namespace fl
