/*
 * Builds a small game around the promotion and runs it against a local server, so that tests can
 * watch a download from first request to final log. The constructor puts the scene text into a
 * test engine and writes the settings beside it; `start()` loads that scene and runs one frame,
 * and `finishDownload()` keeps stepping frames until the server controller is idle. Extra assets
 * have to be written before `start()`, and the accessors work only once the scene is loaded.
 * `servePromotion()` sets up the replies that the download asks for, while `lines()` and
 * `logged()` read the outcome from the engine's log.
 */
#pragma once

#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "app/GameTypes.h"
#include "crosspromo/CrossPromoClientController.h"
#include "crosspromo/CrossPromoInterstitial.h"
#include "crosspromo/CrossPromotionServerController.h"
#include "platform/Engine.h"
#include "platform/world/GameObject.h"
#include "platform/world/World.h"
#include "support/TestEngine.h"
#include "support/TestHttpServer.h"

namespace fl::test {

// A picture file of `width` × `height` pixels of one colour, as the server would send it.
inline std::string encodedPicture(bool png, int width, int height, unsigned char shade = 200) {
    // Three bytes a pixel, all set to `shade`, so the picture is grey: 4 × 2 pixels make 24 bytes.
    // Both sides are widened before multiplying so that the product is not computed in `int`.
    std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3,
                                      shade);
    std::string out;
    // stb may hand over the file in several pieces, so the callback appends rather than assigns.
    // It captures nothing, because stb takes a plain function pointer; the string travels through
    // `context`.
    const auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                                   static_cast<std::size_t>(size));
    };
    if (png) {
        // PNG needs the length of a row in bytes, here `width * 3` with no padding.
        stbi_write_png_to_func(append, &out, width, height, 3, pixels.data(), width * 3);
    } else {
        // JPEG takes a quality, 90 of 100, where PNG takes the row length.
        stbi_write_jpg_to_func(append, &out, width, height, 3, pixels.data(), 90);
    }
    return out;
}

// The promotion's three parts in a splash-like scene: the download on the framework object (with the
// holder and an ads manager whose logs are on), the icon with its panel, badge and close button, and the
// full-screen advert. The settings point domain 1 at `baseUrl` and give the store link prefix.
class PromoFixture {
  public:
    static constexpr const char* kPackage = "com.test.shooter";
    static constexpr const char* kStore = "https://store.test/details?id=";

    // `engine_` is built first, with the scene under index 0, because the body needs its assets
    // directory. `baseUrl` goes under the same settings key whatever `domain` is. The strings are
    // pasted into the JSON unescaped, so a quote or backslash in one would break it.
    explicit PromoFixture(std::string baseUrl, int domain = 1, std::string controllerFields = "",
                          std::string store = kStore, std::string extraObjects = "")
        : engine_({{0, scene(domain, controllerFields, extraObjects)}}, registerGameTypes) {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before a test can call `start()`.
        std::ofstream(engine_.assetsDir() / "settings.json")
            << R"({"application": {"packageIdentifier": ")" << kPackage
            << R"(", "version": "1.0"}, "configurationServers": {"KEY_ALDER_DOT_COM": ")" << baseUrl
            << R"("}, "storeLinks": {"googleStoreBaseURL": ")" << store << R"("}})";
    }

    // A packaged file (for instance "documents/AdsData.json"), written before start().
    void writeAsset(const std::string& name, const std::string& text) {
        const std::filesystem::path file = engine_.assetsDir() / name;
        // `name` may hold folders that do not exist yet; without them the stream would fail to
        // open and write nothing.
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }

    // Loads the scene and runs its first frame (the download starts when the controller is enabled).
    void start() {
        // An empty optional means the scene loaded. `*error` is read only when the expectation
        // fails, which is just when it holds a message.
        const std::optional<std::string> error = engine_->loadSceneNow(0);
        EXPECT_FALSE(error) << *error;
        // The value is fixed after the load, when the controller exists, and before the first
        // frame, so that it does not vary from run to run.
        if (CrossPromotionServerController* c = CrossPromotionServerController::Instance()) {
            c->setCacheBreaker(42.5f);
        }
        engine_->frame(1.0f / 60.0f);
    }

    // Runs frames, a little apart in real time, until the download has finished (at most `seconds`).
    bool finishDownload(double seconds = 10.0) {
        // The limit is in real time, since the replies come over a real connection, while each
        // frame moves the game clock on by 1/60 s.
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            engine_->frame(1.0f / 60.0f);
            const CrossPromotionServerController* c = CrossPromotionServerController::Instance();
            // No controller counts as finished, and so does a download that never began, so `true`
            // says that nothing is running and not that it succeeded.
            if (c == nullptr || !c->downloading()) {
                return true;
            }
            // The pause lets the server and the transfer make progress instead of spinning through
            // frames.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }

    Engine& engine() { return *engine_; }
    CrossPromoClientController& client() { return *CrossPromoClientController::Instance(); }
    CrossPromoInterstitial& interstitial() { return *CrossPromoInterstitial::Instance(); }
    // Finds hidden objects too, such as the close button, which starts inactive. The result is
    // dereferenced unchecked, so the path must exist.
    GameObject& object(const std::string& path) { return *engine_->world().findIncludingInactive(path); }

    // Framework lines without their prefix ("E " for errors), and the engine's own warnings ("W ").
    std::vector<std::string> lines() {
        // Keeps the log's order. The prefix is tested first, so a framework warning is listed
        // without "W ", and an error without the prefix is left out.
        std::vector<std::string> out;
        const std::string prefix = "OrvLogsManager: ";
        for (const LogLine& line : engine_->log().lines()) {
            if (line.text.starts_with(prefix)) {
                // "OrvLogsManager: no list" logged as an error becomes "E no list".
                out.push_back((line.level == LogLevel::Error ? "E " : "") + line.text.substr(prefix.size()));
            } else if (line.level == LogLevel::Warning) {
                out.push_back("W " + line.text);
            }
        }
        return out;
    }
    // Searches the text as `lines()` returns it, so a fragment may include the "E " or "W " mark.
    bool logged(const std::string& fragment) {
        for (const std::string& line : lines()) {
            if (line.find(fragment) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    static std::string scene(int domain, const std::string& controllerFields,
                             const std::string& extraObjects) {
        // The two insertions differ: `controllerFields` is given without a leading comma, which is
        // added here, whereas `extraObjects` follows the last object directly and must bring its
        // own comma.
        return R"({"name": "Promo", "settings": {"navigation": false}, "objects": [
          {"name": "Framework", "components": [
             {"type": "OrvAllPluginsDonotDestroy", "_domianNameURL": )" +
               std::to_string(domain) + R"(},
             {"type": "OrvAdsManager"},
             {"type": "CrossPromotionServerController")" +
               (controllerFields.empty() ? "" : ", " + controllerFields) + R"(}]},
          {"name": "CrossPromotion", "components": [
             {"type": "CrossPromoClientController",
              "_crossPromoModel": [
                {"_screenName": 0, "hideButtonShowstatus": 1, "iconPosition": [-40, 120, 0], "iconSize": [150, 150]},
                {"_screenName": 1, "hideButtonShowstatus": 0, "iconPosition": [-40, 500, 0], "iconSize": [120, 120]}],
              "_crossPromoBtn": "CrossPromotion/Panel/Icon", "_Bagde": "CrossPromotion/Panel/Badge",
              "_CrossPromoPannel": "CrossPromotion/Panel", "_hideButton": "CrossPromotion/Panel/HideButton"}],
           "children": [{"name": "Panel", "components": [{"type": "RectLayout", "anchorMin": [1, 0],
               "anchorMax": [1, 0], "pivot": [1, 0], "size": [10, 10]}], "children": [
             {"name": "Icon", "components": [{"type": "RectLayout", "anchorMin": [0, 0], "anchorMax": [1, 1],
                "size": [0, 0]}, {"type": "Image"}, {"type": "Button", "onClick": [{"target": "CrossPromotion",
                "component": "CrossPromoClientController", "method": "OnClick"}]}]},
             {"name": "Badge", "components": [{"type": "RectLayout"}, {"type": "Image"}]},
             {"name": "HideButton", "active": false, "components": [{"type": "RectLayout"}, {"type": "Image"},
                {"type": "Button", "onClick": [{"target": "CrossPromotion", "component": "CrossPromoClientController",
                "method": "HideBtnClick"}]}]}]}]},
          {"name": "CrossPromoInterstitial", "components": [
             {"type": "CrossPromoInterstitial", "_interstitialPanel": "CrossPromoInterstitial/Panel",
              "_installButton": "CrossPromoInterstitial/Panel/Install", "_adImage": "CrossPromoInterstitial/Panel/Picture"}],
           "children": [{"name": "Panel", "components": [{"type": "RectLayout"}], "children": [
             {"name": "Picture", "components": [{"type": "RectLayout"}, {"type": "Image"}]},
             {"name": "Install", "components": [{"type": "RectLayout"}, {"type": "Image"}, {"type": "Button",
               "onClick": [{"target": "CrossPromoInterstitial", "component": "CrossPromoInterstitial", "method": "OnClick"}]}]},
             {"name": "Close", "components": [{"type": "RectLayout"}, {"type": "Image"}, {"type": "Button",
               "onClick": [{"target": "CrossPromoInterstitial", "component": "CrossPromoInterstitial",
               "method": "hideInterstitial"}]}]}]}]})" +
               extraObjects + "]}";
    }

  private:
    TestEngine engine_;
};

// A server answering the promotion's requests: group, enable switch and the group's list; pictures are
// added per test.
inline void servePromotion(TestHttpServer& server, const std::string& list,
                           const std::string& group = "Group1", const std::string& enabled = "1") {
    // The paths hang off the server's root, so the fixture's `baseUrl` has to lead there. The
    // defaults describe a promotion that is switched on for "Group1".
    server.serve("/CrossPromotion/GroupsController.php", HttpReply::ok(group));
    server.serve("/CrossPromotion/EnableController.php", HttpReply::ok(enabled));
    server.serve("/CrossPromotion/MoreApps.json", HttpReply::ok(list));
}

}  // namespace fl::test
