/*
 * Moves one link of a chain of three objects and checks the world poses read below it. The fixture
 * reads the leaf once while building the chain, so each test starts from a stored pose, and a
 * setter that failed to mark its descendants would show up as an old value. Positions, scales and
 * version numbers are checked this way, along with changes of parent.
 */
#include "platform/world/Transform.h"

#include <gtest/gtest.h>

#include "platform/world/GameObject.h"
#include "platform/world/World.h"
#include "support/TestEngine.h"

namespace fl {
namespace {

void expectNear(const Vector3& a, const Vector3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

// World poses are kept between reads; every way of moving something above must show below.
class TransformChain : public ::testing::Test {
  protected:
    TransformChain()
        : root(engine->world().createObject("Root").transform()),
          middle(engine->world().createObject("Middle").transform()),
          leaf(engine->world().createObject("Leaf").transform()) {
        middle.setParent(&root, false);
        leaf.setParent(&middle, false);
        middle.setLocalPosition({0, 0, 2});
        leaf.setLocalPosition({1, 0, 0});
        expectNear(leaf.position(), {1, 0, 2});  // read once so the chain is cached
    }

    // Must stay the first member: members are initialised in this order, and the references below
    // are taken from the engine's world.
    test::TestEngine engine;
    Transform& root;
    Transform& middle;
    Transform& leaf;
};

TEST_F(TransformChain, MovingAnAncestorMovesTheCachedDescendants) {
    root.setPosition({10, 0, 0});
    expectNear(leaf.position(), {11, 0, 2});
    middle.setLocalEulerAngles({0, 90, 0});  // +x turns to -z
    // The leaf's (1, 0, 0) turns to (0, 0, -1), the middle's (0, 0, 2) makes it (0, 0, 1), and the
    // root adds 10 in x.
    expectNear(leaf.position(), {10, 0, 1});
    root.setLocalScale({2, 2, 2});
    // The root's scale doubles (0, 0, 1) to (0, 0, 2) but leaves its own position of 10 alone.
    expectNear(leaf.position(), {10, 0, 2});
    expectNear(leaf.lossyScale(), {2, 2, 2});
}

TEST_F(TransformChain, ReparentingAndDetachingKeepOrDropTheParentsPose) {
    root.setPosition({5, 0, 0});
    expectNear(leaf.position(), {6, 0, 2});
    leaf.setParent(&root, true);  // keeps where it is
    expectNear(leaf.position(), {6, 0, 2});
    // The new local position is the world one less the root's: (6, 0, 2) - (5, 0, 0).
    expectNear(leaf.localPosition(), {1, 0, 2});
    leaf.setParent(nullptr, false);  // its local pose is now its world pose
    expectNear(leaf.position(), {1, 0, 2});
    root.setPosition({-5, 0, 0});
    expectNear(leaf.position(), {1, 0, 2});
    expectNear(middle.position(), {-5, 0, 2});
}

TEST_F(TransformChain, ThePoseVersionChangesBelowAnythingThatMoves) {
    const std::uint32_t before = leaf.poseVersion();
    const std::uint32_t rootBefore = root.poseVersion();
    EXPECT_EQ(leaf.poseVersion(), before);  // reading changes nothing
    middle.setLocalPosition({0, 1, 2});
    EXPECT_NE(leaf.poseVersion(), before);
    // A change travels down the chain, not up.
    EXPECT_EQ(root.poseVersion(), rootBefore);
    const std::uint32_t afterMove = leaf.poseVersion();
    // Brings the stored pose up to date again, so the next change is noticed from a fresh state
    // and not from one already marked.
    leaf.position();
    root.setLocalRotation(Quaternion::fromEuler({0, 10, 0}));
    EXPECT_NE(leaf.poseVersion(), afterMove);
}

TEST_F(TransformChain, SettingAWorldPoseUnderAMovedParentLandsThere) {
    root.setRotation(Quaternion::fromEuler({0, 180, 0}));
    // The local position has to undo the root's half turn and the middle's offset: (3, 4, 5)
    // becomes (-3, 4, -5), less (0, 0, 2) gives (-3, 4, -7).
    leaf.setPosition({3, 4, 5});
    expectNear(leaf.position(), {3, 4, 5});
    root.setPosition({1, 1, 1});
    expectNear(leaf.position(), {4, 5, 6});
}

}  // namespace
}  // namespace fl
