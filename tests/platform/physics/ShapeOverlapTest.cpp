/*
 * Checks shape_overlap::overlap against pairs whose answer can be worked out by hand. Small
 * builders fill a ColliderShape for a box, a sphere or a capsule, and a table pairs two of them
 * with the expected result. One parameterised test body runs once per row and asks the question in
 * both argument orders. Many rows come in twos, a few hundredths of a unit either side of contact,
 * so a small error in a distance flips at least one of them.
 */
#include "platform/physics/ShapeOverlap.h"

#include <gtest/gtest.h>

#include <string>

namespace fl {
namespace {

ColliderShape box(const Vector3& at, const Vector3& half,
                  const Quaternion& rotation = Quaternion::identity()) {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.position = at;
    s.rotation = rotation;
    s.halfExtents = half;
    return s;
}

// Sets no rotation or half extents, so those stay at ColliderShape's own defaults; a sphere looks
// the same however it is turned.
ColliderShape sphere(const Vector3& at, float radius) {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Sphere;
    s.position = at;
    s.radius = radius;
    return s;
}

// Along local y unless turned.
ColliderShape capsule(const Vector3& at, float radius, float height,
                      const Quaternion& rotation = Quaternion::identity()) {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.position = at;
    s.rotation = rotation;
    s.radius = radius;
    // The full length from tip to tip, caps included. A capsule of radius 0.3 and height 2 ends at
    // y = 1.0, so a sphere of radius 0.2 centred at 1.18 reaches down to 0.98 and overlaps, while
    // one at 1.22 stops at 1.02 and does not.
    s.height = height;
    return s;
}

const Vector3 kUnitHalf{0.5f, 0.5f, 0.5f};
// A quarter turn about x lays the capsule's local y along the z axis. Which way it points does not
// matter, since both ends of a capsule are alike.
const Quaternion kAlongZ = Quaternion::fromEuler({90, 0, 0});

struct OverlapCase {
    // Becomes the suffix of the generated test name, so it must be unique in the table and hold
    // only letters, digits and underscores.
    const char* name;
    ColliderShape a;
    ColliderShape b;
    bool overlap;
};

// GoogleTest finds this by argument-dependent lookup and prints the name in a failure, where it
// would otherwise dump the raw bytes of the struct.
void PrintTo(const OverlapCase& c, std::ostream* os) {
    *os << c.name;
}

class ShapeOverlapCases : public ::testing::TestWithParam<OverlapCase> {};

// Overlap is symmetric, but the two shapes of a pair may differ in kind, so the swapped call
// checks that the answer does not hang on which one comes first.
TEST_P(ShapeOverlapCases, AgreesWithTheGeometryEitherWayRound) {
    const OverlapCase& c = GetParam();
    EXPECT_EQ(shape_overlap::overlap(c.a, c.b), c.overlap);
    EXPECT_EQ(shape_overlap::overlap(c.b, c.a), c.overlap);
}

// Each pair sits just either side of touching, where a test on bounds or on the wrong feature goes wrong.
INSTANTIATE_TEST_SUITE_P(
    Pairs, ShapeOverlapCases,
    ::testing::Values(
        OverlapCase{"SpheresApart", sphere({0, 0, 0}, 0.5f), sphere({1.02f, 0, 0}, 0.5f), false},
        OverlapCase{"SpheresTouching", sphere({0, 0, 0}, 0.5f), sphere({0.98f, 0, 0}, 0.5f), true},
        OverlapCase{"CapsulesCrossingAtRightAngles", capsule({0, 0, 0}, 0.1f, 4.0f),
                    capsule({0, 0.5f, 0.15f}, 0.1f, 4.0f, kAlongZ), true},
        OverlapCase{"CapsulesSideBySide", capsule({0, 0, 0}, 0.3f, 2.0f),
                    capsule({0.62f, 0.5f, 0}, 0.3f, 2.0f), false},
        OverlapCase{"CapsuleCapOverSphere", capsule({0, 0, 0}, 0.3f, 2.0f), sphere({0, 1.18f, 0}, 0.2f),
                    true},
        OverlapCase{"CapsuleCapClearOfSphere", capsule({0, 0, 0}, 0.3f, 2.0f), sphere({0, 1.22f, 0}, 0.2f),
                    false},
        OverlapCase{"SphereOnABoxFace", box({0, 0, 0}, kUnitHalf), sphere({0.79f, 0, 0}, 0.3f), true},
        OverlapCase{"SphereOffABoxFace", box({0, 0, 0}, kUnitHalf), sphere({0.81f, 0, 0}, 0.3f), false},
        // Inside the corner's bounds, yet 0.52 from the corner itself.
        OverlapCase{"SphereBesideABoxCorner", box({0, 0, 0}, kUnitHalf), sphere({0.8f, 0.8f, 0.8f}, 0.5f),
                    false},
        OverlapCase{"SphereOnABoxCorner", box({0, 0, 0}, kUnitHalf), sphere({0.75f, 0.75f, 0.75f}, 0.5f),
                    true},
        OverlapCase{"SphereOnATurnedBoxCorner", box({0, 0, 0}, kUnitHalf, Quaternion::fromEuler({0, 45, 0})),
                    sphere({0.9f, 0, 0}, 0.2f), true},
        OverlapCase{"SphereOffATurnedBoxCorner", box({0, 0, 0}, kUnitHalf, Quaternion::fromEuler({0, 45, 0})),
                    sphere({0.93f, 0, 0}, 0.2f), false},
        // Both ends far outside: only the middle of the capsule passes through the box.
        OverlapCase{"CapsuleThroughABox", box({0, 0, 0}, kUnitHalf), capsule({0, 0, 0}, 0.1f, 6.0f, kAlongZ),
                    true},
        // Past an edge along its length: 0.424 from the edge, ends far off the box.
        OverlapCase{"CapsuleAlongABoxEdge", box({0, 0, 0}, kUnitHalf),
                    capsule({0.8f, 0.8f, 0}, 0.45f, 6.0f, kAlongZ), true},
        OverlapCase{"CapsuleClearOfABoxEdge", box({0, 0, 0}, kUnitHalf),
                    capsule({0.8f, 0.8f, 0}, 0.4f, 6.0f, kAlongZ), false},
        OverlapCase{"BoxesTouchingFaces", box({0, 0, 0}, kUnitHalf), box({0.99f, 0.3f, 0}, kUnitHalf), true},
        OverlapCase{"BoxesApart", box({0, 0, 0}, kUnitHalf), box({1.01f, 0.3f, 0}, kUnitHalf), false},
        OverlapCase{"TurnedBoxCornerIntoAFace", box({0, 0, 0}, kUnitHalf),
                    box({1.19f, 0, 0}, kUnitHalf, Quaternion::fromEuler({0, 45, 0})), true},
        OverlapCase{"TurnedBoxCornerShortOfAFace", box({0, 0, 0}, kUnitHalf),
                    box({1.22f, 0, 0}, kUnitHalf, Quaternion::fromEuler({0, 45, 0})), false},
        // Two ridges crossing at right angles: no face of either box parts them, only their edges' cross.
        OverlapCase{"RidgesCrossing", box({0, 0, 0}, kUnitHalf, Quaternion::fromEuler({0, 0, 45})),
                    box({0, 1.40f, 0}, kUnitHalf, Quaternion::fromEuler({45, 0, 0})), true},
        OverlapCase{"RidgesOneAboveTheOther", box({0, 0, 0}, kUnitHalf, Quaternion::fromEuler({0, 0, 45})),
                    box({0, 1.43f, 0}, kUnitHalf, Quaternion::fromEuler({45, 0, 0})), false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace fl
