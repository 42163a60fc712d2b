/*
 * Checks ray, sweep and overlap queries against scenes whose distances can be worked out by hand.
 * Each test builds its own PhysicsScene, places colliders, runs queries through PhysicsSystem and
 * compares object names, distances, points and normals, so tests share no state. Similar cases go
 * through parameterized suites, whose structs hold a label with either a mask or a query wrapped
 * in a std::function. The last two tests use seeded random rays and check each hit against the
 * geometry itself.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "platform/physics/PhysicsTestScene.h"

namespace fl {
namespace {

using test::PhysicsScene;

// Reduces hits to object names in the order they came, so one EXPECT_EQ checks order, missing
// entries and duplicates together.
std::vector<std::string> names(const std::vector<RaycastHit>& hits) {
    std::vector<std::string> out;
    for (const RaycastHit& h : hits) {
        out.push_back(h.gameObject().name());
    }
    return out;
}

std::vector<std::string> names(const std::vector<Collider*>& colliders) {
    std::vector<std::string> out;
    for (const Collider* c : colliders) {
        out.push_back(c->gameObject().name());
    }
    return out;
}

TEST(PhysicsRay, HitsTheNearerOfTwoBoxes) {
    PhysicsScene scene;
    scene.box("Far", {0, 0, 10});  // registered first, so order alone cannot pick the right one
    scene.box("Near", {0, 0, 5});
    const auto hit = scene.physics().raycast({0, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject().name(), "Near");
    // Boxes default to size one, so the face of Near is at 5 − 0.5 = 4.5 and its normal points
    // back towards −z.
    EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit->point.z, 4.5f, 1e-3f);
    EXPECT_NEAR(hit->normal.z, -1.0f, 1e-3f);
    EXPECT_EQ(hit->rigidbody, nullptr);
}

TEST(PhysicsRay, StopsAtItsLength) {
    PhysicsScene scene;
    scene.box("Box", {0, 0, 5});
    EXPECT_FALSE(scene.physics().raycast({0, 0, 0}, {0, 0, 1}, 4.4f));
    EXPECT_TRUE(scene.physics().raycast({0, 0, 0}, {0, 0, 1}, 4.6f));
}

TEST(PhysicsRay, AllHitsComeNearestFirstOncePerCollider) {
    PhysicsScene scene;
    scene.box("B10", {0, 0, 10});
    scene.box("B5", {0, 0, 5});
    scene.box("B15", {0, 0, 15});
    scene.box("Aside", {5, 0, 7});
    const auto hits = scene.physics().raycastAll({0, 0, 0}, {0, 0, 1});
    // Registered as 10, 5, 15, so this order has to come from distance. Aside starts at x = 4.5
    // and is missed.
    EXPECT_EQ(names(hits), (std::vector<std::string>{"B5", "B10", "B15"}));
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_NEAR(hits[0].distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hits[1].distance, 9.5f, 1e-3f);
    EXPECT_NEAR(hits[2].distance, 14.5f, 1e-3f);
}

TEST(PhysicsRay, ReportsTheBodyAColliderMovesWith) {
    PhysicsScene scene;
    GameObject& crate = scene.box("Crate", {0, 0, 5}).gameObject();
    Rigidbody& body = scene.body(crate);
    GameObject& handle = scene.object("Handle", {0, 0, 0});
    handle.transform().setParent(&crate.transform(), false);
    // One unit in front of the crate at z = 5 puts the handle at z = 4; its radius of 0.25 brings
    // the surface to 3.75, ahead of the crate's face at 4.5.
    handle.transform().setLocalPosition({0, 0, -1});
    handle.addComponent<SphereCollider>()->setRadius(0.25f);
    const auto hit = scene.physics().raycast({0, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject().name(), "Handle");
    // The handle has no Rigidbody of its own, so the hit names its parent's body while gameObject
    // still names the handle.
    EXPECT_EQ(hit->rigidbody, &body);
    EXPECT_NEAR(hit->distance, 3.75f, 1e-3f);
}

struct MaskCase {
    const char* name;
    std::uint32_t mask;
    const char* expected;  // nearest object hit, or "" for none
};

void PrintTo(const MaskCase& c, std::ostream* os) {
    *os << c.name;
}

class PhysicsRayMask : public ::testing::TestWithParam<MaskCase> {};

// Four boxes stand in a row on four layers, and the ray must pass those outside the mask to reach
// the nearest inside it. Without layer 8 the default mask answers at z = 7, since it leaves out
// kIgnoreRaycastLayer at z = 5 as well; ~layerBit(8) keeps that layer and answers there.
TEST_P(PhysicsRayMask, SeesOnlyTheLayersOfTheMask) {
    PhysicsScene scene;
    scene.box("Layer8", {0, 0, 3}, Vector3::one(), false, 8);
    scene.box("Layer2", {0, 0, 5}, Vector3::one(), false, kIgnoreRaycastLayer);
    scene.box("Layer31", {0, 0, 7}, Vector3::one(), false, 31);
    scene.box("Layer0", {0, 0, 9});
    const auto hit = scene.physics().raycast({0, 0, 0}, {0, 0, 1}, kUnlimitedDistance, GetParam().mask);
    EXPECT_EQ(hit ? hit->gameObject().name() : std::string(), GetParam().expected);
}

// The last argument makes each label the suffix of a test name, so labels must be unique here and
// hold just letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Masks, PhysicsRayMask,
    ::testing::Values(MaskCase{"Default", kDefaultRaycastLayers, "Layer8"},
                      MaskCase{"AllLayers", kAllLayers, "Layer8"},
                      MaskCase{"NotLayer8", ~layerBit(8), "Layer2"},
                      MaskCase{"DefaultWithout8", kDefaultRaycastLayers & ~layerBit(8), "Layer31"},
                      MaskCase{"OnlyLayer31", layerBit(31), "Layer31"},
                      MaskCase{"OnlyLayer0", layerBit(0), "Layer0"}, MaskCase{"Nothing", 0u, ""},
                      MaskCase{"UnusedLayer", layerBit(20), ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PhysicsRay, TriggersAreReportedUnlessExcluded) {
    PhysicsScene scene;
    scene.box("Zone", {0, 0, 3}, Vector3::one(), true);
    scene.box("Wall", {0, 0, 6});
    PhysicsSystem& p = scene.physics();
    const Vector3 o{0, 0, 0};
    const Vector3 d{0, 0, 1};
    EXPECT_EQ(p.raycast(o, d)->gameObject().name(), "Zone");
    EXPECT_EQ(p.raycast(o, d, kUnlimitedDistance, kAllLayers, QueryTriggers::Ignore)->gameObject().name(),
              "Wall");
    EXPECT_EQ(names(p.raycastAll(o, d, kUnlimitedDistance, kAllLayers, QueryTriggers::Ignore)),
              std::vector<std::string>{"Wall"});
    EXPECT_EQ(
        p.sphereCast(o, 0.2f, d, kUnlimitedDistance, kAllLayers, QueryTriggers::Ignore)->gameObject().name(),
        "Wall");
    // Radius 4 around z = 3 reaches to z = 7, past the wall's face at 5.5, so both boxes overlap
    // the sphere.
    EXPECT_EQ(names(p.overlapSphere({0, 0, 3}, 4.0f)), (std::vector<std::string>{"Zone", "Wall"}));
    EXPECT_EQ(names(p.overlapSphere({0, 0, 3}, 4.0f, kAllLayers, QueryTriggers::Ignore)),
              std::vector<std::string>{"Wall"});
}

// Every ray and sweep starts inside the capsule "Self" and must pass on to the wall beyond.
struct StartInsideCase {
    const char* name;
    // Gives queries with different arguments and results one signature, so a list has to be
    // reduced to an optional hit first.
    std::function<std::optional<RaycastHit>(const PhysicsSystem&)> query;
};

void PrintTo(const StartInsideCase& c, std::ostream* os) {
    *os << c.name;
}

class PhysicsStartInside : public ::testing::TestWithParam<StartInsideCase> {};

TEST_P(PhysicsStartInside, IgnoresTheColliderItStartsIn) {
    PhysicsScene scene;
    GameObject& self = scene.object("Self", {0, 1, 0});
    // Centred at y = 1 with a total height of 2, the capsule fills y from 0 to 2 around an inner
    // segment from 0.5 to 1.5. The cases start within it, and the wall's face is at z = 5.5.
    auto* capsule = self.addComponent<CapsuleCollider>();
    capsule->setRadius(0.5f);
    capsule->setHeight(2.0f);
    scene.body(self);
    scene.box("Wall", {0, 1, 6}, {4, 4, 1});
    const auto hit = GetParam().query(scene.physics());
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject().name(), "Wall");
}

INSTANTIATE_TEST_SUITE_P(
    Queries, PhysicsStartInside,
    ::testing::Values(StartInsideCase{"Ray",
                                      [](const PhysicsSystem& p) {
                                          // Just under the top: 1.89 is 0.39 above the upper cap's
                                          // centre, less than the radius of 0.5, so still inside.
                                          return p.raycast({0, 1.89f, 0}, {0, 0, 1});
                                      }},
                      StartInsideCase{"RayAll",
                                      [](const PhysicsSystem& p) {
                                          // Demands exactly one hit: if Self were listed beside
                                          // Wall, the result would be nullopt and the test's
                                          // ASSERT would fail.
                                          const auto all = p.raycastAll({0, 1.89f, 0}, {0, 0, 1});
                                          return all.size() == 1 ? std::optional<RaycastHit>(all.front())
                                                                 : std::nullopt;
                                      }},
                      StartInsideCase{"Line",
                                      [](const PhysicsSystem& p) {
                                          return p.linecast({0, 1.2f, 0}, {0, 1.2f, 20});
                                      }},
                      StartInsideCase{"RayOutwardsFromTheCentre",
                                      [](const PhysicsSystem& p) {
                                          return p.raycast({0, 1, 0}, {0, 0, 1});
                                      }},
                      StartInsideCase{"SphereCast",
                                      [](const PhysicsSystem& p) {
                                          return p.sphereCast({0, 1.5f, 0}, 0.15f, {0, 0, 1});
                                      }},
                      StartInsideCase{"SphereCastAll",
                                      [](const PhysicsSystem& p) {
                                          const auto all = p.sphereCastAll({0, 1.5f, 0}, 0.15f, {0, 0, 1});
                                          return all.size() == 1 ? std::optional<RaycastHit>(all.front())
                                                                 : std::nullopt;
                                      }},
                      StartInsideCase{"CapsuleCast",
                                      [](const PhysicsSystem& p) {
                                          return p.capsuleCast({0, 0.8f, 0}, {0, 1.2f, 0}, 0.3f, {0, 0, 1});
                                      }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PhysicsSweep, SphereAndCapsuleStopWhereTheyTouch) {
    PhysicsScene scene;
    scene.box("Wall", {0, 0, 5}, {4, 4, 1});
    const auto sphere = scene.physics().sphereCast({0, 0, 0}, 0.5f, {0, 0, 1});
    ASSERT_TRUE(sphere);
    // Distance is how far the centre travels, so the radius comes off: 4.5 − 0.5 = 4.0, and 4.25
    // for the capsule below. The point is where the surfaces touch, on the face at 4.5.
    EXPECT_NEAR(sphere->distance, 4.0f, 0.02f);
    EXPECT_NEAR(sphere->point.z, 4.5f, 0.02f);
    EXPECT_NEAR(sphere->normal.z, -1.0f, 1e-2f);
    const auto capsule = scene.physics().capsuleCast({0, -1, 0}, {0, 1, 0}, 0.25f, {0, 0, 1});
    ASSERT_TRUE(capsule);
    EXPECT_NEAR(capsule->distance, 4.25f, 0.02f);
    // Passing beside the wall's edge: the sphere clips it, a ray would not.
    EXPECT_TRUE(scene.physics().sphereCast({2.3f, 0, 0}, 0.5f, {0, 0, 1}));
    // The wall ends at x = 2, so the ray misses by 0.3, which is less than the sphere's radius of
    // 0.5.
    EXPECT_FALSE(scene.physics().raycast({2.3f, 0, 0}, {0, 0, 1}));
}

TEST(PhysicsSweep, DoesNotReportWhatItOverlapsAtTheStart) {
    PhysicsScene scene;
    // The floor's top is at y = 0 and the ball's lowest point at 0.3 − 0.5 = −0.2, so they overlap
    // from the start. The centre sinks 0.05 per unit of z, to about 0.1 at the wall, so the ball
    // is in the floor all the way.
    scene.box("Floor", {0, -0.5f, 0}, {20, 1, 20});
    scene.box("Wall", {0, 0, 5}, {4, 4, 1});
    // The ball starts sunk into the floor, its centre above it, and moves deeper on its way to the wall.
    const auto hit = scene.physics().sphereCast({0, 0.3f, 0}, 0.5f, {0, -0.05f, 1});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject().name(), "Wall");
}

TEST(PhysicsOverlap, FindsCollidersTouchingTheShapeInRegistrationOrder) {
    PhysicsScene scene;
    scene.box("A", {0, 0, 0});
    scene.box("B", {3, 0, 0});
    scene.box("C", {1.4f, 0, 0}, Vector3::one(), false, 9);
    scene.box("Far", {10, 0, 0});
    PhysicsSystem& p = scene.physics();
    // The sphere covers x from 0.3 to 2.7: it cuts into A, which ends at 0.5, and B, which begins
    // at 2.5, and holds C whole. C is nearest to the centre but was registered after A and B.
    EXPECT_EQ(names(p.overlapSphere({1.5f, 0, 0}, 1.2f)), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(names(p.overlapSphere({1.5f, 0, 0}, 1.2f, ~layerBit(9))), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(names(p.overlapBox({1.5f, 0, 0}, {0.2f, 0.2f, 0.2f})), std::vector<std::string>{"C"});
    EXPECT_EQ(names(p.overlapCapsule({0, 0, 0}, {3, 0, 0}, 0.1f)), (std::vector<std::string>{"A", "B", "C"}));
    // A sphere deep inside a box overlaps it.
    EXPECT_EQ(names(p.overlapSphere({10, 0, 0}, 0.1f)), std::vector<std::string>{"Far"});
    // Both end points are outside the box, 1.5 above and below it; the segment between them makes
    // the overlap.
    EXPECT_TRUE(p.checkCapsule({10, -2, 0}, {10, 2, 0}, 0.1f));
    EXPECT_FALSE(p.checkCapsule({6, -2, 0}, {6, 2, 0}, 0.5f));
    EXPECT_FALSE(p.checkSphere({6, 0, 0}, 0.5f));
}

// The three boxes all overlap the sphere, so the enabled flag and the object's active state alone
// decide which are found.
TEST(PhysicsOverlap, SeesOnlyEnabledCollidersOnActiveObjects) {
    PhysicsScene scene;
    BoxCollider& off = scene.box("Off", {0, 0, 0});
    BoxCollider& hidden = scene.box("Hidden", {0.5f, 0, 0});
    scene.box("On", {-0.5f, 0, 0});
    off.setEnabled(false);
    hidden.gameObject().setActive(false);
    EXPECT_EQ(names(scene.physics().overlapSphere({0, 0, 0}, 1.0f)), std::vector<std::string>{"On"});
    hidden.gameObject().setActive(true);  // enabled again: it comes after the ones enabled before it
    EXPECT_EQ(names(scene.physics().overlapSphere({0, 0, 0}, 1.0f)),
              (std::vector<std::string>{"On", "Hidden"}));
}

struct BadQueryCase {
    const char* name;
    std::function<bool(const PhysicsSystem&)> findsSomething;
};

void PrintTo(const BadQueryCase& c, std::ostream* os) {
    *os << c.name;
}

class PhysicsBadQuery : public ::testing::TestWithParam<BadQueryCase> {};

TEST_P(PhysicsBadQuery, FindsNothingAndSaysWhy) {
    PhysicsScene scene;
    // Reaching 5 units each way from the origin, the box lies in the path of a valid cast along +z
    // from z = −20 and around the origin used by the overlap cases.
    scene.box("Box", {0, 0, 0}, {10, 10, 10});
    EXPECT_FALSE(GetParam().findsSomething(scene.physics()));
    EXPECT_EQ(scene.warnings("physics query"), 1u);
    // The same fault again is not logged again.
    EXPECT_FALSE(GetParam().findsSomething(scene.physics()));
    EXPECT_EQ(scene.warnings("physics query"), 1u);
}

const float kNaN = std::numeric_limits<float>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(
    Inputs, PhysicsBadQuery,
    ::testing::Values(BadQueryCase{"RayWithoutDirection",
                                   [](const PhysicsSystem& p) {
                                       return bool(p.raycast({0, 0, -20}, {}));
                                   }},
                      BadQueryCase{"RayFromNaN",
                                   [](const PhysicsSystem& p) {
                                       return bool(p.raycast({kNaN, 0, 0}, {0, 0, 1}));
                                   }},
                      BadQueryCase{"RayOfNaNLength",
                                   [](const PhysicsSystem& p) {
                                       // Ordered comparisons with NaN are false, so a check such
                                       // as length < 0 would let it through; it needs a test of
                                       // its own.
                                       return bool(p.raycast({0, 0, -20}, {0, 0, 1}, kNaN));
                                   }},
                      BadQueryCase{"SphereCastNegativeRadius",
                                   [](const PhysicsSystem& p) {
                                       return bool(p.sphereCast({0, 0, -20}, -1.0f, {0, 0, 1}));
                                   }},
                      BadQueryCase{"OverlapZeroRadius",
                                   [](const PhysicsSystem& p) {
                                       // Zero is refused as a radius, not treated as a point,
                                       // although the origin is inside the box.
                                       return !p.overlapSphere({0, 0, 0}, 0.0f).empty();
                                   }},
                      BadQueryCase{"OverlapBoxFlat",
                                   [](const PhysicsSystem& p) {
                                       return !p.overlapBox({0, 0, 0}, {1, 0, 1}).empty();
                                   }},
                      BadQueryCase{"CapsuleNaNPoint",
                                   [](const PhysicsSystem& p) {
                                       return p.checkCapsule({0, kNaN, 0}, {0, 1, 0}, 1.0f);
                                   }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace fl

namespace fl {
namespace {

// Long rays through a field of resting boxes: every hit lies on the surface of the box it names. Edges
// and corners are rounded by Bullet's 4 cm margin, so a hit there may lie up to 2 cm inside the sharp box.
TEST(PhysicsRay, LongRaysHitWhereTheSurfaceIs) {
    test::PhysicsScene scene;
    for (int i = 0; i < 1000; ++i) {
        // The digits of i pick the grid cell: i = 237 gives cells 7, 3 and 2, that is (10, −6,
        // −10). Centres run from −18 to 18, with gaps of three units between boxes.
        scene.box("Box", {(i % 10) * 4.0f - 18.0f, (i / 10 % 10) * 4.0f - 18.0f, (i / 100) * 4.0f - 18.0f});
    }
    scene.steps(10);
    std::mt19937 random(7);
    std::uniform_real_distribution<float> place(-30.0f, 30.0f);
    std::normal_distribution<float> turn(0.0f, 1.0f);
    int hits = 0;
    for (int i = 0; i < 2000; ++i) {
        const Vector3 origin{place(random), place(random), place(random)};
        // Three normally distributed components, once normalized, spread directions evenly over
        // the sphere; uniform components would favour the corners of a cube.
        const Vector3 direction = Vector3{turn(random), turn(random), turn(random)}.normalized();
        const auto hit = scene.physics().raycast(origin, direction, 100.0f);
        if (!hit) {
            continue;
        }
        ++hits;
        const Vector3 local = hit->point - hit->transform().position();
        // The largest coordinate less the half size is 0 on a face, positive outside and negative
        // inside: (0.49, 0.49, 0.1) gives −0.01. Subtracting the position is enough for local
        // coordinates because the boxes are not turned and have size one.
        const float outside = std::max({std::abs(local.x), std::abs(local.y), std::abs(local.z)}) - 0.5f;
        ASSERT_LE(outside, 1e-3f) << "ray " << i;
        ASSERT_GE(outside, -0.02f) << "ray " << i;
        ASSERT_NEAR(hit->distance, Vector3::distance(origin, hit->point), 1e-3f);
    }
    // Misses are skipped in the loop, so without this count the test would pass with no hit at
    // all.
    EXPECT_GT(hits, 200);
}

// Rays at turned capsules and at spheres from every side: each hit lies on the round surface, its normal
// points out of it, and a ray aimed past the shape finds nothing.
TEST(PhysicsRay, RoundShapesAreHitOnTheirSurface) {
    test::PhysicsScene scene;
    GameObject& pill = scene.object("Pill", {0, 0, 0});
    pill.transform().setRotation(Quaternion::fromEuler({30.0f, 0.0f, 40.0f}));
    auto* capsule = pill.addComponent<CapsuleCollider>();
    capsule->setRadius(0.5f);
    // A total height of 3 less two caps of 0.5 leaves a straight part of 2, hence the reach of 1
    // each way from the centre.
    capsule->setHeight(3.0f);
    GameObject& ball = scene.object("Ball", {0, 0, 0});
    ball.addComponent<SphereCollider>()->setRadius(0.75f);
    // Both shapes sit at the origin, so one must be inactive while the other is tested.
    ball.setActive(false);
    scene.steps(1);
    std::mt19937 random(11);
    std::normal_distribution<float> turn(0.0f, 1.0f);
    for (const bool round : {false, true}) {
        pill.setActive(!round);
        ball.setActive(round);
        scene.steps(1);
        const Vector3 up = pill.transform().rotation() * Vector3::up();
        int hits = 0;
        for (int i = 0; i < 300; ++i) {
            // Origins lie 6 units out, beyond the capsule's tip at 1.5, so no ray starts inside.
            // Aim points scatter around the centre.
            const Vector3 origin = Vector3{turn(random), turn(random), turn(random)}.normalized() * 6.0f;
            const Vector3 aim = Vector3{turn(random), turn(random), turn(random)} * 0.6f;
            const Vector3 direction = (aim - origin).normalized();
            const auto hit = scene.physics().raycast(origin, direction, 20.0f);
            // Distance from the hit to the shape's inner segment (a point for the sphere).
            const float reach = round ? 0.0f : 1.0f;
            // Clamping the projection on the axis gives the nearest point of the inner segment: a
            // point 1.4 along the pill's axis is measured from the cap centre at 1. For the ball
            // the clamp gives 0, leaving the distance to the origin.
            const auto offAxis = [&](const Vector3& p) {
                const float along = std::clamp(p.dot(up), -reach, reach);
                return (p - up * along).length();
            };
            const float radius = round ? 0.75f : 0.5f;
            // The closest the ray comes to the inner segment, sampled finely.
            float closest = 1e9f;
            for (int k = 0; k <= 4000; ++k) {
                closest = std::min(closest, offAxis(origin + direction * (k * 0.005f)));
            }
            if (!hit) {
                // A miss is right only if the ray stays outside the shape; the 1 cm allowance is
                // for grazing rays.
                EXPECT_GT(closest, radius - 1e-2f) << "ray " << i;
                continue;
            }
            ++hits;
            ASSERT_NEAR(offAxis(hit->point), radius, 1e-3f) << "ray " << i;
            // From the nearest point of the inner segment to the hit is the outward direction of a
            // round surface. A dot product above 0.999 allows the normal about 2.6 degrees.
            const Vector3 out = hit->point - up * std::clamp(hit->point.dot(up), -reach, reach);
            EXPECT_GT(hit->normal.dot(out.normalized()), 0.999f) << "ray " << i;
            EXPECT_NEAR(hit->distance, Vector3::distance(origin, hit->point), 1e-3f);
        }
        EXPECT_GT(hits, 50);
    }
}

}  // namespace
}  // namespace fl
