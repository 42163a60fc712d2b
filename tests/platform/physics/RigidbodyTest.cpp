#include "platform/physics/Rigidbody.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/physics/PhysicsTestScene.h"

namespace fl {
namespace {

using test::PhysicsScene;

constexpr float kG = 9.81f;

// The step is semi-implicit Euler: after t seconds of steps dt a body under gravity g has exactly the
// velocity g·t, and its position leads the closed form ½·g·t² by ½·g·t·dt. The tolerance is that lead
// plus a millimetre of float rounding.
float positionTolerance(float t) {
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
    EXPECT_NEAR(p.x, v0.x * t, 1e-3f);
    EXPECT_NEAR(p.z, v0.z * t, 1e-3f);
    EXPECT_NEAR(p.y, 10.0f + v0.y * t - 0.5f * kG * t * t, positionTolerance(t));
    EXPECT_NEAR(body.velocity().y, v0.y - kG * t, 1e-3f);
}

TEST(Rigidbody, NoStepAtTimeScaleZero) {
    PhysicsScene scene;
    GameObject& ball = scene.object("Ball", {0, 10, 0});
    ball.addComponent<SphereCollider>();
    scene.body(ball);
    scene.engine().time().setTimeScale(0.0f);
    scene.steps(20);
    EXPECT_EQ(ball.transform().position().y, 10.0f);
}

}  // namespace
}  // namespace fl
