/*
 * Checks how RenderSettings::fromScene reads the render block of a scene. Good values are taken,
 * missing ones keep their defaults without a word, and bad ones are logged and replaced by the
 * default. A default-built RenderSettings serves as the yardstick, so the tests hold whatever the
 * defaults are.
 */
#include "platform/render/RenderSettings.h"

#include <gtest/gtest.h>

#include "platform/services/Log.h"

namespace fl {
namespace {

TEST(RenderSettings, ReadsTheSceneAndKeepsDefaultsForWhatIsMissing) {
    Log log;
    const RenderSettings defaults;
    const RenderSettings s = RenderSettings::fromScene(
        Json::parse(R"({"render": {"skyTop": [0.1, 0.2, 0.3], "fogDensity": 0.02}})"), log);
    // Three numbers are enough for a colour; alpha is filled in as 1.
    EXPECT_EQ(s.skyTop, (Color{0.1f, 0.2f, 0.3f, 1.0f}));
    EXPECT_FLOAT_EQ(s.fogDensity, 0.02f);
    EXPECT_EQ(s.skyHorizon, defaults.skyHorizon);
    EXPECT_TRUE(log.lines().empty());
}

TEST(RenderSettings, BadValuesAreLoggedAndLeftAtTheirDefaults) {
    const RenderSettings defaults;
    struct Case {
        const char* json;
        const char* logged;
    };
    const Case cases[] = {
        {R"({"render": 5})", "not an object"},
        {R"({"render": {"skyTop": "blue"}})", "skyTop is not a colour"},
        {R"({"render": {"ambientSky": [1, 2]}})", "ambientSky is not a colour"},
        {R"({"render": {"fogDensity": -1}})", "fogDensity"},
        {R"({"render": {"fogDensity": "thick"}})", "fogDensity"},
        {R"({"render": {"sunSize": 3}})", "unknown render setting sunSize"},
    };
    for (const Case& c : cases) {
        // A new log for each case, so a message from an earlier one cannot satisfy the check.
        Log log;
        const RenderSettings s = RenderSettings::fromScene(Json::parse(c.json), log);
        EXPECT_TRUE(log.contains(c.logged)) << c.json;
        // Compared in each case, so a fault in one setting must not disturb these two either.
        EXPECT_EQ(s.skyTop, defaults.skyTop) << c.json;
        EXPECT_EQ(s.fogDensity, defaults.fogDensity) << c.json;
    }
}

}  // namespace
}  // namespace fl
