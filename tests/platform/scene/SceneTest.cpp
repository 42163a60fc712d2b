/*
 * Runs scene loading, template spawning and messages through a test engine, using scene texts
 * given by build index and two small components registered here. The spawn tests check where
 * copied references point, and the load tests check when a scene change takes effect and what
 * outlives it. Two tables of faulty scenes load scene 0 first and then a bad scene 1, which must
 * give an error naming file and place while scene 0 stays active with its object count unchanged.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/scene/Event.h"
#include "platform/world/SingleInstance.h"
#include "support/Fifo.h"
#include "support/TestEngine.h"

namespace fl {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Points at other objects, to show how references are resolved and copied.
class Linker : public Component {
  public:
    static constexpr const char* kTypeName = "Linker";
    // These strings are the names that scene files use for fields and event methods, and that
    // sendMessage looks up, so the JSON texts below depend on them.
    static void describe(TypeBuilder<Linker>& t) {
        t.field("peer", &Linker::peer)
            .field("peerLinker", &Linker::peerLinker)
            .field("list", &Linker::list)
            .field("count", &Linker::count)
            .field("speed", &Linker::speed)
            .field("onFire", &Linker::onFire)
            .method("Add", &Linker::add)
            .method("Hit", &Linker::hit);
    }
    Handle<GameObject> peer;
    // A scene gives this as the path of an object, and loading resolves it to the Linker on that
    // object; an object without one is an error.
    Handle<Linker> peerLinker;
    std::vector<Handle<GameObject>> list;
    int count = 0;
    float speed = 0.0f;
    Event onFire;
    // Starts at -1 so that a Linker that never started can be told from one that started with a
    // count of 0.
    int countAtStart = -1;
    // One entry for each hit, holding the name of the receiving object, which shows how far a
    // message travelled.
    std::vector<std::string> heard;

    void onStarted() override { countAtStart = count; }
    void add(int n) { count += n; }
    void hit() { heard.push_back(gameObject().name()); }
};

// A manager with one instance for the whole game: a second copy removes its own object.
class Manager : public Component {
  public:
    static constexpr const char* kTypeName = "Manager";
    void onCreated() override {
        // A failed claim means another Manager already holds the place. This copy destroys its
        // object and returns early, so it is not also marked to survive scene loads.
        if (!SingleInstance<Manager>::claim(*this)) {
            world().destroy(gameObject());
            return;
        }
        gameObject().surviveSceneLoads();
    }
    // A refused copy also comes through here when it is destroyed, so release must leave the place
    // alone unless this instance holds it; the scene load test checks that the first manager is
    // still registered.
    void onDestroyed() override { SingleInstance<Manager>::release(*this); }
};

// A scene can only use component types registered here; any other name, such as Jetpack in the
// table below, is refused as unknown.
void registerTypes(ComponentRegistry& r) {
    r.add<Linker>();
    r.add<Manager>();
}

// The "@Soldier" paths refer to objects inside the template and must be redirected in each copy,
// while "World/Target" is an ordinary scene object and must stay the same. The event calls Add
// with 5 on the template's Head.
const char* kLevel = R"({
  "objects": [
    { "name": "Manager", "components": [ { "type": "Manager" } ] },
    { "name": "World", "children": [ { "name": "Target", "components": [ { "type": "Linker" } ] } ] }
  ],
  "templates": [
    { "name": "Soldier", "components": [
        { "type": "Linker", "peer": "@Soldier/Head", "peerLinker": "@Soldier/Head", "list": ["@Soldier", "World/Target"],
          "onFire": [ { "target": "@Soldier/Head", "component": "Linker", "method": "Add", "arg": 5 } ] } ],
      "children": [ { "name": "Head", "position": [0, 1.7, 0], "components": [ { "type": "Linker" } ] } ] }
  ]
})";

const GameObject& templateNamed(Engine& e, std::string_view name) {
    for (const auto& o : e.world().objects()) {
        // Spawned copies are also called "Soldier", so the name alone would not single out the
        // template.
        if (o->isTemplate() && o->name() == name) {
            return *o;
        }
    }
    throw std::runtime_error("no template");
}

TEST(Spawn, ReferencesInsideTheCopyPointIntoTheCopy) {
    test::TestEngine engine({{0, kLevel}}, registerTypes);
    // loadSceneNow returns an error when it fails and nothing when it succeeds, hence the
    // EXPECT_FALSE style of check used throughout.
    ASSERT_FALSE(engine->loadSceneNow(0));
    const GameObject& source = templateNamed(*engine, "Soldier");
    GameObject* a = engine->world().spawn(source, {10, 0, 0}, Quaternion::identity());
    // A second copy is needed to show that the two do not share a Head.
    GameObject* b = engine->world().spawn(source, {20, 0, 0}, Quaternion::identity());
    ASSERT_NE(a, b);
    GameObject* headA = &a->transform().child(0)->gameObject();
    const Linker& la = *a->getComponent<Linker>();
    EXPECT_EQ(la.peer.get(), headA);
    EXPECT_EQ(la.peerLinker.get(), headA->getComponent<Linker>());
    ASSERT_EQ(la.list.size(), 2u);
    EXPECT_EQ(la.list[0].get(), a);
    EXPECT_EQ(la.list[1].get(), engine->world().find("World/Target"));  // outside the template: kept
    // The copy stands at (10, 0, 0) and Head is 1.7 above its parent, so its world position is
    // (10, 1.7, 0).
    EXPECT_NEAR(headA->transform().position().x, 10.0f, 1e-5f);
    EXPECT_NEAR(headA->transform().position().y, 1.7f, 1e-5f);
    // Runs Add(5) on the Head of the first copy: its count goes from 0 to 5, and the Head of b
    // stays at 0.
    la.onFire.invoke();
    EXPECT_EQ(headA->getComponent<Linker>()->count, 5);
    EXPECT_EQ(b->transform().child(0)->gameObject().getComponent<Linker>()->count, 0);
}

TEST(Spawn, FieldsSetRightAfterSpawningAreSeenByStarted) {
    test::TestEngine engine({{0, kLevel}}, registerTypes);
    ASSERT_FALSE(engine->loadSceneNow(0));
    GameObject* copy = engine->world().spawn(templateNamed(*engine, "Soldier"));
    // onStarted has not run yet after spawn; it runs in the following frame and therefore copies 7
    // into countAtStart, not the default 0.
    copy->getComponent<Linker>()->count = 7;
    engine->frame(kFrame);
    EXPECT_EQ(copy->getComponent<Linker>()->countAtStart, 7);
}

TEST(SceneLoad, TakesEffectAtTheEndOfTheFrameAndKeepsSurvivorsAndSingleInstances) {
    test::TestEngine engine({{0, kLevel}, {1, kLevel}}, registerTypes);
    ASSERT_FALSE(engine->loadSceneNow(0));
    engine->frame(kFrame);
    // Handles are kept instead of pointers because they can still be tested after their object is
    // gone.
    const Handle<GameObject> manager(engine->world().find("Manager"));
    const Handle<GameObject> target(engine->world().find("World/Target"));
    // This only records the request. The old scene stays active and its objects alive until the
    // next frame ends.
    engine->loadScene(1);
    EXPECT_EQ(engine->activeSceneIndex(), 0);
    EXPECT_TRUE(target);
    engine->frame(kFrame);
    EXPECT_EQ(engine->activeSceneIndex(), 1);
    // Target belonged to the old scene and went with it, while the manager called
    // surviveSceneLoads and stayed.
    EXPECT_FALSE(target);
    EXPECT_TRUE(manager);
    engine->frame(kFrame);  // the second manager removed itself
    std::size_t managers = 0;
    for (const auto& o : engine->world().objects()) {
        managers += o->getComponent<Manager>() != nullptr ? 1 : 0;
    }
    EXPECT_EQ(managers, 1u);
    EXPECT_EQ(SingleInstance<Manager>::get(), manager->getComponent<Manager>());
    // Scene 1 has the same layout, so the path now finds a new Target although the old handle is
    // empty.
    EXPECT_NE(engine->world().find("World/Target"), nullptr);
}

TEST(Messages, GoToTheObjectsComponentsOrUpItsParents) {
    test::TestEngine engine({{0, kLevel}}, registerTypes);
    ASSERT_FALSE(engine->loadSceneNow(0));
    GameObject* soldier = engine->world().spawn(templateNamed(*engine, "Soldier"));
    GameObject& head = soldier->transform().child(0)->gameObject();
    EXPECT_TRUE(head.sendMessage("Add", 2));
    EXPECT_FALSE(head.sendMessage("Nothing"));
    EXPECT_EQ(engine->log().count("Message Nothing sent to Head has no receiver"), 1u);
    EXPECT_EQ(head.getComponent<Linker>()->count, 2);
    // The message starts at Head itself and then climbs to Soldier, so both Linkers hear it and
    // each records its own name.
    head.sendMessageUpwards("Hit");
    EXPECT_EQ(head.getComponent<Linker>()->heard, (std::vector<std::string>{"Head"}));
    EXPECT_EQ(soldier->getComponent<Linker>()->heard, (std::vector<std::string>{"Soldier"}));
    head.sendMessageUpwards("Nothing");
    EXPECT_EQ(engine->log().count("Message Nothing sent to Head has no receiver"), 2u)
        << "one line for the whole way up";
}

struct BadScene {
    const char* name;
    const char* text;
    const char* expected;  // a fragment of the error
};

class BadSceneTest : public ::testing::TestWithParam<BadScene> {};

TEST_P(BadSceneTest, IsReportedWithFileAndPlaceAndTheRunningSceneStays) {
    // The bad text becomes the scene with build index 1, stored as scene1.json, which is the name
    // the error must contain.
    test::TestEngine engine({{0, kLevel}, {1, GetParam().text}}, registerTypes);
    ASSERT_FALSE(engine->loadSceneNow(0));
    const Handle<GameObject> target(engine->world().find("World/Target"));
    const std::size_t objects = engine->world().objects().size();
    const auto error = engine->loadSceneNow(1);
    ASSERT_TRUE(error);
    EXPECT_NE(error->find("scene1.json"), std::string::npos) << *error;
    EXPECT_NE(error->find(GetParam().expected), std::string::npos) << *error;
    EXPECT_EQ(engine->activeSceneIndex(), 0);
    EXPECT_TRUE(target);
    // An unchanged count shows that no objects of the refused scene were left behind in the world.
    EXPECT_EQ(engine->world().objects().size(), objects);
}

// Expected places combine the index, the object's name and the component type, as in objects[0]
// "A".components[0] Linker.cont. References are paths from the root: "A/C" asks for a child C of
// A, but A only has B, so the lookup fails.
const BadScene kBadScenes[] = {
    {"NotJson", R"({"objects": [ )", "not valid JSON"},
    {"NotAnObject", R"([1, 2])", "one JSON object"},
    {"UnknownComponent", R"({"objects": [{"name": "A", "components": [{"type": "Jetpack"}]}]})",
     "objects[0] \"A\".components[0].type: unknown component type \"Jetpack\""},
    {"UnknownField", R"({"objects": [{"name": "A", "components": [{"type": "Linker", "cont": 1}]}]})",
     "objects[0] \"A\".components[0] Linker.cont: unknown field"},
    {"WrongType", R"({"objects": [{"name": "A", "components": [{"type": "Linker", "count": "three"}]}]})",
     "Linker.count: expected an integer"},
    {"MissingReference",
     R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Linker", "peer": "A/C"}]}]}]})",
     "objects[0] \"A\".children[0] \"B\".components[0] Linker.peer: no object \"A/C\""},
    {"ComponentMissingOnReference",
     R"({"objects": [{"name": "A", "components": [{"type": "Linker", "peerLinker": "B"}]}, {"name": "B"}]})",
     "the object referred to has no Linker"},
    {"EventToUnknownMethod",
     R"({"objects": [{"name": "A", "components": [{"type": "Linker",
         "onFire": [{"target": "A", "component": "Linker", "method": "Explode"}]}]}]})",
     "Linker has no method Explode"},
    {"LayerOutOfRange", R"({"objects": [{"name": "A", "layer": 40}]})", "a layer is 0 to 31"},
    {"ObjectWithoutName", R"({"objects": [{"components": []}]})", "objects[0]: an object needs a \"name\""},
    {"VectorOfWrongSize", R"({"objects": [{"name": "A", "position": [1, 2]}]})", "A\".position"},
};

INSTANTIATE_TEST_SUITE_P(SceneLoad, BadSceneTest, ::testing::ValuesIn(kBadScenes),
                         [](const auto& info) { return std::string(info.param.name); });

// A chain of objects, each the only child of the one before.
std::string nestedObjects(int levels) {
    // Each level opens an object and its children array, and the second loop closes them in
    // reverse. With levels = 2 the result is {"objects": [{"name": "n", "children": [{"name": "n",
    // "children": []}]}]}.
    std::string text = R"({"objects": [)";
    for (int i = 0; i < levels; ++i) {
        text += R"({"name": "n", "children": [)";
    }
    for (int i = 0; i < levels; ++i) {
        text += "]}";
    }
    return text + "]}";
}

std::string objectNamed(const std::string& name) {
    return R"({"objects": [{"name": ")" + name + R"("}]})";
}

struct HostileScene {
    const char* name;
    // A function, so that a large text is built only when its test runs and not at program start.
    // The std::string it returns can also hold NUL bytes.
    std::function<std::string()> text;
    const char* expected;  // a fragment of the error, naming the place
};

class HostileSceneTest : public ::testing::TestWithParam<HostileScene> {};

TEST_P(HostileSceneTest, IsRefusedWithFileAndPlaceAndNothingIsMade) {
    test::TestEngine engine({{0, kLevel}, {1, GetParam().text()}}, registerTypes);
    ASSERT_FALSE(engine->loadSceneNow(0));
    const std::size_t objects = engine->world().objects().size();
    const auto error = engine->loadSceneNow(1);
    ASSERT_TRUE(error);
    // The message is cut to 300 characters so that a failure involving a huge name does not flood
    // the output.
    EXPECT_NE(error->find("scene1.json"), std::string::npos) << error->substr(0, 300);
    EXPECT_NE(error->find(GetParam().expected), std::string::npos) << error->substr(0, 300);
    EXPECT_LT(error->size(), 4000u) << "an error line stays short";
    EXPECT_EQ(engine->activeSceneIndex(), 0);
    EXPECT_EQ(engine->world().objects().size(), objects);
}

// Sizes are chosen to meet one limit at a time. 65 object levels make only 132 levels of JSON,
// under 256, so the limit of 64 object levels answers; 13000 make 26002 and fail on JSON depth. A
// name of 50 << 20 bytes exceeds 16777216, whereas 1 << 20 is 1048576, which passes that limit and
// is refused as a text too long for its field.
const HostileScene kHostileScenes[] = {
    {"NestedThirteenThousandDeep", [] { return nestedObjects(13000); }, "nested deeper than 256 levels"},
    {"SixtyFiveLevelsOfChildren", [] { return nestedObjects(65); },
     ".children[0] \"n\": objects are nested deeper than 64 levels"},
    {"HugeName", [] { return objectNamed(std::string(50 << 20, 'a')); }, "more than 16777216"},
    {"LongText", [] { return objectNamed(std::string(1 << 20, 'a')); }, "objects[0].name: a text of 1048576"},
    {"LongName", [] { return objectNamed(std::string(300, 'a')); }, "objects[0] \"aaa"},
    {"NulInName", [] { return objectNamed(R"(A\u0000B)"); },
     "objects[0] \"A\\x00B\".name: a name is printable"},
    {"NewlineInName", [] { return objectNamed(R"(A\nB)"); }, "a name is printable"},
    {"FloatBeyondRange",
     [] { return std::string(R"({"objects": [{"name": "A", "position": [1e39, 0, 0]}]})"); },
     "objects[0].position[0]: the number 1e39 is beyond the range of a float"},
    {"DoubleBeyondRange",
     [] {
         // -1e308 fits a double, so the number can be read and is refused for its field. 1e400 in
         // the next case does not fit a double either, and its error gives a line and column.
         return std::string(
             R"({"objects": [{"name": "A", "components": [{"type": "Linker", "speed": -1e308}]}]})");
     },
     "speed: the number -1e308 is beyond the range of a float"},
    {"NumberOverflow",
     [] { return std::string(R"({"objects": [{"name": "A", "position": [1e400, 0, 0]}]})"); },
     "line 1, column"},
    {"IntBeyondRange",
     [] {
         // 3000000000 is above 2147483647, the largest 32-bit signed integer, and must not wrap to
         // a negative count.
         return std::string(
             R"({"objects": [{"name": "A", "components": [{"type": "Linker", "count": 3000000000}]}]})");
     },
     "objects[0] \"A\".components[0] Linker.count: the number 3000000000 is beyond the range of an integer"},
    {"LayerOfTwoToTheSixtyFour",
     [] { return std::string(R"({"objects": [{"name": "A", "layer": 18446744073709551615}]})"); },
     "objects[0] \"A\".layer: the number 18446744073709551615 is beyond"},
    {"DuplicateKeyAtTop", [] { return std::string(R"({"objects": [{"name": "A"}], "objects": []})"); },
     "the key \"objects\" is given twice"},
    {"DuplicateKeyInAComponent",
     [] {
         // JSON parsers commonly keep just one of two equal keys without a word, which would hide
         // either the 1 or the 2. The place expected here has indexes only, without the object's
         // name.
         return std::string(
             R"({"objects": [{"name": "A", "components": [{"type": "Linker", "count": 1, "count": 2}]}]})");
     },
     "objects[0].components[0].count: the key \"count\" is given twice"},
    {"NulAfterTheObjects",
     [] { return std::string(R"({"objects": [{"name": "A"}]})") + '\0' + R"(, "more": [)"; },
     "a NUL byte at line 1, column 29"},
    {"NulBetweenObjects",
     [] { return std::string("{\"objects\": [{\"name\": \"A\"}\n") + '\0' + R"(, {"name": "B"}]})"; },
     "a NUL byte at line 2, column 1"},
    {"SyntaxErrorOnALaterLine",
     [] { return std::string("{\n  \"objects\": [\n    {\"name\": \"A\",}\n  ]\n}"); }, "line 3, column 18"},
};

INSTANTIATE_TEST_SUITE_P(SceneLoad, HostileSceneTest, ::testing::ValuesIn(kHostileScenes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SceneLoad, SixtyFourLevelsOfChildrenAreWithinTheLimit) {
    // The deepest chain allowed, one less than the refused 65. The count of 64 also shows that the
    // world holds nothing besides the chain.
    std::string text = nestedObjects(64);
    test::TestEngine engine({{0, text}}, registerTypes);
    ASSERT_FALSE(engine->loadSceneNow(0));
    EXPECT_EQ(engine->world().objects().size(), 64u);
}

TEST(SceneLoad, AFifoInPlaceOfASceneFileIsRefusedAtOnceAndTheSceneStays) {
    test::TestEngine engine({{0, kLevel}, {1, kLevel}}, registerTypes);
    ASSERT_FALSE(engine->loadSceneNow(0));
    // Created only after scene 0 has loaded, in the engine's own assets folder, so that just the
    // second load meets the FIFO.
    const test::Fifo fifo(engine.assetsDir() / "scenes" / "scene1.json");
    const auto error = engine->loadSceneNow(1);
    ASSERT_TRUE(error);
    EXPECT_NE(error->find("scene1.json is a FIFO"), std::string::npos) << *error;
    EXPECT_FALSE(fifo.readerWasBlocked());
    EXPECT_EQ(engine->activeSceneIndex(), 0);
}

TEST(SceneLoad, ADeferredLoadOfABadFileIsReportedAndTheSceneStays) {
    test::TestEngine engine({{0, kLevel}, {1, "{"}}, registerTypes);
    ASSERT_FALSE(engine->loadSceneNow(0));
    // A deferred load returns no error to its caller; the failure appears after the frame, in
    // sceneError() and in the log.
    engine->loadScene(1);
    engine->frame(kFrame);
    ASSERT_TRUE(engine->sceneError());
    EXPECT_EQ(engine->activeSceneIndex(), 0);
    EXPECT_TRUE(engine->log().contains("scene1.json"));
    // Only indexes 0 and 1 exist. This request also fails during the frame, and sceneError() then
    // holds the newer message in place of the one about scene1.json.
    engine->loadScene(7);
    engine->frame(kFrame);
    EXPECT_NE(engine->sceneError()->find("no scene with build index 7"), std::string::npos);
}

}  // namespace
}  // namespace fl
