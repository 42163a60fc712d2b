/*
 * Checks how colliders take their place in the physics world, mostly by probing points with small
 * spheres and rays after a few steps of a PhysicsScene. A table of unusable shapes shows that each
 * is left out and reported until it is mended, and single tests cover transforms, compound bodies,
 * triangle meshes and friction. Two rules on timing run through them: a shape setter shows in
 * queries at once, while a changed transform shows after the next step. The last tests cover the
 * layer matrix, alone and through the running physics.
 */
#include "platform/physics/Collider.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsTestScene.h"

namespace fl {
namespace {

using test::PhysicsScene;

// Tells whether a collider lies within 5 cm of the point, which lets the tests name places just
// inside or just outside a shape.
bool found(PhysicsScene& scene, const Vector3& at) {
    return scene.physics().checkSphere(at, 0.05f);
}

// One row of the table: make adds the broken collider to a fresh object, mend repairs it through
// the same collider, and reason is text that must appear in one warning.
struct BadShapeCase {
    const char* name;
    std::function<Collider&(GameObject&)> make;  // a collider with a shape that cannot be used
    std::function<void(Collider&)> mend;
    const char* reason;  // in the log line
};

void PrintTo(const BadShapeCase& c, std::ostream* os) {
    *os << c.name;
}

class BadShapes : public ::testing::TestWithParam<BadShapeCase> {};

TEST_P(BadShapes, AreLeftOutWithALogLineUntilMended) {
    PhysicsScene scene;
    GameObject& o = scene.object("Odd", {0, 0, 0});
    Collider& c = GetParam().make(o);
    // Two steps rather than one, so that a warning repeated at each step would be counted twice
    // below.
    scene.steps(2);
    EXPECT_GE(scene.warnings("\"Odd\""), 1u);
    EXPECT_EQ(scene.warnings(GetParam().reason), 1u);
    EXPECT_FALSE(found(scene, {0, 0, 0}));
    EXPECT_FALSE(scene.physics().raycast({0, 0, -5}, {0, 0, 1}));
    GetParam().mend(c);
    // No step runs between the mending and this query, so the setter itself has to bring the shape
    // into the world.
    EXPECT_TRUE(found(scene, {0, 0, 0}));
}

// A flat 2 m square at y = 0, centred on the origin. The indices 0, 2, 1 and 1, 2, 3 cut it into
// two triangles, both wound so that their normals point up.
const std::vector<Vector3> kQuad{{-1, 0, -1}, {1, 0, -1}, {-1, 0, 1}, {1, 0, 1}};

INSTANTIATE_TEST_SUITE_P(
    Shapes, BadShapes,
    ::testing::Values(BadShapeCase{"ZeroSizeBox",
                                   [](GameObject& o) -> Collider& {
                                       auto* c = o.addComponent<BoxCollider>();
                                       c->setSize({1, 0, 1});
                                       return *c;
                                   },
                                   [](Collider& c) {
                                       static_cast<BoxCollider&>(c).setSize({1, 1, 1});
                                   },
                                   "box size"},
                      BadShapeCase{"NegativeBox",
                                   [](GameObject& o) -> Collider& {
                                       auto* c = o.addComponent<BoxCollider>();
                                       c->setSize({-1, 1, 1});
                                       return *c;
                                   },
                                   [](Collider& c) {
                                       static_cast<BoxCollider&>(c).setSize({1, 1, 1});
                                   },
                                   "box size"},
                      BadShapeCase{"ZeroScale",
                                   [](GameObject& o) -> Collider& {
                                       // The box keeps its default size here; the zero scale along
                                       // z is what flattens it.
                                       o.transform().setLocalScale({1, 1, 0});
                                       return *o.addComponent<BoxCollider>();
                                   },
                                   [](Collider& c) {
                                       c.transform().setLocalScale({1, 1, 1});
                                       // Restoring the scale would show only after a step, so the
                                       // size is set as well to have the shape rebuilt before the
                                       // test's query.
                                       static_cast<BoxCollider&>(c).setSize({1, 1, 1});
                                   },
                                   "box size"},
                      BadShapeCase{"NegativeRadius",
                                   [](GameObject& o) -> Collider& {
                                       auto* c = o.addComponent<SphereCollider>();
                                       c->setRadius(-0.5f);
                                       return *c;
                                   },
                                   [](Collider& c) { static_cast<SphereCollider&>(c).setRadius(0.5f); },
                                   "sphere radius"},
                      BadShapeCase{"CapsuleDirection",
                                   [](GameObject& o) -> Collider& {
                                       auto* c = o.addComponent<CapsuleCollider>();
                                       // The mending uses 2, which is accepted as a direction,
                                       // while 7 is refused.
                                       c->setDirection(7);
                                       return *c;
                                   },
                                   [](Collider& c) { static_cast<CapsuleCollider&>(c).setDirection(2); },
                                   "capsule direction"},
                      BadShapeCase{"CapsuleNegativeHeight",
                                   [](GameObject& o) -> Collider& {
                                       auto* c = o.addComponent<CapsuleCollider>();
                                       c->setHeight(-2.0f);
                                       // A negative height is refused but zero is not: the mended
                                       // capsule has height 0 and is still found at its centre.
                                       return *c;
                                   },
                                   [](Collider& c) { static_cast<CapsuleCollider&>(c).setHeight(0.0f); },
                                   "capsule height"},
                      BadShapeCase{"MeshIndexOutOfRange",
                                   [](GameObject& o) -> Collider& {
                                       auto* c = o.addComponent<MeshCollider>();
                                       // The quad has four corners, so valid indices run from 0 to
                                       // 3 and the 9 points past the end.
                                       c->setMesh(kQuad, {0, 2, 9});
                                       return *c;
                                   },
                                   [](Collider& c) {
                                       static_cast<MeshCollider&>(c).setMesh(kQuad, {0, 2, 1, 1, 2, 3});
                                   },
                                   "mesh index 9"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Colliders, StaticOnesFollowTheirObjectAtTheNextStep) {
    PhysicsScene scene;
    BoxCollider& box = scene.box("Door", {0, 0, 0});
    box.transform().setPosition({5, 0, 0});
    EXPECT_TRUE(found(scene, {0, 0, 0}));  // queries see the last step
    scene.steps(1);
    EXPECT_FALSE(found(scene, {0, 0, 0}));
    EXPECT_TRUE(found(scene, {5, 0, 0}));
    // Four times as wide around x = 5, the box now reaches from 3 to 7, so a point at 6.9 is just
    // inside. A change of scale waits for the step as a move does.
    box.transform().setLocalScale({4, 1, 1});
    scene.steps(1);
    EXPECT_TRUE(found(scene, {6.9f, 0, 0}));
}

TEST(Colliders, CentreAndRotationPlaceTheShape) {
    PhysicsScene scene;
    GameObject& o = scene.object("Beam", {0, 0, 0});
    // The turn carries the centre offset along with the shape: the beam's middle goes to z = -1
    // and its 6 m lie from z = -4 to 2. Without the turn it would lie along x from -2 to 4, which
    // is what the probe at 3.5 rules out.
    o.transform().setRotation(Quaternion::fromEuler({0, 90, 0}));
    auto* box = o.addComponent<BoxCollider>();
    box->setSize({6, 1, 1});
    box->setCenter({1, 0, 0});  // local x turns onto world -z
    EXPECT_TRUE(found(scene, {0, 0, -3.9f}));
    EXPECT_FALSE(found(scene, {0, 0, 2.5f}));
    EXPECT_FALSE(found(scene, {3.5f, 0, 0}));
}

TEST(Colliders, PartsOfAFallingBodyAreFoundWhereTheyFell) {
    PhysicsScene scene;
    GameObject& crate = scene.box("Crate", {0, 10, 0}).gameObject();
    scene.body(crate);
    GameObject& handle = scene.object("Handle", {0, 0, 0});
    // The handle gets no body of its own, so its sphere becomes a part of the crate's body. Its
    // local position is set after the parenting and puts it 2 m to the crate's side.
    handle.transform().setParent(&crate.transform(), false);
    handle.transform().setLocalPosition({2, 0, 0});
    handle.addComponent<SphereCollider>()->setRadius(0.3f);
    scene.steps(50);
    // The position is read after the fall, so the query is made where the transform says the
    // handle is; both must have followed the body.
    const Vector3 now = handle.transform().position();
    EXPECT_LT(now.y, 6.0f);
    EXPECT_TRUE(found(scene, now));
    EXPECT_FALSE(found(scene, {2, 10, 0}));
}

TEST(Colliders, MeshFloorHoldsBodiesAndFacesEveryRay) {
    PhysicsScene scene;
    GameObject& ground = scene.object("Ground", {0, 0, 0});
    // The scale turns the 2 m quad into a floor 20 m square, wide enough for the ray at x = 5, z =
    // 5 to hit.
    ground.transform().setLocalScale({10, 1, 10});
    ground.addComponent<MeshCollider>()->setMesh(kQuad, {0, 2, 1, 1, 2, 3});
    GameObject& ball = scene.object("Ball", {0, 2, 0});
    ball.addComponent<SphereCollider>();
    scene.body(ball);
    const auto fromBelow = scene.physics().raycast({5, -3, 5}, {0, 1, 0});
    ASSERT_TRUE(fromBelow);
    // The triangles are wound to face up, yet the reported normal points down: a hit's normal is
    // turned towards the side the ray came from.
    EXPECT_NEAR(fromBelow->normal.y, -1.0f, 1e-4f);
    EXPECT_NEAR(fromBelow->distance, 3.0f, 1e-3f);
    scene.steps(100);
    // The ball rests with its centre one radius, 0.5 m, above the sheet, so a mesh without
    // thickness still stops a falling body.
    EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.05f);
}

TEST(Colliders, MeshOnADynamicBodyIsLeftOut) {
    PhysicsScene scene;
    GameObject& o = scene.object("Rock", {0, 0, 0});
    scene.body(o);
    o.addComponent<MeshCollider>()->setMesh(kQuad, {0, 2, 1, 1, 2, 3});
    // The warning comes as the mesh is set, before any step. The steps after it show that the
    // world runs on with a body whose one collider was left out.
    EXPECT_EQ(scene.warnings("triangle mesh cannot move with a dynamic body"), 1u);
    scene.steps(5);
}

TEST(Colliders, FrictionCombineDecidesHowFarABoxSlides) {
    // Floor friction is 1 and crate friction 0, so Minimum slides with 0 and Maximum with 1. Each
    // call builds a scene of its own, so the two runs share nothing.
    auto slide = [](FrictionCombine combine) {
        PhysicsScene scene;
        scene.box("Floor", {0, -0.5f, 0}, {100, 1, 100}).setFriction(1.0f);
        BoxCollider& crate = scene.box("Crate", {0, 0.5f, 0});
        crate.setFriction(0.0f, combine);
        Rigidbody& body = scene.body(crate.gameObject());
        // Lets the crate settle on the floor before it is pushed.
        scene.steps(5);
        body.setVelocity({5, 0, 0});
        scene.steps(50);
        return crate.transform().position().x;
    };
    // Without friction the crate keeps its 5 m/s. With friction 1 it stops after about v²/2g, 25 /
    // 19.6 or some 1.3 m.
    EXPECT_GT(slide(FrictionCombine::Minimum), 4.5f);
    EXPECT_LT(slide(FrictionCombine::Maximum), 2.0f);
}

TEST(LayerCollisionMatrix, IsSymmetricAndRefusesUnknownLayers) {
    // A new matrix lets all layers meet. Clearing the pair as (30, 3) must show when it is read as
    // (3, 30), and must clear just bit 30 in the mask of layer 3.
    LayerCollisionMatrix m;
    EXPECT_TRUE(m.collides(3, 30));
    EXPECT_TRUE(m.set(30, 3, false));
    EXPECT_FALSE(m.collides(3, 30));
    EXPECT_FALSE(m.collides(30, 3));
    EXPECT_EQ(m.mask(3), ~(1u << 30));
    // Layers run from 0 to 31. A number outside is refused when set, and when read it collides
    // with nothing and has an empty mask.
    EXPECT_FALSE(m.set(-1, 3, false));
    EXPECT_FALSE(m.set(3, 32, false));
    EXPECT_FALSE(m.collides(3, 32));
    EXPECT_EQ(m.mask(32), 0u);
}

TEST(LayerCollisionMatrix, BadLayerNumbersAtRunTimeChangeNothing) {
    PhysicsScene scene;
    // One valid layer does not save the call: with 99 as its partner nothing is stored, and the
    // matrix still equals a new one.
    scene.physics().setLayerCollision(4, 99, false);
    EXPECT_EQ(scene.warnings("not both 0 to 31"), 1u);
    EXPECT_EQ(scene.physics().layerCollisions(), LayerCollisionMatrix());
}

}  // namespace
}  // namespace fl
