/*
 * Tests a slider as a scene uses it: loaded from JSON, set from code or by a button, and reporting
 * changes to a listener. The scene links three objects by name, so a button press travels through
 * the named SetValue method to the slider, and the slider's event goes on to a component that
 * stores each number it hears. Tests compare the value the slider keeps with the list of values
 * heard. The fixture loads the scene afresh for each test, so both start from the same state.
 */
#include "platform/ui/Slider.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "platform/Engine.h"
#include "platform/scene/TypeInfo.h"
#include "platform/ui/Button.h"
#include "support/TestEngine.h"

namespace fl {
namespace {

class Values : public Component {
  public:
    static constexpr const char* kTypeName = "Values";
    // The scene's onValueChanged entry names this method, so the string must match the one in the
    // JSON.
    static void describe(TypeBuilder<Values>& t) { t.method("Heard", &Values::heard); }
    std::vector<float> values;
    void heard(float v) { values.push_back(v); }
};

// A sensitivity slider whose file gives a value out of its range, and a button that sets it by name.
constexpr const char* kScene = R"({
  "name": "Options",
  "objects": [
    {"name": "Listener", "components": [{"type": "Values"}]},
    {"name": "Sensitivity", "components": [
       {"type": "Slider", "minValue": 1, "maxValue": 5, "value": 9,
        "onValueChanged": [{"target": "Listener", "component": "Values", "method": "Heard"}]}]},
    {"name": "Default", "components": [
       {"type": "Button", "onClick": [{"target": "Sensitivity", "component": "Slider", "method": "SetValue", "arg": 2.5}]}]}
  ]
})";

class SliderFixture : public ::testing::Test {
  protected:
    SliderFixture() : engine_({{0, kScene}}, [](ComponentRegistry& r) { r.add<Values>(); }) {
        // A false result means the scene loaded; the lookups below depend on the objects it
        // creates.
        EXPECT_FALSE(engine_->loadSceneNow(0));
    }
    // Looks the component up on each call and dereferences without a check, so it is valid only
    // while the scene holds this object.
    Slider& slider() { return *engine_->world().find("Sensitivity")->getComponent<Slider>(); }
    const std::vector<float>& heard() {
        return engine_->world().find("Listener")->getComponent<Values>()->values;
    }

    test::TestEngine engine_;
};

TEST_F(SliderFixture, AValueFromTheSceneFileIsBroughtIntoRangeQuietly) {
    EXPECT_FLOAT_EQ(slider().value, 5.0f);
    EXPECT_FLOAT_EQ(slider().normalizedValue(), 1.0f);
    // The file's 9 was cut to 5 on loading, and that correction must not reach the listeners.
    EXPECT_TRUE(heard().empty());
}

TEST_F(SliderFixture, SetValueKeepsToTheRangeAndRoundsWholeNumbers) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float set;
        bool wholeNumbers;
        float expected;
    };
    // Values beyond the ends are clamped, but infinity and NaN are refused and leave the 3 set
    // beforehand. So -inf gives 3 and not the minimum of 1.
    const Case cases[] = {
        {3.3f, false, 3.3f}, {0.0f, false, 1.0f}, {7.0f, false, 5.0f}, {-inf, false, 3.0f},
        {nan, false, 3.0f},  {3.4f, true, 3.0f},  {3.6f, true, 4.0f},  {5.4f, true, 5.0f},
    };
    for (const Case& c : cases) {
        slider().wholeNumbers = c.wholeNumbers;
        // Puts every case on the same starting value without raising the event.
        slider().setValueWithoutNotify(3.0f);
        slider().setValue(c.set);
        EXPECT_FLOAT_EQ(slider().value, c.expected) << c.set << (c.wholeNumbers ? " whole" : "");
    }
}

TEST_F(SliderFixture, ListenersHearTheNewValueOnlyWhenItChanges) {
    slider().setValue(2.0f);
    slider().setValue(2.0f);
    slider().setValue(std::numeric_limits<float>::quiet_NaN());
    slider().setValue(9.0f);
    slider().setValue(8.0f);
    slider().setValueWithoutNotify(4.0f);
    // 2 is heard once, since repeating it changes nothing, and NaN is refused. 9 is clamped to 5
    // and heard as 5; 8 also clamps to 5, so nothing changes and nothing is sent.
    EXPECT_EQ(heard(), (std::vector<float>{2.0f, 5.0f})) << "the value they hear is the kept one";
    EXPECT_FLOAT_EQ(slider().value, 4.0f);
}

TEST_F(SliderFixture, SceneButtonsCanSetItByName) {
    ASSERT_TRUE(engine_->world().find("Default")->getComponent<Button>()->press());
    EXPECT_FLOAT_EQ(slider().value, 2.5f);
    // The button's argument goes through the notifying setter, so the listener hears it exactly
    // once.
    EXPECT_EQ(heard(), std::vector<float>{2.5f});
}

TEST_F(SliderFixture, NormalizedValueRunsFromMinimumToMaximumEvenWhenReversed) {
    slider().setNormalizedValue(0.25f);
    // The range is 1 to 5, so a quarter of the way is 1 + 0.25 * 4 = 2.
    EXPECT_FLOAT_EQ(slider().value, 2.0f);
    slider().minValue = 5.0f;
    slider().maxValue = 1.0f;
    slider().setNormalizedValue(0.25f);
    // The span is now 1 - 5 = -4, giving 5 + 0.25 * -4 = 4.
    EXPECT_FLOAT_EQ(slider().value, 4.0f) << "a reversed range runs from its minimum on the left";
    slider().maxValue = 5.0f;
    EXPECT_FLOAT_EQ(slider().normalizedValue(), 0.0f) << "an empty range has no span to divide";
}

}  // namespace
}  // namespace fl
