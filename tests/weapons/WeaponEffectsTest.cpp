// The shot effects: the burst, sound and mark by the surface struck, and the shared pool that recycles
// the marks.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "app/GameTypes.h"
#include "platform/Engine.h"
#include "platform/math/Vector3.h"
#include "platform/physics/Collider.h"
#include "platform/world/GameObject.h"
#include "platform/world/World.h"
#include "support/TestEngine.h"
#include "weapons/WeaponEffects.h"
#include "weapons/ZuboObjectPool.h"

namespace fl {
namespace {

using nlohmann::json;

// Each name becomes a child of "Effects", and the effect component refers to it by that path, so a
// renamed entry must be changed in both places.
constexpr const char* kBursts[] = {"DirtImpact", "MetalImpact", "WoodImpact", "WaterImpact", "GlassImpact",
                                   "FleshImpact", "StoneImpact", "Explosion", "PlayerTracer", "NpcTracer"};
// Used both as the tag and, after "Surface", as the object's name, which is how surface() finds
// it.
constexpr const char* kSurfaces[] = {"Wood", "Flesh", "Companion", "Glass", "Stone",
                                     "Metal", "Water", "Dirt", "Untagged"};
// No surface's mark list names this slot, so shots leave its ring alone. It is also the last slot
// that gets its own template.
constexpr int kRingSlot = 9;  // ten copies
// Must stay one above kRingSlot, because the slot is appended right after the loop that ends
// there.
constexpr int kEmptySlot = 10;

// Idle at load and with a rate of 0, so the emitter gives off nothing by itself.
json burstObject(const std::string& name) {
    return {{"name", name},
            {"components",
             {{{"type", "ParticleEmitter"}, {"playing", false}, {"rate", 0}, {"burst", 3}, {"maxParticles", 30}}}}};
}

// The renderer and the fading sit on a child, leaving the root as a plain transform for the pool
// to place and reparent.
json markTemplate(int slot) {
    return {{"name", "Mark" + std::to_string(slot)},
            {"children",
             {{{"name", "Decal"},
               {"components", {{{"type", "MeshRenderer"}, {"mesh", "plane"}}, {{"type", "FadeOutDecals"}}}}}}}};
}

// Each surface kind's clips and mark slot differ, so whichever is chosen names its list.
std::string effectsScene() {
    json bursts = json::array();
    for (const char* b : kBursts) {
        bursts.push_back(burstObject(b));
    }
    // Every list has one entry, so a pick from it has a single possible result and the tests can
    // expect exact clips and slots. Some lists are left out on purpose of the table below: glass
    // and water have no melee clips, and glass and stone no melee marks.
    json fx = {{"type", "WeaponEffects"},
               {"dirtImpact", "Effects/DirtImpact"},
               {"metalImpact", "Effects/MetalImpact"},
               {"woodImpact", "Effects/WoodImpact"},
               {"waterImpact", "Effects/WaterImpact"},
               {"glassImpact", "Effects/GlassImpact"},
               {"fleshImpact", "Effects/FleshImpact"},
               {"stoneImpact", "Effects/StoneImpact"},
               {"explosion", "Effects/Explosion"},
               {"playerTracerParticles", "Effects/PlayerTracer"},
               {"npcTracerParticles", "Effects/NpcTracer"},
               {"dirtMarksID", {1}},
               {"metalMarksID", {2}},
               {"woodMarksID", {3}},
               {"glassMarksID", {4}},
               {"stoneMarksID", {5}},
               {"dirtMarksMeleeID", {6}},
               {"metalMarksMeleeID", {7}},
               {"woodMarksMeleeID", {8}},
               {"defaultImpactSounds", {"d"}},
               {"metalImpactSounds", {"m"}},
               {"woodImpactSounds", {"w"}},
               {"waterImpactSounds", {"wa"}},
               {"glassImpactSounds", {"g"}},
               {"fleshImpactSounds", {"f"}},
               {"stoneImpactSounds", {"s"}},
               {"defaultImpactSoundsMelee", {"dm"}},
               {"metalImpactSoundsMelee", {"mm"}},
               {"woodImpactSoundsMelee", {"wm"}},
               {"fleshImpactSoundsMelee", {"fm"}},
               {"stoneImpactSoundsMelee", {"sm"}}};
    // Slot 0 is a placeholder without copies, so real marks count from 1 and 0 can stand for "no
    // mark" in the expected values.
    json slots = json::array({{{"poolSize", 0}}});
    json templates = json::array();
    for (int slot = 1; slot <= kRingSlot; ++slot) {
        // Two copies are enough to show reuse after the second mark; the ring slot gets ten.
        slots.push_back({{"obj", "@Mark" + std::to_string(slot)}, {"poolSize", slot == kRingSlot ? 10 : 2}});
        templates.push_back(markTemplate(slot));
    }
    // Has a valid template but no copies, which makes it a different case from an index outside
    // the list.
    slots.push_back({{"obj", "@Mark1"}, {"poolSize", 0}});  // kEmptySlot
    json objects = {{{"name", "Effects"}, {"children", bursts}},
                    {{"name", "Holder"}, {"components", {fx}}},
                    {{"name", "Pool"}, {"position", {0, -50, 0}},
                     {"components", {{{"type", "ZuboObjectPool"}, {"objRegistry", slots}}}}}};
    // The boxes are 1 wide and 2 apart, so neighbours never touch. They are 0.2 deep around z = 5,
    // which puts the front face at z = 4.9.
    float x = 0.0f;
    for (const char* tag : kSurfaces) {
        objects.push_back({{"name", std::string("Surface") + tag},
                           {"tag", tag},
                           {"layer", std::string(tag) == "Flesh" ? 13 : 0},
                           {"position", {x, 1, 5}},
                           {"components", {{{"type", "BoxCollider"}, {"size", {1, 1, 0.2}}}}}});
        x += 2.0f;
    }
    return json{{"name", "Effects"}, {"objects", objects}, {"templates", templates}}.dump();
}

// Each test gets a new engine and scene, so pool counts and the last mark start afresh.
class EffectsScene : public ::testing::Test {
  protected:
    // The pool and the effects belong to the scene, so they are fetched only after it has loaded
    // and run briefly. A failed assertion here keeps the test body from running.
    void SetUp() override {
        ASSERT_FALSE(engine->loadSceneNow(0));
        engine.runSeconds(0.05);
        effects = engine->world().find("Holder")->getComponent<WeaponEffects>();
        pool = ZuboObjectPool::instance();
        ASSERT_NE(effects, nullptr);
        ASSERT_NE(pool, nullptr);
    }
    // The result of the lookup is dereferenced, so the tag must be one of kSurfaces and its object
    // must still exist.
    GameObject& surface(const std::string& tag) { return *engine->world().find("Surface" + tag); }
    const Collider* colliderOf(const std::string& tag) { return surface(tag).getComponent<Collider>(); }

    test::TestEngine engine{{{0, effectsScene()}}, registerGameTypes};
    // Points into the engine's world and is not owned here, as is pool.
    WeaponEffects* effects = nullptr;
    ZuboObjectPool* pool = nullptr;
};

// One row of expected results for a tag, covering both a bullet and a melee hit.
struct SurfaceCase {
    const char* tag;
    const char* burst;
    bool turned;  // the burst faces along the surface's normal
    const char* clip;
    const char* meleeClip;
    int mark;  // pool slot of the mark; 0: no mark
    int meleeMark;
};

TEST_F(EffectsScene, EachSurfaceShowsItsBurstSoundAndMark) {
    // The uneven rows show the fallbacks. Glass and water reuse their bullet clip for melee, stone
    // takes slot 4 for a melee mark, and an untagged surface combines the metal burst with the
    // default sounds and the stone mark.
    const SurfaceCase cases[] = {
        {"Wood", "WoodImpact", true, "w", "wm", 3, 8},      {"Flesh", "FleshImpact", false, "f", "fm", 0, 0},
        {"Companion", "FleshImpact", false, "f", "fm", 0, 0}, {"Glass", "GlassImpact", false, "g", "g", 4, 4},
        {"Stone", "StoneImpact", true, "s", "sm", 5, 4},    {"Metal", "MetalImpact", true, "m", "mm", 2, 7},
        {"Water", "WaterImpact", false, "wa", "wa", 0, 0},  {"Dirt", "DirtImpact", true, "d", "dm", 1, 6},
        {"Untagged", "MetalImpact", false, "d", "dm", 5, 4},
    };
    const Vector3 normal{0.0f, 0.0f, -1.0f};
    for (const SurfaceCase& c : cases) {
        for (const bool melee : {false, true}) {
            SCOPED_TRACE(std::string(c.tag) + (melee ? " melee" : " bullet"));
            // Moves from the box centre at z = 5 to its front face at z = 4.9, slightly off
            // centre.
            const Vector3 point = surface(c.tag).transform().position() + Vector3{0.1f, 0.2f, -0.1f};
            ASSERT_TRUE(effects->ImpactEffects(colliderOf(c.tag), point, false, melee, normal));
            ASSERT_NE(effects->impactObj(), nullptr);
            EXPECT_EQ(effects->impactObj()->name(), c.burst);
            EXPECT_LT(Vector3::distance(effects->impactObj()->transform().position(), point), 1e-4f);
            const Vector3 up = effects->impactObj()->transform().up();
            // A burst that is not turned must point along world up, whatever the normal of the
            // surface.
            EXPECT_LT(Vector3::distance(up, c.turned ? normal : Vector3::up()), 1e-4f);
            EXPECT_EQ(effects->hitSound(), melee ? c.meleeClip : c.clip);

            // Earlier hits may have left marks on the surface, so the test for "no mark" compares
            // with this count and not with zero.
            const std::size_t marksBefore = surface(c.tag).transform().childCount();
            effects->BulletMarks(colliderOf(c.tag), point, normal, melee);
            const int slot = melee ? c.meleeMark : c.mark;
            if (slot == 0) {
                EXPECT_EQ(surface(c.tag).transform().childCount(), marksBefore);
                // Without a new mark, lastMark() could still be the one from an earlier case, so
                // the checks below would say nothing.
                continue;
            }
            EXPECT_EQ(effects->markObjID(), slot);
            const GameObject* mark = effects->lastMark();
            ASSERT_NE(mark, nullptr);
            EXPECT_TRUE(mark->activeInHierarchy());
            // The mark must hang on the surface just hit, even when its copy came from another
            // one. Slot 4 has two copies, both used on glass, so the melee hit on stone has to
            // take one over.
            EXPECT_EQ(mark->transform().parent(), &surface(c.tag).transform());
            // Just off the surface, lying on it.
            EXPECT_LT(Vector3::distance(mark->transform().position(), point + normal * 0.025f), 1e-4f);
            EXPECT_LT(Vector3::distance(mark->transform().up(), normal), 1e-4f);
        }
    }
}

TEST_F(EffectsScene, NoColliderGivesNoEffectAndNoNormalStillAWholePose) {
    EXPECT_FALSE(effects->ImpactEffects(nullptr, {}, false, false, Vector3::up()));
    effects->BulletMarks(nullptr, {}, Vector3::up(), false);
    // Still null only because no mark has been made yet in this test's scene.
    EXPECT_EQ(effects->lastMark(), nullptr);
    // A zero normal gives a defined pose, not a broken one.
    effects->BulletMarks(colliderOf("Stone"), {0, 1, 4.9f}, Vector3{}, false);
    ASSERT_NE(effects->lastMark(), nullptr);
    const Vector3 up = effects->lastMark()->transform().up();
    // Dividing by a zero length would give values that are not finite, and they would show up in
    // the up vector.
    EXPECT_TRUE(std::isfinite(up.x) && std::isfinite(up.y) && std::isfinite(up.z));
}

TEST_F(EffectsScene, TheRingReusesItsOldestCopyAndBadSlotsGiveNothing) {
    std::vector<GameObject*> handedOut;
    for (int i = 0; i < 11; ++i) {
        handedOut.push_back(pool->SpawnPooledObj(kRingSlot, {static_cast<float>(i), 0, 0}, {}));
        ASSERT_NE(handedOut.back(), nullptr);
    }
    // Ten copies serve calls 0 to 9, so the eleventh call comes round to the first copy and moves
    // it from x = 0 to x = 10.
    EXPECT_EQ(handedOut[10], handedOut[0]);
    EXPECT_NE(handedOut[9], handedOut[0]);
    EXPECT_EQ(handedOut[0]->transform().position().x, 10.0f);

    // Slots run from 0 to 10: 0 and kEmptySlot exist but have no copies, while -1 and 99 lie
    // outside the list.
    for (const int bad : {0, -1, kEmptySlot, 99}) {
        EXPECT_EQ(pool->SpawnPooledObj(bad, {}, {}), nullptr) << bad;
    }
    GameObject& stranger = surface("Stone");
    // An object that the slot did not make is refused, and must stay active rather than be
    // switched off as a returned copy would be.
    EXPECT_EQ(pool->RecyclePooledObj(kRingSlot, stranger), nullptr);
    EXPECT_TRUE(stranger.activeSelf());
    ASSERT_EQ(pool->RecyclePooledObj(kRingSlot, *handedOut[3]), handedOut[3]);
    EXPECT_FALSE(handedOut[3]->activeSelf());
    // A returned copy goes back under the pool, so it no longer depends on whatever object it was
    // attached to.
    EXPECT_EQ(handedOut[3]->transform().parent(), &pool->transform());
}

TEST_F(EffectsScene, AThousandShotsReuseTheMarksAndACopyLostWithItsHostIsMadeAgain) {
    // Taken before the first shot, so the later comparison shows that the shots themselves made no
    // copies.
    const int copies = pool->copiesMade();
    for (int shot = 0; shot < 1000; ++shot) {
        // The last shot lands at a height of about 1.4, still on the wood, whose top edge is at
        // 1.5.
        const Vector3 at{0.0f, 1.0f + 0.0004f * static_cast<float>(shot), 4.9f};
        effects->ImpactEffects(colliderOf("Wood"), at, false, false, {0, 0, -1});
        effects->BulletMarks(colliderOf("Wood"), at, {0, 0, -1}, false);
    }
    EXPECT_EQ(pool->copiesMade(), copies);
    EXPECT_EQ(surface("Wood").transform().childCount(), 2u);  // the slot's two copies, moved again and again

    // The wood goes, and its marks with it: the ring makes them again when their turn comes.
    engine->world().destroy(surface("Wood"));
    // Gives the world time to finish the removal before the pool is asked for a copy from the same
    // slot.
    engine.runSeconds(0.05);
    GameObject* again = pool->SpawnPooledObj(3, {1, 2, 3}, {});
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->activeSelf());
    // Both copies of slot 3 went with the wood, yet only one has been made again, because the
    // other's turn has not come.
    EXPECT_EQ(pool->copiesMade(), copies + 1);
}

}  // namespace
}  // namespace fl
