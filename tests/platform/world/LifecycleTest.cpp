/*
 * Components write each lifecycle hook to one global journal, and the tests compare it with the
 * exact sequence expected. The parameterised cases load a small scene, run one frame so that
 * everything active has started, clear the journal and then record only what their own action
 * causes. The tests after them cover loading, destruction, late enabling and lookups, each with
 * its own set-up. The journal outlives a test, so it must be cleared right before the part that is
 * measured.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Engine.h"
#include "support/TestEngine.h"

namespace fl {
namespace {

std::vector<std::string> journal;

// Writes every hook it receives to the journal as "label:hook".
class Probe : public Component {
  public:
    static constexpr const char* kTypeName = "Probe";
    static void describe(TypeBuilder<Probe>& t) {
        t.field("label", &Probe::label).field("destroyInUpdate", &Probe::destroyInUpdate);
    }
    std::string label;
    Handle<GameObject> destroyInUpdate;

    void note(const char* hook) { journal.push_back(label + ":" + hook); }
    // The scene's fields are already filled in by now: a load writes "A:created", with the label
    // in place.
    void onCreated() override { note("created"); }
    void onEnabled() override { note("enabled"); }
    void onStarted() override { note("started"); }
    void update() override {
        note("update");
        if (GameObject* target = destroyInUpdate.get()) {
            world().destroy(*target);
            // Makes the request a single one, so later updates find no target.
            destroyInUpdate.reset();
        }
    }
    void lateUpdate() override { note("late"); }
    void onDisabled() override { note("disabled"); }
    void onDestroyed() override { note("destroyed"); }
};

// Same hooks, earlier in the execution order.
class EarlyProbe : public Probe {
  public:
    static constexpr const char* kTypeName = "EarlyProbe";
    static void describe(TypeBuilder<EarlyProbe>& t) { t.field("label", &EarlyProbe::label); }
};

// B is inactive and T is a template, so neither writes anything on load. C sits under A to show
// what a parent's state does to its child. E is listed last but runs first, through its execution
// order.
const char* kScene = R"({
  "objects": [
    { "name": "A", "components": [ { "type": "Probe", "label": "A" } ],
      "children": [ { "name": "C", "components": [ { "type": "Probe", "label": "C" } ] } ] },
    { "name": "B", "active": false, "components": [ { "type": "Probe", "label": "B" } ] },
    { "name": "E", "components": [ { "type": "EarlyProbe", "label": "E" } ] }
  ],
  "templates": [ { "name": "T", "components": [ { "type": "Probe", "label": "T" } ] } ]
})";

// The lower number runs earlier: -10 puts EarlyProbe ahead of Probe, which is added without one.
void registerProbes(ComponentRegistry& r) {
    r.add<Probe>();
    r.add<EarlyProbe>(-10);
}

struct LifecycleCase {
    // Becomes part of the test's name, so it must be unique and keep to the characters gtest
    // allows there.
    const char* name;
    std::function<void(Engine&)> act;
    std::vector<std::string> expected;
};

class LifecycleTest : public ::testing::TestWithParam<LifecycleCase> {};

// Finds inactive objects too, which the cases on B need. The path must exist, because the result
// is dereferenced unchecked.
GameObject& object(Engine& e, const char* path) {
    return *e.world().findIncludingInactive(path);
}

TEST_P(LifecycleTest, HooksRunInTheirOrder) {
    test::TestEngine engine({{0, kScene}}, registerProbes);
    ASSERT_FALSE(engine->loadSceneNow(0));
    // Uses up the started hooks of the active objects, so a case sees "started" only for what it
    // brings in itself.
    engine->frame(1.0f / 60);
    journal.clear();
    GetParam().act(*engine);
    EXPECT_EQ(journal, GetParam().expected);
}

// In the update and late phases E leads, and the others follow as A, C, B, T where they take part.
const LifecycleCase kCases[] = {
    {"FirstFrameStartsThenUpdates",
     [](Engine& e) { e.frame(1.0f / 60); },
     {"E:update", "A:update", "C:update", "E:late", "A:late", "C:late"}},
    {"FirstActivationCreatesThenEnables",
     [](Engine& e) { object(e, "B").setActive(true); },
     {"B:created", "B:enabled"}},
    {"StartRunsBeforeTheFirstUpdate",
     [](Engine& e) {
         // Activation writes created and enabled at once, without a frame. Clearing the journal
         // afterwards leaves only what the frame adds.
         object(e, "B").setActive(true);
         journal.clear();
         e.frame(1.0f / 60);
     },
     {"B:started", "E:update", "A:update", "C:update", "B:update", "E:late", "A:late", "C:late", "B:late"}},
    {"DeactivateAndReactivateSkipCreatedAndStarted",
     [](Engine& e) {
         // Both calls write their hooks although no frame runs between them. C follows A each
         // time, because its own active flag stays on.
         object(e, "A").setActive(false);
         object(e, "A").setActive(true);
         e.frame(1.0f / 60);
     },
     {"A:disabled", "C:disabled", "A:enabled", "C:enabled", "E:update", "A:update", "C:update", "E:late",
      "A:late", "C:late"}},
    {"ChildOfInactiveParentStaysQuiet",
     [](Engine& e) {
         object(e, "A").setActive(false);
         // C is already inactive through A, so this writes nothing now. It is what keeps C silent
         // when A comes back.
         object(e, "A/C").setActive(false);
         object(e, "A").setActive(true);
         e.frame(1.0f / 60);
     },
     {"A:disabled", "C:disabled", "A:enabled", "E:update", "A:update", "E:late", "A:late"}},
    {"DestroyedObjectGetsNoFurtherCalls",
     [](Engine& e) {
         // E updates before A, so A is marked before its own turn comes. Neither A nor C updates
         // in that frame, and their disabled and destroyed hooks come after the late phase. The
         // second frame shows that only E is left.
         object(e, "E").getComponent<EarlyProbe>()->destroyInUpdate = &object(e, "A");
         e.frame(1.0f / 60);
         e.frame(1.0f / 60);
     },
     {"E:update", "E:late", "A:disabled", "C:disabled", "A:destroyed", "C:destroyed", "E:update", "E:late"}},
    {"SpawnRunsCreatedAndEnabledInsideTheCall",
     [](Engine& e) {
         const GameObject* source = nullptr;
         // Templates are in the same list as the scene's objects, so the flag has to pick T out.
         for (const auto& o : e.world().objects()) {
             if (o->isTemplate())
                 source = o.get();
         }
         e.world().spawn(*source);
         // Marks the boundary in the journal: created and enabled must stand before it, started
         // after it.
         journal.push_back("spawn returned");
         e.frame(1.0f / 60);
     },
     {"T:created", "T:enabled", "spawn returned", "T:started", "E:update", "A:update", "C:update", "T:update",
      "E:late", "A:late", "C:late", "T:late"}},
};

INSTANTIATE_TEST_SUITE_P(Engine, LifecycleTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LifecycleScene, LoadCreatesAllThenEnablesAllInExecutionOrder) {
    test::TestEngine engine({{0, kScene}}, registerProbes);
    journal.clear();
    ASSERT_FALSE(engine->loadSceneNow(0));
    // No object is enabled until all the active ones are created, so onEnabled can count on its
    // neighbours having had onCreated. Nothing is started until a frame runs.
    EXPECT_EQ(journal, (std::vector<std::string>{"E:created", "A:created", "C:created", "E:enabled",
                                                 "A:enabled", "C:enabled"}));
    journal.clear();
    engine->frame(1.0f / 60);
    EXPECT_EQ(journal, (std::vector<std::string>{"E:started", "A:started", "C:started", "E:update",
                                                 "A:update", "C:update", "E:late", "A:late", "C:late"}));
}

TEST(LifecycleScene, DestroyedReferencesReadAsNoneOnlyAfterTheFrame) {
    test::TestEngine engine({{0, kScene}}, registerProbes);
    ASSERT_FALSE(engine->loadSceneNow(0));
    GameObject& a = *engine->world().find("A");
    const Handle<GameObject> ref(&a);
    const Handle<Probe> childProbe(engine->world().find("A/C")->getComponent<Probe>());
    engine->world().destroy(a);
    // Destruction waits for the frame, so the handle still resolves here, and isPendingDestroy is
    // what tells a doomed object from a live one.
    EXPECT_TRUE(ref);
    EXPECT_TRUE(ref->isPendingDestroy());
    engine->frame(1.0f / 60);
    EXPECT_FALSE(ref);
    // C was never destroyed by name; it went with its parent, and so did its component.
    EXPECT_FALSE(childProbe);
    EXPECT_EQ(engine->world().find("A"), nullptr);
    GameObject& e = *engine->world().find("E");
    engine->world().destroy(e);
    engine->world().destroy(e);  // twice is once
    engine->frame(1.0f / 60);
    EXPECT_EQ(engine->world().find("E"), nullptr);
}

TEST(LifecycleScene, DisabledComponentStartsWhenEnabled) {
    test::TestEngine engine({}, registerProbes);
    GameObject& o = engine->world().createObject("O");
    Probe* p = o.addComponent<Probe>();
    p->label = "P";
    p->setEnabled(false);
    // Drops whatever adding and disabling wrote, so an empty journal after the frame means that a
    // disabled component gets no hooks.
    journal.clear();
    engine->frame(1.0f / 60);
    EXPECT_TRUE(journal.empty());
    p->setEnabled(true);
    engine->frame(1.0f / 60);
    // The start was held back, not lost: it comes in the first frame after enabling, ahead of the
    // update. Created is missing because it does not run again.
    EXPECT_EQ(journal, (std::vector<std::string>{"P:enabled", "P:started", "P:update", "P:late"}));
}

// Lookups by tag and by component type follow retagging, copies, deactivation, destruction and
// components that join later.
TEST(LifecycleScene, LookupsFollowChangesToTheWorld) {
    test::TestEngine engine({{0, kScene}}, registerProbes);
    ASSERT_FALSE(engine->loadSceneNow(0));
    World& world = engine->world();
    GameObject& a = *world.find("A");
    GameObject& c = *world.find("A/C");
    EXPECT_EQ(world.findWithTag("Goal"), nullptr);
    c.setTag("Goal");
    a.setTag("Goal");
    EXPECT_EQ(world.findWithTag("Goal"), &a);  // the earliest made, whatever the order of tagging
    EXPECT_EQ(world.findAllWithTag("Goal"), (std::vector<GameObject*>{&a, &c}));
    GameObject* copy = world.spawn(a);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(world.findAllWithTag("Goal").size(), 4u);  // the copy and its child keep their tags
    // Hides c along with a, so the copy, though made later, becomes the first match.
    a.setActive(false);
    EXPECT_EQ(world.findWithTag("Goal"), copy);
    copy->setTag("Other");
    EXPECT_EQ(world.findWithTag("Other"), copy);
    // The copy has given the tag up, so its child is the first active holder left.
    EXPECT_EQ(world.findWithTag("Goal"), &copy->transform().children().front()->gameObject());
    // Takes the child along, which leaves "Goal" only on a and c, both inactive at this point.
    world.destroy(*copy);
    engine->frame(1.0f / 60);
    EXPECT_EQ(world.findWithTag("Other"), nullptr);
    a.setActive(true);
    // Reactivating a brings both back in their old order, with no new tagging.
    EXPECT_EQ(world.findAllWithTag("Goal"), (std::vector<GameObject*>{&a, &c}));

    GameObject& o = world.createObject("O");
    // Asked before anything is added on purpose: an answer of "none" that was remembered must not
    // survive the components that join below.
    EXPECT_EQ(o.getComponent<Probe>(), nullptr);
    EXPECT_EQ(o.getComponent<Probe>(), nullptr);  // asked again, still none
    EarlyProbe* early = o.addComponent<EarlyProbe>();
    EXPECT_EQ(o.getComponent<Probe>(), early);  // a derived type answers for its base
    EXPECT_EQ(o.getComponent<EarlyProbe>(), early);
    // An exact match does not win over an earlier derived one, so early still answers for Probe.
    o.addComponent<Probe>();
    EXPECT_EQ(o.getComponent<Probe>(), early);  // the first that matches
}

}  // namespace
}  // namespace fl
