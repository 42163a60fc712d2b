/*
 * Runs small scenes step by step and counts the trigger and collision calls that recorders on the
 * objects hear. Most tests follow one path: build a scene, move or change something, run a known
 * number of steps, then compare the counts on both sides of the touch. Two fixtures supply the
 * usual setups, a zone with a hand-moved walker and a crate falling onto a floor, and two tables
 * vary the zone's shape and the rules that keep pairs apart. Disabling a collider and loading a
 * scene are the cases where the exit is checked before any further step.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsTestScene.h"

namespace fl {
namespace {

using test::ContactRecorder;
using test::PhysicsScene;

// A trigger zone 4 m wide at the origin and a small kinematic walker, each with a recorder.
struct ZoneFixture {
    // Members are initialised in the order they are declared, so the scene must stay first and the
    // walker must come before its recorder.
    PhysicsScene scene;
    // Spans -2 to 2 on each axis. The walker, 0.5 wide at x = 10, starts well clear of it.
    BoxCollider& zone = scene.box("Zone", {0, 0, 0}, {4, 4, 4}, true);
    ContactRecorder& zoneCalls = scene.recorder(zone.gameObject());
    GameObject& walker = makeWalker();
    ContactRecorder& walkerCalls = scene.recorder(walker);

    // Runs while the fixture is still being initialised, so it may use the scene but not the
    // recorder declared after it. The body is kinematic: the walker stays where a test puts it and
    // does not fall.
    GameObject& makeWalker() {
        BoxCollider& c = scene.box("Walker", {10, 0, 0}, {0.5f, 0.5f, 0.5f});
        c.gameObject().setTag("Player");
        scene.body(c.gameObject(), 1.0f, true);
        return c.gameObject();
    }
};

TEST(Triggers, EnterStayExitCountsAndTags) {
    ZoneFixture f;
    f.zone.gameObject().setTag("Hazard");
    f.scene.steps(3);
    EXPECT_TRUE(f.zoneCalls.calls.empty());
    f.walker.transform().setPosition({0.5f, 0, 0});
    // The first step inside reports the enter and the four after it a stay, so enter and stays
    // together add up to the five steps.
    f.scene.steps(5);
    EXPECT_EQ(f.zoneCalls.count("triggerEnter"), 1);
    EXPECT_EQ(f.zoneCalls.count("triggerStay"), 4);
    EXPECT_EQ(f.walkerCalls.count("triggerEnter"), 1);
    EXPECT_EQ(f.walkerCalls.count("triggerStay"), 4);
    f.walker.transform().setPosition({10, 0, 0});
    f.scene.steps(3);
    EXPECT_EQ(f.zoneCalls.count("triggerExit"), 1);
    EXPECT_EQ(f.walkerCalls.count("triggerExit"), 1);
    EXPECT_EQ(f.zoneCalls.count("collisionEnter") + f.walkerCalls.count("collisionEnter"), 0);
    // The calls include the enter, the stays and the exit, so the other object's name and tag must
    // be right in all three kinds.
    for (const auto& call : f.zoneCalls.calls) {
        EXPECT_EQ(call.other, "Walker");
        EXPECT_EQ(call.tag, "Player");
    }
    for (const auto& call : f.walkerCalls.calls) {
        EXPECT_EQ(call.tag, "Hazard");
    }
}

// A resting collider is skipped by the step; one moved only through its parent's transform must still
// be seen where it went, by queries and by the walker waiting there.
TEST(Triggers, AZoneTurnedByItsParentAfterRestingStepsIsFoundAndEnteredThere) {
    ZoneFixture f;
    GameObject& pivot = f.scene.object("Pivot", {5, 0, 0});
    f.zone.transform().setParent(&pivot.transform());  // 5 m on the pivot's -x side
    f.scene.steps(3);
    EXPECT_TRUE(f.zoneCalls.calls.empty());
    // The zone sits at -5 from the pivot; half a turn about y takes it to +5, and 5 + 5 = 10 is
    // the walker's x. Its own local position never changes, which is what makes the move easy to
    // miss.
    pivot.transform().setRotation(Quaternion::fromEuler({0, 180, 0}));  // the zone swings onto the walker
    f.scene.steps(1);
    EXPECT_EQ(f.zoneCalls.count("triggerEnter"), 1);
    EXPECT_EQ(f.walkerCalls.count("triggerEnter"), 1);
    // The zone now covers x from 8 to 12 and the walker 9.75 to 10.25, so a ray at 8.5 can hit the
    // zone alone.
    const auto hit = f.scene.physics().raycast({8.5f, 0, -5}, {0, 0, 1});  // past the walker's side
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit->collider->gameObject(), &f.zone.gameObject());
    // The place the zone left must be empty for queries too.
    EXPECT_FALSE(f.scene.physics().raycast({0, 0, -5}, {0, 0, 1}));
    // Carries the zone to z = 20 while the walker stays at z = 0, again through the parent alone.
    pivot.transform().setPosition({5, 0, 20});
    f.scene.steps(1);
    EXPECT_EQ(f.zoneCalls.count("triggerExit"), 1);
}

// One zone shape with two walker positions. A function builds the zone because the shapes differ
// in collider type, size, rotation and scale.
struct ZoneShapeCase {
    const char* name;
    std::function<void(GameObject&)> make;  // the trigger zone on an object at the origin
    Vector3 outside;                        // walker centres just clear of it and just into it
    Vector3 inside;
};

// GoogleTest finds this function by the argument's type and uses it to print the parameter;
// without it a failure would show the struct as raw bytes.
void PrintTo(const ZoneShapeCase& c, std::ostream* os) {
    *os << c.name;
}

class ZoneShapes : public ::testing::TestWithParam<ZoneShapeCase> {};

// A walker of radius 0.25 comes within 0.05 of the zone's surface, then 0.05 into it, then leaves.
TEST_P(ZoneShapes, EnterOnlyWhenTheShapesMeet) {
    PhysicsScene scene;
    GameObject& zone = scene.object("Zone", {0, 0, 0});
    GetParam().make(zone);
    ContactRecorder& zoneCalls = scene.recorder(zone);
    // The walker is created at its outside position, so the first two steps test the near miss and
    // not a departure from somewhere else.
    GameObject& walker = scene.object("Walker", GetParam().outside);
    walker.addComponent<SphereCollider>()->setRadius(0.25f);
    scene.body(walker, 1.0f, true);
    scene.steps(2);
    EXPECT_EQ(zoneCalls.count("triggerEnter"), 0);
    walker.transform().setPosition(GetParam().inside);
    scene.steps(2);
    EXPECT_EQ(zoneCalls.count("triggerEnter"), 1);
    EXPECT_EQ(zoneCalls.count("triggerStay"), 1);
    walker.transform().setPosition(GetParam().outside);
    scene.steps(1);
    EXPECT_EQ(zoneCalls.count("triggerExit"), 1);
}

// Adds a collider of the given type, makes it a trigger and returns it, so that a case can size it
// in the same expression.
template <class T>
T& trigger(GameObject& o) {
    auto* c = o.addComponent<T>();
    c->setTrigger(true);
    return *c;
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, ZoneShapes,
    ::testing::Values(ZoneShapeCase{"Box",
                                    [](GameObject& o) {
                                        // The box reaches 1 from its centre and the walker has
                                        // radius 0.25, so they touch at 1.25: at 1.3 there is a
                                        // gap of 0.05, at 1.2 an overlap of 0.05.
                                        trigger<BoxCollider>(o).setSize({2, 2, 2});
                                    },
                                    {1.3f, 0, 0},
                                    {1.2f, 0, 0}},
                      // Its corner points along x, 1.414 out.
                      ZoneShapeCase{"TurnedBox",
                                    [](GameObject& o) {
                                        // The corner reaches 1.414 and the surfaces touch at 1.414
                                        // + 0.25 = 1.664. An unturned box would already be clear
                                        // at 1.25, so the enter at 1.614 shows that the rotation
                                        // counts.
                                        o.transform().setRotation(Quaternion::fromEuler({0, 45, 0}));
                                        trigger<BoxCollider>(o).setSize({2, 2, 2});
                                    },
                                    {1.714f, 0, 0},
                                    {1.614f, 0, 0}},
                      ZoneShapeCase{"Sphere",
                                    [](GameObject& o) { trigger<SphereCollider>(o).setRadius(1.0f); },
                                    {1.3f, 0, 0},
                                    {1.2f, 0, 0}},
                      ZoneShapeCase{"CapsuleSide",
                                    [](GameObject& o) {
                                        // The side is met at 0.5 + 0.25 = 0.75 from the axis. The
                                        // walker stands at y = 1, where a mere sphere of radius
                                        // 0.5 at the origin would be out of its reach, so the
                                        // height matters as well.
                                        auto& c = trigger<CapsuleCollider>(o);
                                        c.setRadius(0.5f);
                                        c.setHeight(3.0f);
                                    },
                                    {0.8f, 1.0f, 0},
                                    {0.7f, 1.0f, 0}},
                      // Meshes are left to Bullet: the walker meets the surface.
                      ZoneShapeCase{"MeshSurface",
                                    [](GameObject& o) {
                                        // The scale stretches the flat square from 1 to 4 either
                                        // way in x and z. It lies at y = 0, so a walker of radius
                                        // 0.25 clears it at 0.3 and cuts it at 0.2.
                                        o.transform().setLocalScale({4, 1, 4});
                                        trigger<MeshCollider>(o).setMesh(
                                            {{-1, 0, -1}, {1, 0, -1}, {-1, 0, 1}, {1, 0, 1}},
                                            {0, 2, 1, 1, 2, 3});
                                    },
                                    {0, 0.3f, 0},
                                    {0, 0.2f, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// Bullet skips pairs of resting objects; a body asleep inside a zone must not seem to leave it.
TEST(Triggers, ABodyAsleepInsideAZoneStaysInIt) {
    PhysicsScene scene;
    scene.box("Floor", {0, -0.5f, 0}, {20, 1, 20});
    // The zone's underside meets the floor's top at y = 0. Neither has a body, and the single
    // enter expected below means that this pair must stay silent.
    ContactRecorder& zoneCalls = scene.recorder(scene.box("Zone", {0, 1, 0}, {4, 2, 4}, true).gameObject());
    Rigidbody& crate = scene.body(scene.box("Crate", {0, 0.6f, 0}).gameObject());
    scene.steps(200);
    // Without sleep the rest of the test would pass without touching the case it is meant for.
    ASSERT_TRUE(crate.isSleeping());
    const int stays = zoneCalls.count("triggerStay");
    scene.steps(5);
    EXPECT_EQ(zoneCalls.count("triggerEnter"), 1);
    EXPECT_EQ(zoneCalls.count("triggerExit"), 0);
    // A stay is still due for each step while the crate sleeps, so five steps add exactly five.
    EXPECT_EQ(zoneCalls.count("triggerStay"), stays + 5);
}

// The touch of a crate asleep on the floor lasts without Bullet testing the pair; once the crate is
// moved away it ends.
TEST(Collisions, ATouchAtRestEndsWhenTheSleeperIsMovedAway) {
    PhysicsScene scene;
    scene.box("Floor", {0, -0.5f, 0}, {20, 1, 20});
    GameObject& crate = scene.box("Crate", {0, 0.6f, 0}).gameObject();
    Rigidbody& body = scene.body(crate);
    ContactRecorder& calls = scene.recorder(crate);
    // 200 steps of 0.02 s are 4 s, enough for the short drop and for the body to fall asleep.
    scene.steps(200);
    ASSERT_TRUE(body.isSleeping());
    scene.steps(5);
    EXPECT_EQ(calls.count("collisionEnter"), 1);
    EXPECT_EQ(calls.count("collisionExit"), 0);
    // Far enough above the floor that one step of falling cannot bring the crate back, so the exit
    // must come from noticing the move itself.
    crate.transform().setPosition({0, 5, 0});
    scene.steps(1);
    EXPECT_EQ(calls.count("collisionExit"), 1);
}

TEST(Triggers, ObjectSpawnedInsideEntersOnTheNextStep) {
    ZoneFixture f;
    GameObject& crate = f.scene.dormantTemplate("Crate");
    crate.setTag("Loot");
    f.scene.attach<Rigidbody>(crate).setKinematic(true);
    f.scene.attach<BoxCollider>(crate);
    // The template carries a recorder so that the spawned copy has one of its own to count with.
    f.scene.attach<ContactRecorder>(crate);
    f.scene.steps(2);
    // At z = 1 the copy appears within the zone's reach of 2 and never crosses its surface; the
    // overlap alone has to produce the enter.
    GameObject* copy = f.scene.world().spawn(crate, {0, 0, 1}, Quaternion::identity());
    ASSERT_NE(copy, nullptr);
    f.scene.steps(1);
    // One call in total, counting the two steps before the spawn, so the dormant template itself
    // was not reported.
    ASSERT_EQ(f.zoneCalls.calls.size(), 1u);
    EXPECT_EQ(f.zoneCalls.calls[0].hook, "triggerEnter");
    EXPECT_EQ(f.zoneCalls.calls[0].tag, "Loot");
    EXPECT_EQ(copy->getComponent<ContactRecorder>()->count("triggerEnter"), 1);
}

TEST(Triggers, ObjectDestroyedInsideExitsOnceAndHearsNothingMore) {
    ZoneFixture f;
    std::vector<std::string> journal;
    f.walkerCalls.journal = &journal;
    f.walker.transform().setPosition({0, 0, 0});
    f.scene.steps(2);
    ASSERT_EQ(f.zoneCalls.count("triggerEnter"), 1);
    f.scene.world().destroy(f.walker);
    // Taken after destroy(), so the comparison covers just what the walker hears in the step that
    // follows.
    const std::size_t heardBefore = journal.size();
    f.scene.steps(1);  // the object goes at the end of this frame
    EXPECT_EQ(journal.size(), heardBefore);
    EXPECT_EQ(f.zoneCalls.count("triggerExit"), 1);
    // The zone's exit must still be able to name the object that is going away.
    EXPECT_EQ(f.zoneCalls.calls.back().other, "Walker");
    f.scene.steps(3);
    EXPECT_EQ(f.zoneCalls.count("triggerExit"), 1);
}

TEST(Triggers, NoCallsAfterTheObjectIsMarkedForDestructionWithinAStep) {
    // The walker stands in two zones at once and destroys itself on the first enter it hears.
    PhysicsScene scene;
    std::vector<std::string> journal;
    for (const char* name : {"ZoneA", "ZoneB"}) {
        ContactRecorder& r = scene.recorder(scene.box(name, {0, 0, 0}, {2, 2, 2}, true).gameObject());
        // One journal shared by all three recorders keeps the order of calls across objects, which
        // separate counts could not show.
        r.journal = &journal;
    }
    GameObject& walker = scene.object("Walker", {0, 0, 0});
    scene.body(walker, 1.0f, true);
    walker.addComponent<SphereCollider>();
    ContactRecorder& calls = scene.recorder(walker);
    calls.journal = &journal;
    calls.destroyOnEnter = true;
    scene.steps(2);
    // ZoneA's pair is told first, and the walker destroys itself on hearing it. ZoneB still hears
    // its enter, but the walker's half of that call is dropped. Both zones then get their exits,
    // and the walker hears neither.
    EXPECT_EQ(journal, (std::vector<std::string>{"ZoneA:triggerEnter:Walker", "Walker:triggerEnter:ZoneA",
                                                 "ZoneB:triggerEnter:Walker", "ZoneA:triggerExit:Walker",
                                                 "ZoneB:triggerExit:Walker"}));
}

TEST(Triggers, ASurvivorOfASceneLoadHearsTheOldSceneGo) {
    PhysicsScene scene({{0, R"({ "objects": [
          { "name": "Zone", "components": [ { "type": "BoxCollider", "isTrigger": true, "size": [4, 4, 4] } ] },
          { "name": "Walker", "components": [ { "type": "Rigidbody", "isKinematic": true },
                                              { "type": "SphereCollider" }, { "type": "ContactRecorder" } ] } ] })"},
                        {1, R"({ "objects": [] })"}});
    ASSERT_FALSE(scene.engine().loadSceneNow(0));
    GameObject& walker = *scene.world().find("Walker");
    // Marks the walker to outlive the load of scene 1, which leaves the zone behind; the walker
    // can then report the exit.
    walker.surviveSceneLoads();
    // Both objects are at the origin, so the first step gives the enter and the second the one
    // stay that is still the total at the end.
    scene.steps(2);
    ContactRecorder& calls = *walker.getComponent<ContactRecorder>();
    ASSERT_EQ(calls.count("triggerEnter"), 1);
    ASSERT_FALSE(scene.engine().loadSceneNow(1));
    // Read straight after the load, with no step between: the exit belongs to the scene change.
    EXPECT_EQ(calls.count("triggerExit"), 1);
    scene.steps(2);
    EXPECT_EQ(calls.count("triggerEnter"), 1);
    EXPECT_EQ(calls.count("triggerStay"), 1);
}

TEST(Triggers, DisablingATouchingColliderReportsTheExitAtOnce) {
    ZoneFixture f;
    f.walker.transform().setPosition({0, 0, 0});
    f.scene.steps(2);
    f.walker.getComponent<BoxCollider>()->setEnabled(false);
    // The exit is due inside setEnabled(), before another step runs.
    EXPECT_EQ(f.zoneCalls.count("triggerExit"), 1);
    EXPECT_EQ(f.walkerCalls.count("triggerExit"), 1);  // its object is still active and hears it
    f.scene.steps(2);
    EXPECT_EQ(f.zoneCalls.count("triggerEnter"), 1);
    f.walker.getComponent<BoxCollider>()->setEnabled(true);
    // The walker has not moved, yet switching its collider on again starts a new touch with a
    // second enter.
    f.scene.steps(1);
    EXPECT_EQ(f.zoneCalls.count("triggerEnter"), 2);
}

// A 1 m box dropped from 2 m onto a floor whose top is at y = 0.
struct DropFixture {
    PhysicsScene scene;
    BoxCollider& floor = scene.box("Floor", {0, -0.5f, 0}, {20, 1, 20});
    BoxCollider& crate = scene.box("Crate", {0, 2, 0});
    Rigidbody& body = scene.body(crate.gameObject());
    ContactRecorder& crateCalls = scene.recorder(crate.gameObject());
    ContactRecorder& floorCalls = scene.recorder(floor.gameObject());
};

TEST(Collisions, EnterOncePerTouch) {
    DropFixture f;
    // 150 steps are 3 s. The crate falls 1.5 m in about 0.55 s, or 28 steps, so more than 50 stays
    // are well within reach.
    f.scene.steps(150);
    EXPECT_EQ(f.crateCalls.count("collisionEnter"), 1);
    EXPECT_EQ(f.crateCalls.count("collisionExit"), 0);
    EXPECT_GT(f.crateCalls.count("collisionStay"), 50);
    EXPECT_EQ(f.floorCalls.count("collisionEnter"), 1);
    EXPECT_NEAR(f.crate.transform().position().y, 0.5f, 0.05f);
    f.crate.transform().setPosition({0, 3, 0});  // lifted by hand, it falls again
    f.scene.steps(2);
    EXPECT_EQ(f.crateCalls.count("collisionExit"), 1);
    // From y = 3 the crate falls 2.5 m in about 0.71 s, or 36 steps, so 100 steps include the
    // second landing.
    f.scene.steps(100);
    EXPECT_EQ(f.crateCalls.count("collisionEnter"), 2);
    EXPECT_EQ(f.floorCalls.count("collisionEnter"), 2);
    EXPECT_EQ(f.crateCalls.count("triggerEnter"), 0);
}

TEST(Collisions, CarryContactsAndRelativeVelocity) {
    DropFixture f;
    f.scene.steps(40);
    ASSERT_EQ(f.crateCalls.count("collisionEnter"), 1);
    const Collision& onCrate = f.crateCalls.lastCollision;
    EXPECT_EQ(onCrate.collider, &f.floor);
    EXPECT_EQ(onCrate.thisCollider, &f.crate);
    EXPECT_EQ(onCrate.tag(), "Untagged");
    // The floor is a bare collider, so the crate is given no body for the other side.
    EXPECT_EQ(onCrate.rigidbody, nullptr);
    ASSERT_FALSE(onCrate.contacts.empty());
    for (const ContactPoint& c : onCrate.contacts) {
        EXPECT_NEAR(c.normal.y, 1.0f, 1e-3f);  // out of the floor, towards the crate
        EXPECT_NEAR(c.point.y, 0.0f, 0.02f);
    }
    // Falling 1.5 m: about 5.4 m/s, the floor's velocity less the crate's points up.
    EXPECT_GT(onCrate.relativeVelocity.y, 4.5f);
    // The same touch seen from the floor: the normal and the relative velocity change sign, and
    // the other side now does have a body.
    const Collision& onFloor = f.floorCalls.lastCollision;
    EXPECT_EQ(onFloor.rigidbody, &f.body);
    EXPECT_NEAR(onFloor.relativeVelocity.y, -onCrate.relativeVelocity.y, 1e-4f);
    ASSERT_FALSE(onFloor.contacts.empty());
    EXPECT_NEAR(onFloor.contacts.front().normal.y, -1.0f, 1e-3f);
}

TEST(Collisions, SwitchingToATriggerAtRunTime) {
    DropFixture f;
    f.scene.steps(100);
    ASSERT_EQ(f.crateCalls.count("collisionEnter"), 1);
    // The crate is lying on the floor at this moment, so the solid touch has to end and a trigger
    // touch begin without either object being moved.
    f.floor.setTrigger(true);
    f.scene.steps(2);
    EXPECT_EQ(f.crateCalls.count("collisionExit"), 1);
    EXPECT_EQ(f.crateCalls.count("triggerEnter"), 1);
    EXPECT_EQ(f.floorCalls.count("triggerEnter"), 1);
    // About 1.2 s of falling covers some 7 m, enough for the crate to pass right through the 1 m
    // thick floor and leave the trigger.
    f.scene.steps(60);
    EXPECT_LT(f.crate.transform().position().y, -2.0f);  // nothing holds it up now
    EXPECT_EQ(f.crateCalls.count("triggerExit"), 1);
    EXPECT_EQ(f.crateCalls.count("collisionEnter"), 1);
}

// Which pairs meet: a ball dropped onto a floor, both perhaps on other layers, perhaps with the pair
// ignored or the layers kept apart.
struct PairCase {
    // One row of the pair rules. apartLayers is empty when the layer rules are left alone, and
    // landed says whether the floor should hold the ball.
    const char* name;
    int ballLayer;
    int floorLayer;
    bool floorIsTrigger;
    std::optional<std::pair<int, int>> apartLayers;
    bool ignorePair;
    bool restorePair;  // ignored, then the ignore lifted before the drop
    bool landed;
};

void PrintTo(const PairCase& c, std::ostream* os) {
    *os << c.name;
}

class PairRulesCases : public ::testing::TestWithParam<PairCase> {};

TEST_P(PairRulesCases, DecideContactsAndTriggerCalls) {
    const PairCase& c = GetParam();
    PhysicsScene scene;
    BoxCollider& floor = scene.box("Floor", {0, -0.5f, 0}, {20, 1, 20}, c.floorIsTrigger, c.floorLayer);
    ContactRecorder& floorCalls = scene.recorder(floor.gameObject());
    GameObject& ball = scene.object("Ball", {0, 1, 0}, c.ballLayer);
    auto* sphere = ball.addComponent<SphereCollider>();
    scene.body(ball);
    if (c.apartLayers) {
        scene.physics().setLayerCollision(c.apartLayers->first, c.apartLayers->second, false);
    }
    if (c.ignorePair) {
        scene.physics().ignoreCollision(*sphere, floor);
        // Asked with the colliders the other way round: an ignored pair has no order.
        EXPECT_TRUE(scene.physics().isCollisionIgnored(floor, *sphere));
    }
    if (c.restorePair) {
        scene.physics().ignoreCollision(*sphere, floor, false);
    }
    scene.steps(60);
    // In 60 steps, 1.2 s, a free fall covers about 7 m, so a ball still above 0.4 is being held up
    // by the floor.
    const bool landed = ball.transform().position().y > 0.4f;
    EXPECT_EQ(landed, c.landed);
    const int solidCalls = floorCalls.count("collisionEnter");
    const int triggerCalls = floorCalls.count("triggerEnter");
    EXPECT_EQ(solidCalls, c.landed ? 1 : 0);
    // A trigger floor meets the ball without holding it: TriggerMeets expects no landing, no
    // collisionEnter and one triggerEnter. In a trigger row, any ignore or layer split is taken to
    // keep the pair apart, so such a row must not lift its ignore or name layers other than its
    // own.
    const bool meets = c.landed || (c.floorIsTrigger && !c.ignorePair && !c.apartLayers);
    EXPECT_EQ(triggerCalls, c.floorIsTrigger && meets ? 1 : 0);
}

// LayersKeptApart gives its layers as 9, 8 for a ball on 8 and a floor on 9, so the setting must
// work in either order. OtherPairKeptApart splits 8 from 10 and must leave 8 and 9 meeting.
INSTANTIATE_TEST_SUITE_P(
    Pairs, PairRulesCases,
    ::testing::Values(PairCase{"SameLayer", 0, 0, false, std::nullopt, false, false, true},
                      PairCase{"OtherLayersStillMeet", 8, 9, false, std::nullopt, false, false, true},
                      PairCase{"LayersKeptApart", 8, 9, false, std::pair{9, 8}, false, false, false},
                      PairCase{"OneLayerKeptFromItself", 8, 8, false, std::pair{8, 8}, false, false, false},
                      PairCase{"OtherPairKeptApart", 8, 9, false, std::pair{8, 10}, false, false, true},
                      PairCase{"PairIgnored", 0, 0, false, std::nullopt, true, false, false},
                      PairCase{"IgnoreLifted", 0, 0, false, std::nullopt, true, true, true},
                      PairCase{"TriggerMeets", 0, 0, true, std::nullopt, false, false, false},
                      PairCase{"TriggerOnLayersKeptApart", 8, 9, true, std::pair{8, 9}, false, false, false},
                      PairCase{"TriggerPairIgnored", 0, 0, true, std::nullopt, true, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Collisions, IgnoringATouchingPairEndsTheTouch) {
    DropFixture f;
    f.scene.steps(60);
    ASSERT_EQ(f.crateCalls.count("collisionEnter"), 1);
    // The two are already touching, so the rule has to end a live contact as well as prevent new
    // ones.
    f.scene.physics().ignoreCollision(f.crate, f.floor);
    f.scene.steps(30);
    EXPECT_EQ(f.crateCalls.count("collisionExit"), 1);
    EXPECT_LT(f.crate.transform().position().y, 0.0f);
}

TEST(Collisions, SceneSettingsKeepLayersApart) {
    // Of the three layer entries just [8, 9] is usable. The other two cost a warning each and must
    // not spoil the good one or the settings after it.
    PhysicsScene scene({{0, R"({ "settings": { "physics": { "ignoreLayerCollisions": [[8, 9], [40, 1], "x"],
                                             "gravity": [0, -20, 0], "fixedTimestep": 0.01 } },
        "objects": [
          { "name": "Floor", "layer": 9, "position": [0, -0.5, 0],
            "components": [ { "type": "BoxCollider", "size": [20, 1, 20] } ] },
          { "name": "Ball", "layer": 8, "position": [0, 1, 0],
            "components": [ { "type": "SphereCollider" }, { "type": "Rigidbody" } ] },
          { "name": "Crate", "position": [3, 1, 0],
            "components": [ { "type": "BoxCollider" }, { "type": "Rigidbody" } ] } ] })"}});
    ASSERT_FALSE(scene.engine().loadSceneNow(0));
    EXPECT_EQ(scene.warnings("ignoreLayerCollisions"), 2u);
    EXPECT_FALSE(scene.physics().layerCollisions().collides(8, 9));
    EXPECT_EQ(scene.physics().gravity(), (Vector3{0, -20, 0}));
    EXPECT_EQ(scene.physics().fixedTimestep(), 0.01f);
    scene.steps(60);
    // The ball on layer 8 drops through the floor on layer 9, while the crate, with no layer
    // given, lands on the same floor.
    EXPECT_LT(scene.world().find("Ball")->transform().position().y, 0.0f);
    EXPECT_NEAR(scene.world().find("Crate")->transform().position().y, 0.5f, 0.05f);
}

TEST(Collisions, PartsOfOneBodyMeetByTheirOwnLayers) {
    // Two feet on layers 8 and 9 under one body; the floor (layer 10) is kept apart from layer 9 only.
    PhysicsScene scene;
    BoxCollider& floor = scene.box("Floor", {0, -0.5f, 0}, {20, 1, 20}, false, 10);
    ContactRecorder& floorCalls = scene.recorder(floor.gameObject());
    scene.physics().setLayerCollision(9, 10, false);
    GameObject& table = scene.object("Table", {0, 1, 0});
    // The body sits on the table, which has no collider of its own; the feet below supply the
    // shapes.
    scene.body(table);
    for (const auto& [name, x, layer] :
         {std::tuple{"LeftFoot", -1.0f, 8}, std::tuple{"RightFoot", 1.0f, 9}}) {
        // The feet are 1 m tall with centres at 0.5, so they start standing on the floor's top.
        // Each is parented before it gets its collider, so the collider starts out under the
        // table's body.
        GameObject& foot = scene.object(name, {x, 0.5f, 0}, layer);
        foot.transform().setParent(&table.transform());
        foot.addComponent<BoxCollider>()->setSize({0.2f, 1, 0.2f});
    }
    scene.steps(40);
    ASSERT_GT(floorCalls.count("collisionEnter"), 0);
    // Calls name the foot that touches and not the table, which shows that layers are judged by
    // collider and not by body.
    for (const auto& call : floorCalls.calls) {
        EXPECT_EQ(call.other, "LeftFoot");
    }
    // Held by its left foot alone it tips over that foot: the right one goes through the floor.
    EXPECT_GT(scene.world().find("Table/LeftFoot")->transform().position().y, 0.0f);
    EXPECT_LT(scene.world().find("Table/RightFoot")->transform().position().y, 0.0f);
}

TEST(Triggers, ATriggerOnABodyMovesWithItAndMeetsStaticColliders) {
    PhysicsScene scene;
    BoxCollider& floor = scene.box("Floor", {0, -0.5f, 0}, {20, 1, 20});
    ContactRecorder& floorCalls = scene.recorder(floor.gameObject());
    GameObject& grenade = scene.object("Grenade", {0, 3, 0});
    grenade.addComponent<SphereCollider>()->setRadius(0.1f);
    scene.body(grenade);
    GameObject& fuse = scene.object("Fuse", {0, 3, 0});
    fuse.transform().setParent(&grenade.transform());
    auto* sensor = fuse.addComponent<SphereCollider>();
    // The sensor reaches 0.5 against the grenade's 0.1, so it meets the floor first. The floor
    // then hears one trigger enter and, from the solid ball, one collision enter.
    sensor->setRadius(0.5f);
    sensor->setTrigger(true);
    ContactRecorder& grenadeCalls = scene.recorder(grenade);
    scene.steps(60);
    EXPECT_EQ(floorCalls.count("triggerEnter"), 1);
    EXPECT_EQ(floorCalls.count("collisionEnter"), 1);
    // The body's object hears its child trigger's calls too.
    EXPECT_EQ(grenadeCalls.count("triggerEnter"), 1);
    // The grenade rests at about 0.1, so a query sphere of 0.05 stays clear of the floor; the hit
    // must come from the grenade's own colliders, moved along with it.
    EXPECT_TRUE(scene.physics().checkSphere(fuse.transform().position(), 0.05f, kAllLayers));
    EXPECT_LT(fuse.transform().position().y, 0.2f);
}

}  // namespace
}  // namespace fl
