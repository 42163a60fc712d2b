// The analytics manager's event texts and the gates an event passes on its way to the client.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "analytics/AnalyticsFixture.h"
#include "core/AnalyticsService.h"
#include "support/TestHttpServer.h"

namespace fl {
namespace {

using test::AnalyticsFixture;
using Lines = std::vector<std::string>;
using E = OrvAnalyticsEvent;

// `number` is passed for every member, and `text` shows whether it is used: PlayBtn with 7 still
// gives "play-btn-click".
struct TextCase {
    OrvAnalyticsEvent event;
    int number;
    const char* text;
};

// Every member the enumeration has, with a number where the member carries one.
TEST(AnalyticsEventText, EachMemberHasItsText) {
    // The texts are compared letter by letter, odd spellings such as "help-ban-click" included, so
    // correcting one in the manager breaks its case. Numbers lose their sign: -5 gives
    // "level-5-play". INT_MIN is the hard case, because its magnitude, 2147483648, does not fit an
    // int and cannot be had by negating one. Values with no text of their own, 25 among them, give
    // "unrecognized".
    const std::vector<TextCase> cases = {
        {E::DomainName, 4, "DomainName"},
        {E::VersionNo, 0, "VersionNo"},
        {E::GameLaunch, 0, "GameLaunch"},
        {E::PlayBtn, 7, "play-btn-click"},
        {E::SettingsBtn, 0, "settings-btn-click"},
        {E::RateUsBtn, 0, "rateus-btn-click"},
        {E::RateUsInGame, 0, "rateus-in-game"},
        {E::RateUsYes, 0, "rateus-yes"},
        {E::RateUsNo, 0, "rateus-no"},
        {E::MoreGamesBtn, 0, "moregames-btn-click"},
        {E::ExitBtn, 0, "exit-btn-click"},
        {E::HelpBtn, 0, "help-ban-click"},
        {E::ShopOpen, 0, "shop-open"},
        {E::WatchVideoUnlockLvl, 0, "watch-video-UnlcokLVL"},
        {E::WatchVideoEarnCoins, 0, "watch-video-EarnCoins"},
        {E::PlayerPurchased, 2, "player-2-purchased"},
        {E::PlayerSelect, 3, "player-3-selected"},
        {E::VehiclePurchased, 4, "vehicle-4-purchased"},
        {E::VehicleSelect, 5, "vehicle-5-selected"},
        {E::WeaponPurchased, 3, "weapon-3-purchased"},
        {E::WeaponSelect, 0, "weapon-0-selected"},
        {E::ToolPurchased, 6, "tool-6-purchased"},
        {E::ToolSelect, 7, "tool-7-selected"},
        {E::ItemPurchased, 8, "item-8-purchased"},
        {E::ItemSelect, 9, "item-9-selected"},
        {E::LevelPlay, -5, "level-5-play"},
        {E::LevelFailed, 10, "level-10-failed"},
        {E::LevelComplete, 11, "level-11-complete"},
        {E::GameModeSelected, 1, "gamemode-1-selected"},
        {E::OnApplicationPause, 0, "OnApplicationPause"},
        {E::OnApplicationResume, 0, "OnApplicationResume"},
        {E::OnApplicationQuit, 0, "OnApplicationQuit"},
        {E::WeaponPurchased, INT_MIN, "weapon-2147483648-purchased"},
        {static_cast<E>(25), 0, "unrecognized"},
        {static_cast<E>(99), 3, "unrecognized"},
        {static_cast<E>(-1), 0, "unrecognized"},
    };
    // Created before the fixture, which needs its address. The path ends in the fixture's package
    // identifier, and the document switches analytics on with a key, so no gate holds an event
    // back.
    test::TestHttpServer server;
    server.serve("/OrvAnalytics/com.test.shooter.json",
                 test::HttpReply::ok(R"({"AnalyticsEnabled": true, "AnalyticsIDs": {"FlurryID": "k"}})"));
    AnalyticsFixture analytics(server.url("/"));
    analytics.start();
    for (const TextCase& c : cases) {
        // start() has already sent the launch events, so the test looks at growth by one and not
        // at a fixed count. The ASSERT also makes sure that back() is the event just sent.
        const std::size_t before = analytics.sink().events.size();
        AnalyticsService::get().LogEvent(c.event, c.number);
        ASSERT_EQ(analytics.sink().events.size(), before + 1);
        EXPECT_EQ(analytics.sink().events.back(), c.text) << static_cast<int>(c.event);
    }
    // Left out, the number counts as 0.
    AnalyticsService::get().LogEvent(E::WeaponSelect);
    EXPECT_EQ(analytics.sink().events.back(), "weapon-0-selected");
}

// `name` becomes the end of the test's name, so it may hold only letters, digits and underscores.
struct GateCase {
    const char* name;
    const char* document;
    Lines lines;  // after clearing the log, for LogEvent(PlayBtn) twice
    int handed;   // events the client got
};

class AnalyticsGates : public ::testing::TestWithParam<GateCase> {};

// Each gate writes its line on every event, in this order, and keeps the event from the client.
TEST_P(AnalyticsGates, AnEventPassesEachGateInOrder) {
    const GateCase& c = GetParam();
    test::TestHttpServer server;
    server.serve("/OrvAnalytics/com.test.shooter.json", test::HttpReply::ok(c.document));
    AnalyticsFixture analytics(server.url("/"));
    analytics.start();
    // The launch events got through to the client in the cases with a key and were held back in
    // the others; subtracting them leaves what the two clicks added.
    const std::size_t launched = analytics.sink().events.size();
    analytics.clearLog();
    AnalyticsService::get().LogEvent(E::PlayBtn);
    AnalyticsService::get().LogEvent(E::PlayBtn);
    // Compares whole lists, so the order of the lines counts, as does any line too many.
    EXPECT_EQ(analytics.lines(), c.lines);
    EXPECT_EQ(analytics.sink().events.size() - launched, static_cast<std::size_t>(c.handed));
}

// Must stay above kEcho, which is built from it: variables at this level are initialised in the
// order they are written.
const std::string kManager = "OrvAnalyticsManager: ";
const std::string kEcho = kManager + "OrvAnalytics EVENT: play-btn-click";

// Debug mode echoes an event before the key is checked, so DebugWithoutKey gets both the echo and
// the "Flurry Id empty" line for each click. A key that is missing from the document counts the
// same as an empty one. Without debug mode nothing is echoed, and an event that passes leaves just
// the sink's line.
INSTANTIATE_TEST_SUITE_P(
    Documents, AnalyticsGates,
    ::testing::Values(
        GateCase{"Off",
                 R"({"AnalyticsEnabled": false})",
                 {kManager + "Analytics are disabled From Server",
                  kManager + "Analytics are disabled From Server"},
                 0},
        GateCase{"OnWithoutKey",
                 R"({"AnalyticsEnabled": true, "AnalyticsIDs": {"FlurryID": ""}})",
                 {kManager + "Flurry Id empty", kManager + "Flurry Id empty"},
                 0},
        GateCase{"DebugWithoutKey",
                 R"({"AnalyticsEnabled": true, "DebugMode": true, "AnalyticsIDs": {}})",
                 {kEcho, kManager + "Flurry Id empty", kEcho, kManager + "Flurry Id empty"},
                 0},
        GateCase{"DebugWithKey",
                 R"({"AnalyticsEnabled": true, "DebugMode": true, "AnalyticsIDs": {"FlurryID": "k"}})",
                 {kEcho, "sink: play-btn-click", kEcho, "sink: play-btn-click"},
                 2},
        GateCase{"QuietWithKey",
                 R"({"AnalyticsEnabled": true, "AnalyticsIDs": {"FlurryID": "k"}})",
                 {"sink: play-btn-click", "sink: play-btn-click"},
                 2}),
    [](const auto& info) { return std::string(info.param.name); });

// The download comes first, then the three launch events; the application's end sends one more.
TEST(AnalyticsManager, LaunchEventsFollowTheDownloadAndQuitSendsItsEvent) {
    test::TestHttpServer server;
    server.serve("/OrvAnalytics/com.test.shooter.json",
                 test::HttpReply::ok(R"({"AnalyticsEnabled": true, "AnalyticsIDs": {"FlurryID": "k"}})"));
    AnalyticsFixture analytics(server.url("/"));
    analytics.start();
    // The package and version come from the settings file the fixture writes, and the domain's
    // name from its server entry. That these events are there at all shows the download came
    // first, since the key that lets them through is in the downloaded document.
    EXPECT_EQ(analytics.sink().events,
              (Lines{"GameLaunch-com.test.shooter", "VersionNo-2.5", "DomainName_ALDER_DOT_COM"}));
    analytics.testEngine().runSeconds(1.0);
    analytics.engine().setApplicationPaused(true);
    analytics.engine().setApplicationPaused(false);
    analytics.engine().quitApplication();
    analytics.engine().quitApplication();
    // Three launch events and one quit event make four; the second quitApplication() adds nothing.
    EXPECT_EQ(analytics.sink().events.size(), 4u) << "pause and resume send nothing; quit once";
    EXPECT_EQ(analytics.sink().events.back(), "OnApplicationQuit");
}

// A manager that never went through its creation step refuses every event with its error line.
TEST(AnalyticsManager, AManagerNotCreatedInTheSceneRefusesEvents) {
    test::TestHttpServer server;
    // The server has no document to serve and there is no packaged copy, so the scene's own
    // manager gets its switch and key from these fields, which are pasted into its component's
    // JSON.
    AnalyticsFixture analytics(server.url("/"), std::nullopt, 1,
                               R"("_AnalyticsEnabled": true, "_adAnalyticsIDS": {"_FlurryID": "k"})");
    analytics.start();
    analytics.clearLog();
    // Made directly and not by loading a scene, so it has not been through the creation step the
    // scene's manager had.
    auto loose = std::make_unique<OrvAnalyticsManager>();
    // Switch and key are set by hand to open the other gates, so the refusal can only come from
    // the missing creation.
    loose->_AnalyticsEnabled = true;
    loose->_adAnalyticsIDS._FlurryID = "k";
    loose->LogEvent("play-btn-click");
    EXPECT_EQ(analytics.lines(), (Lines{"E " + kManager + "LOAD SPLASH SCREEN ANALYTICS NOT WORKING..."}));
}

// The recorder stands in without a manager: the game's events still show in the log.
TEST(AnalyticsManager, WithoutAManagerEventsGoToTheRecorder) {
    // No scene is loaded, so no analytics manager exists and the service keeps its recorder. The
    // event form and the plain text form both have to reach the log.
    test::TestEngine engine;
    AnalyticsService::get().LogEvent(E::SettingsBtn);
    AnalyticsService::get().LogEvent("Episode-1-level-2-play");
    EXPECT_TRUE(engine->log().contains("Analytics event: settings-btn-click"));
    EXPECT_TRUE(engine->log().contains("Analytics event: Episode-1-level-2-play"));
}

}  // namespace
}  // namespace fl
