/*
 * Builds a small ads scene as JSON text and runs it in a test engine, so tests can drive the real
 * manager, networks and advert screen. The constructor writes the settings and the optional
 * packaged document to the engine's assets directory; start() then loads scene 0 and runs one
 * frame. The accessors look their objects up in the running scene, so they need start() first. The
 * cache breaker and the populate callback belong to the process rather than to the fixture, so the
 * destructor undoes both.
 */
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "ads/AdMediationServerController.h"
#include "ads/HouseAdNetwork.h"
#include "ads/HouseAdvertScreen.h"
#include "ads/OrvAdsManager.h"
#include "app/GameTypes.h"
#include "core/OrvNativeAlert.h"
#include "platform/Engine.h"
#include "platform/world/GameObject.h"
#include "platform/world/World.h"
#include "support/TestEngine.h"
#include "support/TestHttpServer.h"

namespace fl::test {

// A splash-like scene with the framework: the holder, the ads manager with a house network in each of its
// two places, the drawn adverts (an interstitial closes after 2 s, a rewarded advert plays 4 s) and the
// message box. The settings file points domain 1 at `baseUrl`; the packaged copy is `adsData` (none when
// empty). Loading the scene and running its first frame starts the manager, which downloads at once.
class AdsFixture {
  public:
    static constexpr const char* kPackage = "com.test.shooter";

    // Nothing is loaded here: the scene text is only handed to the engine, which leaves the body
    // free to put the files in place before start() makes the manager look for them. A fill rate
    // of 0 leaves that network without adverts, 1 gives it one after `loadDelay` seconds.
    explicit AdsFixture(std::string baseUrl, std::optional<std::string> adsData, int domain = 1,
                        float admobFill = 1.0f, float unityFill = 1.0f, float loadDelay = 0.1f)
        : engine_({{0, scene(domain, admobFill, unityFill, loadDelay)}}, registerGameTypes) {
        writeFile("settings.json", settings(baseUrl));
        if (adsData) {
            // An output stream does not create missing directories; without this the write below
            // would fail without a word.
            std::filesystem::create_directories(engine_.assetsDir() / "documents");
            writeFile("documents/AdsData.json", *adsData);
        }
        AdMediationServerController::Instance().setCacheBreaker(42.5f);
        // The callback captures `this`, so the token is kept to end the subscription before the
        // fixture goes away.
        subscription_ =
            AdMediationServerController::onPopulateOrvAdsParmsCallback.subscribe([this] { ++notified_; });
    }
    // The body runs before the members are destroyed, so a notification raised while the engine
    // shuts down can no longer reach `notified_`.
    ~AdsFixture() {
        AdMediationServerController::onPopulateOrvAdsParmsCallback.unsubscribe(subscription_);
        AdMediationServerController::Instance().setCacheBreaker(std::nullopt);
    }

    // Loads the scene and runs the frame in which the manager starts; returns that frame's wall time.
    double start() {
        // A false result means the scene loaded. EXPECT is used because the ASSERT macros return
        // without a value, which a function returning double cannot do.
        EXPECT_FALSE(engine_->loadSceneNow(0));
        // Taken after the load, so the time covers the frame alone, including whatever the manager
        // waits for in it.
        const auto begin = std::chrono::steady_clock::now();
        engine_->frame(1.0f / 60.0f);
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    }

    Engine& engine() { return *engine_; }
    TestEngine& testEngine() { return engine_; }
    // The instance is dereferenced unchecked, so this must not be called before start().
    OrvAdsManager& manager() { return *OrvAdsManager::Instance(); }
    // The object's name has to match the one in scene(), as the result of the search is not
    // checked.
    HouseAdvertScreen& screen() {
        return *engine_->world().find("HouseAdverts")->getComponent<HouseAdvertScreen>();
    }
    int notified() const { return notified_; }
    // `name` is the child's name alone: "Admob" becomes "Framework/Admob". Another name than the
    // two in scene() finds no object to dereference.
    HouseAdNetwork& network(const char* name) {
        return *engine_->world().find(std::string("Framework/") + name)->getComponent<HouseAdNetwork>();
    }

    // The framework's lines, without their "OrvLogsManager: " prefix, errors marked "E ".
    std::vector<std::string> frameworkLines() {
        std::vector<std::string> out;
        const std::string prefix = "OrvLogsManager: ";
        for (const LogLine& line : engine_->log().lines()) {
            if (line.text.starts_with(prefix)) {
                // An error logged as "OrvLogsManager: X" comes out as "E X", any other level as
                // "X".
                out.push_back((line.level == LogLevel::Error ? "E " : "") + line.text.substr(prefix.size()));
            }
        }
        return out;
    }
    void clearLog() { engine_->log().clear(); }

    // Both networks share one load delay. std::to_string writes six decimals, so 0.1f goes into
    // the JSON as 0.100000.
    static std::string scene(int domain, float admobFill, float unityFill, float loadDelay) {
        const std::string delay = std::to_string(loadDelay);
        // Components refer to objects by path, so renaming or moving an object means changing the
        // paths that lead to it, and kClose in the ads tests as well. FullScreen, Banner and the
        // box's Root start inactive, so nothing shows until a component turns it on.
        return R"({"name": "Ads", "settings": {"navigation": false}, "objects": [
          {"name": "Framework", "components": [
             {"type": "OrvAllPluginsDonotDestroy", "_domianNameURL": )" +
               std::to_string(domain) + R"(},
             {"type": "OrvAdsManager", "admobNetwork": "Framework/Admob", "unityNetwork": "Framework/Unity"}],
           "children": [
             {"name": "Admob", "components": [{"type": "HouseAdNetwork", "screen": "HouseAdverts",
                                               "fillRate": )" +
               std::to_string(admobFill) + R"(, "loadDelaySeconds": )" + delay + R"(}]},
             {"name": "Unity", "components": [{"type": "HouseAdNetwork", "screen": "HouseAdverts",
                                               "fillRate": )" +
               std::to_string(unityFill) + R"(, "loadDelaySeconds": )" + delay + R"(}]}]},
          {"name": "HouseAdverts", "components": [
             {"type": "HouseAdvertScreen", "_fullScreen": "HouseAdverts/FullScreen",
              "_closeButton": "HouseAdverts/FullScreen/Close", "_banner": "HouseAdverts/Banner",
              "_bannerLayout": "HouseAdverts/Banner", "interstitialSeconds": 2, "rewardedSeconds": 4}],
           "children": [
             {"name": "FullScreen", "active": false, "components": [{"type": "RectLayout"}], "children": [
               {"name": "Close", "components": [{"type": "RectLayout"}, {"type": "Image"},
                 {"type": "Button", "onClick": [{"target": "HouseAdverts", "component": "HouseAdvertScreen",
                                                 "method": "OnCloseClick"}]}]}]},
             {"name": "Banner", "active": false, "components": [{"type": "RectLayout"}]}]},
          {"name": "MessageBox", "components": [
             {"type": "OrvNativeAlert", "_UIRoot": "MessageBox/Root", "_message": "MessageBox/Root/Text"}],
           "children": [{"name": "Root", "active": false, "children": [
             {"name": "Text", "components": [{"type": "RectLayout"}, {"type": "Text"}]}]}]}]})";
    }

  private:
    // `baseUrl` goes into the JSON as it is, without escaping, so it must not hold quotes or
    // backslashes.
    static std::string settings(const std::string& baseUrl) {
        return R"({"application": {"packageIdentifier": ")" + std::string(kPackage) +
               R"(", "version": "1.0"}, "configurationServers": {"KEY_ALDER_DOT_COM": ")" + baseUrl +
               R"("}, "admobTestIdentifiers": {"appID": "test-app", "bannerID": "test-banner",
               "interstitialID": "test-interstitial", "rewardedID": "test-rewarded"}})";
    }
    // The temporary stream closes at the end of the statement, so the file is complete on return.
    // Binary mode keeps line ends as given.
    void writeFile(const std::string& name, const std::string& text) {
        std::ofstream(engine_.assetsDir() / name, std::ios::binary) << text;
    }

    // Declared first, so it is built before the constructor's body asks it for the assets
    // directory.
    TestEngine engine_;
    NotificationList<>::Token subscription_ = 0;
    int notified_ = 0;
};

}  // namespace fl::test
