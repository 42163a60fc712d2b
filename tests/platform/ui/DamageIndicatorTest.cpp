// The HUD's damage-direction indicator: where its markers sit for attackers around the player, how long
// they show, and which marker a new attacker takes.
#include "platform/ui/DamageIndicator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/Engine.h"
#include "platform/math/Quaternion.h"
#include "platform/ui/RectLayout.h"
#include "platform/world/GameObject.h"
#include "platform/world/World.h"
#include "support/TestEngine.h"

namespace fl {
namespace {

// Drives the indicator through a small JSON scene in a test engine and reads the results off the
// marker objects themselves: anchors for the place, the image for the picture and fade, and the
// active flag for being shown. A test positions the soldiers, marks one as the attacker, then runs
// frames so that markers can follow, fade and expire. Times are run in steps of a sixtieth of a
// second, so expected ages are sums of the runs since the last mark.
constexpr float kFrame = 1.0f / 60.0f;

// A view at the origin looking along +z, an indicator with two markers, and three soldiers to mark.
std::string scene() {
    using nlohmann::json;
    json markers = json::array();
    for (int i = 0; i < 2; ++i) {
        markers.push_back({{"name", "Marker" + std::to_string(i)},
                           {"components", {{{"type", "RectLayout"}}, {{"type", "Image"}}}}});
    }
    json pictures = json::array();
    // Eight pictures divide the circle into steps of 45 degrees, clockwise from straight ahead: p0
    // is ahead, p2 right, p4 behind and p6 left.
    for (int i = 0; i < 8; ++i) {
        pictures.push_back("p" + std::to_string(i));
    }
    // In these brace lists, a list made up only of pairs that start with a string becomes a JSON
    // object; other lists become arrays. The extra braces around a component therefore matter, as
    // they make a list of one object.
    json objects = {{{"name", "View"}, {"position", {0, 1.8, 0}}},
                    {{"name", "Hud"},
                     {"components",
                      {{{"type", "DamageIndicator"},
                        {"view", "View"},
                        {"markers", {"Hud/Marker0", "Hud/Marker1"}},
                        {"pictures", pictures},
                        {"seconds", 1.5},
                        {"fadeSeconds", 0.5}}}},
                     {"children", markers}}};
    for (const char* name : {"A", "B", "C"}) {
        objects.push_back({{"name", name}});
    }
    return json{{"name", "Indicator"}, {"objects", objects}}.dump();
}

class Indicator : public ::testing::Test {
  protected:
    void SetUp() override {
        // The load gives back an error, so false means success. The scene number must match the
        // one engine_ is built with.
        ASSERT_FALSE(engine_->loadSceneNow(2));
        engine_->frame(kFrame);
    }
    DamageIndicator& indicator() { return *DamageIndicator::instance(); }
    GameObject& object(const char* name) { return *engine_->world().find(name); }
    GameObject* marker(int i) {
        // A marker that is not shown is inactive, and the tests look at it in that state too, so
        // the lookup has to include inactive objects. Only 0 and 1 exist in the scene.
        return engine_->world().findIncludingInactive("Hud/Marker" + std::to_string(i));
    }
    const RectLayout& layoutOf(int i) { return *marker(i)->getComponent<RectLayout>(); }
    const Image& imageOf(int i) { return *marker(i)->getComponent<Image>(); }
    void run(double seconds) { engine_.runSeconds(seconds, kFrame); }

    test::TestEngine engine_{{{2, scene()}}};
};

TEST_F(Indicator, TheMarkerSitsAtTheEdgeOnTheAttackersSideAndPointsThere) {
    const struct {
        const char* name;
        float viewYaw;  // degrees the player has turned right
        Vector3 attacker;
        float x, y;  // the marker's centre, as fractions of the screen from its top left
        const char* picture;
    } cases[] = {
        {"ahead", 0, {0, 0, 10}, 0.5f, 0.5f - DamageIndicator::kReachY, "p0"},
        {"right", 0, {10, 0, 0}, 0.5f + DamageIndicator::kReachX, 0.5f, "p2"},
        {"behind", 0, {0, 0, -10}, 0.5f, 0.5f + DamageIndicator::kReachY, "p4"},
        {"left", 0, {-10, 0, 0}, 0.5f - DamageIndicator::kReachX, 0.5f, "p6"},
        {"ahead and right, above the player",
         0,
         {10, 20, 10},
         0.5f + DamageIndicator::kReachX * 0.70711f,
         0.5f - DamageIndicator::kReachY * 0.70711f,
         "p1"},
        {"ahead once the player turned to face it",
         90,
         {10, 0, 0},
         0.5f,
         0.5f - DamageIndicator::kReachY,
         "p0"},
        {"left once the player turned away", 90, {0, 0, 10}, 0.5f - DamageIndicator::kReachX, 0.5f, "p6"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        object("View").transform().setRotation(Quaternion::fromEuler({0, c.viewYaw, 0}));
        object("A").transform().setPosition(c.attacker);
        // No frame runs before the checks, so mark itself must place the marker. A keeps marker 0
        // through all the rows because it is the same attacker each time.
        indicator().mark(object("A"));
        ASSERT_TRUE(marker(0)->activeSelf());
        EXPECT_NEAR(layoutOf(0).anchorMin.x, c.x, 1e-4f);
        // Screen y grows downwards, so an attacker ahead gives a y below 0.5. For (10, 20, 10) the
        // height is ignored: the angle is 45 degrees, and both reaches are scaled by 0.70711.
        EXPECT_NEAR(layoutOf(0).anchorMin.y, c.y, 1e-4f);
        EXPECT_EQ(layoutOf(0).anchorMax, layoutOf(0).anchorMin);
        EXPECT_EQ(imageOf(0).picture, c.picture);
    }
}

TEST_F(Indicator, AMarkerFollowsItsAttackerAsThePlayerTurnsAndFadesAwayAfterItsTime) {
    object("A").transform().setPosition({0, 0, 10});
    indicator().mark(object("A"));
    object("View").transform().setRotation(Quaternion::fromEuler({0, -90, 0}));  // turned left: A is right
    run(0.9);
    EXPECT_EQ(imageOf(0).picture, "p2");
    EXPECT_FLOAT_EQ(imageOf(0).color.a, 1.0f) << "full until the fade";
    // The mark is now 1.25 s old. The fade fills the last 0.5 s of the 1.5, so alpha is (1.5 -
    // 1.25) / 0.5 = 0.5. One frame changes it by about 0.033, which the tolerance covers.
    run(0.35);
    EXPECT_TRUE(marker(0)->activeSelf());
    EXPECT_NEAR(imageOf(0).color.a, 0.5f, 0.05f) << "half way through the fade";
    engine_->world().destroy(object("A"));
    run(0.2);
    EXPECT_TRUE(marker(0)->activeSelf()) << "where it was last, once it is gone";
    EXPECT_EQ(imageOf(0).picture, "p2");
    run(0.1);
    EXPECT_FALSE(marker(0)->activeSelf());
}

TEST_F(Indicator, AnAttackerMarkedAgainKeepsItsMarkerAndANewOneTakesTheOldestWhenAllAreShown) {
    object("A").transform().setPosition({0, 0, 10});
    object("B").transform().setPosition({10, 0, 0});
    object("C").transform().setPosition({0, 0, -10});
    indicator().mark(object("A"));
    run(0.5);
    indicator().mark(object("B"));
    run(0.5);
    // A is marked at 0 s and 1.0 s, B at 0.5 s. When C comes at 1.1 s, A's mark is 0.1 s old and
    // B's 0.6 s, so C takes marker 1.
    indicator().mark(object("A"));  // again: its time starts afresh, so B is now the oldest
    EXPECT_EQ(imageOf(0).picture, "p0");
    EXPECT_EQ(imageOf(1).picture, "p2");
    run(0.1);
    indicator().mark(object("C"));
    EXPECT_EQ(imageOf(0).picture, "p0");
    EXPECT_EQ(imageOf(1).picture, "p4") << "C took B's marker";
    // At 2.3 s, A's first mark would have ended long ago; its marker still shows because the
    // second one restarted the time. At 2.5 s that second mark reaches 1.5 s, while C's is only
    // 1.4 s old.
    run(1.2);
    EXPECT_TRUE(marker(0)->activeSelf() && marker(1)->activeSelf());
    run(0.2);
    EXPECT_FALSE(marker(0)->activeSelf()) << "A's second mark has run out";
    EXPECT_TRUE(marker(1)->activeSelf());
}

}  // namespace
}  // namespace fl
