/*
 * Pins down the conventions of the camera maths: +z is ahead, +x right, +y up, and depth runs from
 * -1 at the near plane to 1 at the far one. The projection tests send points through Matrix4
 * products and compare where they land. The frustum tests build planes from the same kind of
 * product and ask which boxes are seen, and the last one checks how a box's bounds follow a
 * transform.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/Frustum.h"
#include "platform/render/Matrix4.h"

namespace fl {
namespace {

// Where a world point lands on screen for a camera: normalised device coordinates, x right, y up.
Vector3 project(const Vector3& eye, const Vector3& euler, const Vector3& point) {
    // The right-hand factor acts first: the view takes the world point into camera space, and the
    // perspective then takes it to the screen.
    const Matrix4 vp = Matrix4::perspective(60.0f, 16.0f / 9.0f, 0.1f, 100.0f) *
                       Matrix4::view(eye, Quaternion::fromEuler(euler));
    return vp.transformPoint(point);
}

TEST(Projection, PointsKeepTheirSidesOnScreen) {
    struct Case {
        const char* what;
        Vector3 euler;
        Vector3 point;
        float x;  // expected sign on screen, 0 for the centre
        float y;
    };
    // With a yaw of 90° the camera looks along +x and its right is -z, so a point at +z falls on
    // the left. In the last case the point lies about 40° below the horizon, less than the 45° the
    // camera is tipped, so it shows above centre.
    const Case cases[] = {
        {"straight ahead", {0, 0, 0}, {0, 0, 10}, 0, 0},
        {"to the right", {0, 0, 0}, {3, 0, 10}, 1, 0},
        {"above", {0, 0, 0}, {0, 3, 10}, 0, 1},
        {"turned right, ahead is +x", {0, 90, 0}, {10, 0, 0}, 0, 0},
        {"turned right, +z is on the left", {0, 90, 0}, {10, 0, 3}, -1, 0},
        {"looking down, the ground ahead is above centre", {45, 0, 0}, {0, -10, 12}, 0, 1},
    };
    for (const Case& c : cases) {
        const Vector3 p = project({0, 0, 0}, c.euler, c.point);
        // Rounding leaves tiny values where zero is meant, so anything under 1e-4 counts as
        // centred.
        const auto sign = [](float v) { return std::abs(v) < 1e-4f ? 0.0f : (v > 0 ? 1.0f : -1.0f); };
        EXPECT_EQ(sign(p.x), c.x) << c.what << ": x " << p.x;
        EXPECT_EQ(sign(p.y), c.y) << c.what << ": y " << p.y;
        // Depth strictly inside the range means the point lies between the near and far planes,
        // which also rules out one behind the camera.
        EXPECT_GT(p.z, -1.0f) << c.what;
        EXPECT_LT(p.z, 1.0f) << c.what;
    }
}

TEST(Projection, ClipPlanesMapToTheDepthRange) {
    const Matrix4 p = Matrix4::perspective(60.0f, 1.0f, 0.5f, 200.0f);
    EXPECT_NEAR(p.transformPoint({0, 0, 0.5f}).z, -1.0f, 1e-5f);
    EXPECT_NEAR(p.transformPoint({0, 0, 200.0f}).z, 1.0f, 1e-4f);
    // The edge of the vertical field of view is the top of the screen.
    EXPECT_NEAR(p.transformPoint({0, std::tan(30.0f * 3.14159265f / 180.0f) * 10.0f, 10.0f}).y, 1.0f, 1e-5f);
}

TEST(Projection, InverseUndoesATransform) {
    // With a perspective in the product, transformPoint has to divide by w both ways for the point
    // to come back.
    const Matrix4 m = Matrix4::perspective(70.0f, 1.5f, 0.1f, 50.0f) *
                      Matrix4::trs({1, 2, 3}, Quaternion::fromEuler({10, 20, 30}), {2, 3, 4});
    const Vector3 p{0.3f, -0.7f, 1.1f};
    const Vector3 back = m.inverse().transformPoint(m.transformPoint(p));
    EXPECT_NEAR(back.x, p.x, 1e-4f);
    EXPECT_NEAR(back.y, p.y, 1e-4f);
    EXPECT_NEAR(back.z, p.z, 1e-4f);
}

TEST(Projection, TrsAgreesWithTheTransformOfAPoint) {
    const Quaternion r = Quaternion::fromEuler({30, 60, 0});
    const Vector3 local{1, 2, 3};
    // Scale, then rotation, then translation: (1, 2, 3) becomes (2, 2, 1.5) before it is turned
    // and moved. The uneven scale makes a swapped order show.
    const Vector3 expected = Vector3{5, 6, 7} + r * local.scaled({2, 1, 0.5f});
    const Vector3 got = Matrix4::trs({5, 6, 7}, r, {2, 1, 0.5f}).transformPoint(local);
    EXPECT_NEAR(got.x, expected.x, 1e-4f);
    EXPECT_NEAR(got.y, expected.y, 1e-4f);
    EXPECT_NEAR(got.z, expected.z, 1e-4f);
}

// A camera at the origin looking along +z with a 90° view: the frustum is x and y within ±z.
TEST(Frustum, KeepsWhatTheCameraSeesAndDropsTheRest) {
    const Frustum f(Matrix4::perspective(90.0f, 1.0f, 1.0f, 100.0f) * Matrix4::view({}, Quaternion()));
    struct Case {
        const char* what;
        BoundingBox box;
        bool seen;
    };
    // At z = 10 the right edge is at x = 10, so the box from 9 to 13 straddles it and counts as
    // seen. The wall has all eight corners out of view yet fills it, so testing corners alone
    // would drop it.
    const Case cases[] = {
        {"ahead", {{0, 0, 10}, {1, 1, 1}}, true},
        {"behind", {{0, 0, -10}, {1, 1, 1}}, false},
        {"beyond the far plane", {{0, 0, 120}, {1, 1, 1}}, false},
        {"nearer than the near plane", {{0, 0, 0.2f}, {0.1f, 0.1f, 0.1f}}, false},
        {"off to the left", {{-30, 0, 10}, {1, 1, 1}}, false},
        {"below", {{0, -30, 10}, {1, 1, 1}}, false},
        {"straddling the right edge", {{11, 0, 10}, {2, 1, 1}}, true},
        {"a wall the camera stands in", {{0, 0, 0}, {50, 5, 2}}, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(f.intersects(c.box), c.seen) << c.what;
    }
}

TEST(Frustum, BoxesFollowTheirTransform) {
    const BoundingBox unit{{0, 0, 0}, {0.5f, 0.5f, 0.5f}};
    const BoundingBox moved =
        unit.transformed(Matrix4::trs({10, 0, 0}, Quaternion::fromEuler({0, 45, 0}), {2, 1, 1}));
    EXPECT_NEAR(moved.center.x, 10.0f, 1e-5f);
    // A 2 × 1 box turned 45° reaches (2 + 1) / 2 · √½ across both x and z.
    EXPECT_NEAR(moved.extents.x, 1.5f * std::sqrt(0.5f), 1e-4f);
    EXPECT_NEAR(moved.extents.z, 1.5f * std::sqrt(0.5f), 1e-4f);
    // A turn about y leaves the height as it was.
    EXPECT_NEAR(moved.extents.y, 0.5f, 1e-5f);
}

}  // namespace
}  // namespace fl
